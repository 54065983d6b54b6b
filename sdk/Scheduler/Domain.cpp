/*
 * Maps an API server name to the download address of the card file for its platform. The lookup is
 * a search in a constant table with two possible results, France or World; a missing name takes
 * the France file, while a name outside the table is reported and then thrown as an error, so a
 * caller gets either a listed address or an exception.
 */
#include "sdk/Scheduler/Domain.h"

#include "sdk/Util/ErrorTracker.h"

#include <vemo/VemoMobError.h>

namespace vemo {

// ---- deployment data: every host name of the table, in one place -------------------------------

const std::string Domain::kPlatformFranceUrl =
    "https://static.fr.vemo-payments.example.com/static/commons/brandchoice/typeCarte-tree.json";
const std::string Domain::kPlatformWorldUrl =
    "https://static.world.vemo-payments.example.com/static/commons-br/brandchoice/typeCarte-tree.json";

// Has to stay below the two addresses: constants in one source file are initialized in the order
// they are defined, and the table copies both strings while it is built. Names are compared whole,
// scheme and path included, so a trailing slash or a different letter case makes a name unknown.
const std::map<std::string, std::string> Domain::domainDict = {
    // Internal integration and test servers (France file).
    {"https://api.integ1.vemo-payments.example.com", kPlatformFranceUrl},
    {"https://api.integ2.vemo-payments.example.com", kPlatformFranceUrl},
    {"https://api.qa.vemo-payments.example.com", kPlatformFranceUrl},
    {"https://api.sandbox.vemo-payments.example.com", kPlatformFranceUrl},
    {"https://test1.vemo-payments.example.com/api-payment", kPlatformFranceUrl},
    {"https://test2.vemo-payments.example.com/api-payment", kPlatformFranceUrl},
    {"https://preprod.vemo-payments.example.com/api-payment", kPlatformFranceUrl},
    // France platform: general API servers, then white-label servers.
    {"https://api.fr.vemo-payments.example.com", kPlatformFranceUrl},
    {"https://api2.fr.vemo-payments.example.com", kPlatformFranceUrl},
    {"https://api.bank-alpha.example.com", kPlatformFranceUrl},
    {"https://api.bank-beta.example.com", kPlatformFranceUrl},
    {"https://api.bank-gamma.example.com", kPlatformFranceUrl},
    {"https://api.bank-delta.example.com", kPlatformFranceUrl},
    {"https://api.bank-epsilon.example.com", kPlatformFranceUrl},
    {"https://api.bank-zeta.example.com", kPlatformFranceUrl},
    // World platform: general API servers, then white-label servers.
    {"https://api.world.vemo-payments.example.com", kPlatformWorldUrl},
    {"https://api.br.vemo-payments.example.com", kPlatformWorldUrl},
    {"https://api.latam.vemo-payments.example.com", kPlatformWorldUrl},
    {"https://api.us.vemo-payments.example.com", kPlatformWorldUrl},
    {"https://api.bank-eta.example.com", kPlatformWorldUrl},
    {"https://api.bank-theta.example.com", kPlatformWorldUrl},
    {"https://api.bank-iota.example.com", kPlatformWorldUrl},
};

// -------------------------------------------------------------------------------------------------

std::string Domain::getPlatformUrlByAPIServerName(const std::optional<std::string>& apiServerName) {
    // Only an absent name takes this default. An empty string is a name like any other, is not in
    // the table and ends in the throw.
    if (!apiServerName) return kPlatformFranceUrl;
    if (auto found = domainDict.find(*apiServerName); found != domainDict.end()) return found->second;
    // Sent before the throw, which leaves the function; the event carries the rejected name, while
    // the exception is given only the error type.
    ErrorTracker::send("Domain", "Unknown domain.", 1, {{"Unknown domain", *apiServerName}});
    throw VemoMobError(ErrorType::kUnknownAPIServerName);
}

}  // namespace vemo
