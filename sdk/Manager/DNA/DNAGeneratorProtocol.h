#pragma once
// The DNA generator as the engine handler and the server configuration see it: the formToken out of
// a createPayment answer, the DNA out of a formToken, the platform identifier, the supported DNA
// version and the restriction of a DNA to one payment-method category.

#include "platform/foundation/Object.h"
#include "sdk/Model/DNA/Category.h"
#include "sdk/Model/DNA/DNAProtocol.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vemo {

class DNAGeneratorProtocol : public plat::Object {
public:
    // Checks and decodes the formToken; throws VemoError (see DNAGenerator).
    virtual plat::Ref<DNAProtocol> generate(const std::string& formToken) const = 0;
    virtual std::int64_t getDNAVersionSupported() const = 0;
    // The formToken of a createPayment answer, or the answer itself when it is not JSON.
    virtual std::string extractFormToken(const std::string& createPaymentResponse) const = 0;
    // The first two characters of a formToken longer than two characters.
    virtual std::optional<std::string> extractPlatformId(const std::string& formToken) const = 0;
    // A copy of the DNA restricted to the category; the DNA given is left unchanged. Never throws.
    virtual plat::Ref<DNAProtocol> transformDNAByCategory(const DNAProtocol& dna, const Category& category) const = 0;
};

}  // namespace vemo
