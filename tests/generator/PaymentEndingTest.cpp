// How the end of a payment is told when the server may hold the payment.
#include "sdk/Engine/PaymentEnding.h"

#include <gtest/gtest.h>

#include <vemo/ErrorType.h>
#include <vemo/PresentationDetail.h>
#include <vemo/VemoMobError.h>
#include <vemo/vemo_detail.h>

#include <optional>
#include <string>

namespace vemo {
namespace {

// Compares the error told to the app with the way the payment ended and what is known of the
// requests sent. PaymentEnding::reported receives the ending, whether a server answer decided it,
// and the state of sending. When the server may hold the payment, the ending keeps its code and
// message, becomes technical and gains the cause as detail; otherwise it is told unchanged. The
// table crosses several endings with several causes and compares the error's properties one by
// one.
TEST(PaymentEnding, TechnicalWithWhatCameBeforeOnlyWhenTheServerMayHoldThePayment) {
    const VemoMobError cancelled(ErrorType::kPaymentCancelled);
    const VemoMobError timeOut(ErrorType::kServerTimeoutError);
    // The only ending here that brings a detail of its own, so it shows how two details are
    // joined.
    const VemoMobError destroyed(ErrorType::kUnexpectedError, PresentationDetail::kWindowDestroyed);
    const VemoMobError unreadable(ErrorType::kInvalidServerResponse);
    // Serves both as a cause and as an ending. When the two are the same error, it is not repeated
    // as its own detail.
    const VemoMobError lost(ErrorType::kNoServerCommunication);
    // This text stays in front and the cause follows in parentheses, for example "(MOB_007:
    // Invalid response of Vemo Rest API)". The detail code remains that of the destroyed window.
    const std::string destroyedText = VEMO_DETAIL_WINDOW_DESTROYED_MESSAGE;
    struct Case {
        const char* what;
        VemoError ending;
        // When true, the server's answer has settled the payment, so an earlier unreadable answer
        // adds nothing.
        bool withAnswer;
        // First whether a request is still out, then the loss met by earlier attempts, if any.
        // When both are set the loss is told: {true, unreadable} gives MOB_007 as detail, not the
        // pending request. With {false, std::nullopt} the ending stays as it is.
        VADConfig::Sending sending;
        VemoError expected;
    } cases[] = {
        {"nothing sent", cancelled, false, {}, cancelled},
        {"answered attempts only", destroyed, false, {false, std::nullopt}, destroyed},
        {"closed while a request is out",
         cancelled,
         false,
         {true, std::nullopt},
         VemoError("MOB_009", "Payment cancelled", VEMO_DETAIL_REQUEST_PENDING, VEMO_DETAIL_REQUEST_PENDING_MESSAGE,
                   true)},
        {"closed after unreadable answers",
         cancelled,
         false,
         {false, unreadable},
         VemoError("MOB_009", "Payment cancelled", "MOB_007", "Invalid response of Vemo Rest API", true)},
        {"closed during a retry after unreadable answers",
         cancelled,
         false,
         {true, unreadable},
         VemoError("MOB_009", "Payment cancelled", "MOB_007", "Invalid response of Vemo Rest API", true)},
        {"timed out after a cut answer",
         timeOut,
         false,
         {false, lost},
         VemoError("MOB_010", "Server timeout error, check IPN", "MOB_005", "Impossible to communicate with server",
                   true)},
        {"window destroyed while a request is out",
         destroyed,
         false,
         {true, std::nullopt},
         VemoError("MOB_999", "Unexpected error", VEMO_DETAIL_WINDOW_DESTROYED,
                   destroyedText + " (" VEMO_DETAIL_REQUEST_PENDING ": " VEMO_DETAIL_REQUEST_PENDING_MESSAGE ")",
                   true)},
        {"window destroyed after unreadable answers",
         destroyed,
         false,
         {false, unreadable},
         VemoError("MOB_999", "Unexpected error", VEMO_DETAIL_WINDOW_DESTROYED,
                   destroyedText + " (MOB_007: Invalid response of Vemo Rest API)", true)},
        {"the server's answer decides",
         VemoMobError(ErrorType::kPaymentRefused),
         true,
         {false, unreadable},
         VemoMobError(ErrorType::kPaymentRefused)},
        {"the end is the loss itself", lost, false, {false, lost}, lost},
    };
    for (const auto& c : cases) {
        const VemoError told = PaymentEnding::reported(c.ending, c.withAnswer, c.sending);
        EXPECT_EQ(told.errorCode(), c.expected.errorCode()) << c.what;
        EXPECT_EQ(told.errorMessage(), c.expected.errorMessage()) << c.what;
        EXPECT_EQ(told.detailErrorCode(), c.expected.detailErrorCode()) << c.what;
        EXPECT_EQ(told.detailErrorMessage(), c.expected.detailErrorMessage()) << c.what;
        EXPECT_EQ(told.isTechnicalError(), c.expected.isTechnicalError()) << c.what;
        // Compared with the ending, not with the expected error: adding a cause must not change
        // this flag, and the expected errors written by hand do not state it.
        EXPECT_EQ(told.isLibraryError(), c.ending.isLibraryError()) << c.what;
    }
}

}  // namespace
}  // namespace vemo
