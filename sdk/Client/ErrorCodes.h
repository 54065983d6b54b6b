#pragma once
// The error codes the library treats by name, in one table (ErrorCodes.cpp) that the payment
// outcome, the server client and the check of the string tables read. Per code:
//  - `endsPayment`: the form closes and the error reaches the app's error callback; every other
//    code stays on the form (PaymentOutcome adds the internal codes, those beginning with "INT_");
//  - `retried`: the client sends the payment again at once while tries are left;
//  - `mayHaveReachedServer`: an attempt that failed so may have reached the server without bringing
//    a usable answer (the transfer broke off, or the answer could not be read; no network and an
//    unbuilt request send nothing);
//  - every code of the table has a text in each error string table, under "kError_" + code.
// The codes and messages of the library's own errors are ErrorType's (vemo/ErrorType.h), the server's
// codes the library names PSPError's (sdk/PSPError.h). Compile-time data; any thread.

#include <span>
#include <string_view>

namespace vemo {

struct ErrorCode {
    std::string_view code;
    bool endsPayment = false;
    bool retried = false;
    bool mayHaveReachedServer = false;
};

struct ErrorCodes {
    ErrorCodes() = delete;

    static std::span<const ErrorCode> all();
    // The row of `code` (exact, case-sensitive), or null.
    static const ErrorCode* find(std::string_view code);

    static bool endsPayment(std::string_view code);
    static bool isRetried(std::string_view code);
    static bool mayHaveReachedServer(std::string_view code);
};

}  // namespace vemo
