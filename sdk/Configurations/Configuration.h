#pragma once
// Build settings of the library, read once from the SDK bundle's Info dictionary, and the lookup
// of the payment server's base address for a platform identifier.
//
// Info keys (string values; any other property-list type counts as absent):
//   "SDKMode"            mode of the build, "PROD" when absent; only "INTE" (exact) changes the version
//   "ActiveLog"          "true" in any letter case turns console logging on
//   "ErrorReportingKey"  base64 of the error-reporting data-source name (kErrorReportingInfoKey)
//   "PlatformMapping"    base64 of the platform table {"items":[{"prefix":…,"endpoint":{"api":…}}]}
// A missing or wrong value never fails: the setting takes its default.
//
// The settings are computed at first use and kept for the process (a plat::Once, forgotten by the
// tests' process reset). Thread-safety: any thread.

#include <string>
#include <string_view>

namespace vemo {

class Configuration {
public:
    static constexpr std::string_view kErrorReportingInfoKey = "ErrorReportingKey";
    // Stands for "no error-reporting key"; the default of kErrorReportingKey().
    static constexpr std::string_view kInvalidErrorReportingKey = "InvalidErrorReportingKey";
    static constexpr std::string_view kInvalidPlatformMapping = "InvalidPlatformMapping";
    static constexpr std::string_view kSdkProdMode = "PROD";
    static constexpr std::string_view kSdkInteMode = "INTE";

    static const std::string& kErrorReportingKey();
    static bool kActiveLog();
    static const std::string& kSDKMode();

    // The base address of the payment server for `identifier` (whole-text, case-sensitive match
    // of an item's "prefix"; the first item with an object "endpoint" decides), or
    // kInvalidPlatformMapping when none can be given. Reads the table anew at every call; never
    // logs, never reports.
    static std::string getDomainByIdentify(std::string_view identifier);
};

}  // namespace vemo
