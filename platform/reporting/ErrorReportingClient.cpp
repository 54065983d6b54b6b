/*
 * Decides which factory makes reporting clients: the one installed in the current Env or, failing
 * that, a single HTTPS factory built on first use and shared by later calls.
 */
#include "platform/reporting/ErrorReportingClient.h"

#include "platform/foundation/Env.h"
#include "platform/foundation/Permanent.h"
#include "platform/reporting/HttpsErrorReportingClient.h"

namespace plat {

ErrorReportingCreateResult ErrorReportingClient::create(const ReportingOptions& options) {
    return errorReportingFactory().create(options);
}

ErrorReportingFactory& errorReportingFactory() {
    if (auto installed = Env::current().errorReporting) return *installed;
    static plat::Permanent<HttpsErrorReportingFactory> shared;
    return *shared;
}

}  // namespace plat
