/*
 * Pins down how error objects are built, normalised, copied and thrown, and checks that the server
 * codes known by name exist in the table of codes. The error tests pass texts or predefined types
 * to the constructors and read the result back through the accessors. The last test goes the other
 * way: it starts from the named constants and looks each one up. The tests share no state, so they
 * can run in any order.
 */
#include <vemo/VemoMobError.h>

#include "sdk/Client/ErrorCodes.h"
#include "sdk/PSPError.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using vemo::DetailErrorType;
using vemo::ErrorType;
using vemo::VemoError;
using vemo::VemoMobError;

// Each text goes in as both code and message, so one row covers both. The spelling of null is
// matched in any case but only as the whole text: "nUlL" is stored as "", while " null" with its
// leading space and "nullable" are kept as they are.
TEST(VemoError, CodeAndMessageNormalisation) {
    struct Case {
        std::optional<std::string> given;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {std::nullopt, ""},       {"null", ""},           {"NULL", ""}, {"nUlL", ""}, {" null", " null"},
        {"nullable", "nullable"}, {"PSP_002", "PSP_002"}, {"", ""},
    };
    for (const auto& c : cases) {
        VemoError error(c.given, c.given, std::nullopt, std::nullopt, true);
        EXPECT_EQ(error.errorCode(), c.stored) << c.given.value_or("<absent>");
        EXPECT_EQ(error.errorMessage(), c.stored) << c.given.value_or("<absent>");
    }
}

// Detail texts follow a looser rule than code and message: the literal words "null" and "NULL" are
// kept, and only an absent value turns into "".
TEST(VemoError, DetailKeepsNullAndFillsAbsent) {
    VemoError kept("PSP_001", "m", "null", "NULL", false);
    EXPECT_EQ(kept.detailErrorCode(), "null");
    EXPECT_EQ(kept.detailErrorMessage(), "NULL");
    EXPECT_FALSE(kept.isTechnicalError());

    VemoError absent("PSP_001", "m", std::nullopt, std::nullopt, true);
    EXPECT_EQ(absent.detailErrorCode(), "");
    EXPECT_EQ(absent.detailErrorMessage(), "");
}

TEST(VemoMobError, BuiltFromTables) {
    VemoMobError refused(ErrorType::kPaymentRefused);
    EXPECT_EQ(refused.errorCode(), "MOB_008");
    EXPECT_EQ(refused.errorMessage(), "Payment refused");
    EXPECT_FALSE(refused.isTechnicalError());
    EXPECT_EQ(refused.detailErrorCode(), "");
    EXPECT_EQ(refused.detailErrorMessage(), "");

    VemoMobError domain(ErrorType::kUnexpectedError, DetailErrorType::kInvalidDomain);
    EXPECT_EQ(domain.errorCode(), "MOB_999");
    EXPECT_EQ(domain.detailErrorCode(), "MOB_DETAIL_007");
    EXPECT_EQ(domain.detailErrorMessage(), "The domain for this platform does not exist. Please contact the support");
    EXPECT_EQ(VemoMobError::unexpectedErrorErrorCode, "MOB_999");

    // Both rules meet in one call: "Null" and "nULL" become empty as code and message, while
    // "null" as detail code survives.
    VemoMobError fromTexts("Null", "nULL", "null", "x", true);
    EXPECT_EQ(fromTexts.errorCode(), "");
    EXPECT_EQ(fromTexts.errorMessage(), "");
    EXPECT_EQ(fromTexts.detailErrorCode(), "null");
}

TEST(VemoMobError, OnlyRefusalAndCancellationAreNotTechnical) {
    // The list is written by hand, so a type added to ErrorType is covered only once it is added
    // here too.
    const ErrorType* all[] = {&ErrorType::kInvalidKey,
                              &ErrorType::kInitilizationRequired,
                              &ErrorType::kInvalidFormToken,
                              &ErrorType::kInvalidFormTokenVersion,
                              &ErrorType::kNoServerCommunication,
                              &ErrorType::kNoNetwork,
                              &ErrorType::kInvalidServerResponse,
                              &ErrorType::kPaymentRefused,
                              &ErrorType::kPaymentCancelled,
                              &ErrorType::kServerTimeoutError,
                              &ErrorType::kUnknownAPIServerName,
                              &ErrorType::kUnknownOrderStatus,
                              &ErrorType::kUnexpectedError};
    for (const ErrorType* type : all) {
        // For MOB_008 business is true and the error must not be technical; for MOB_001 it is
        // false and the error must be technical.
        const bool business = type->errorCode == "MOB_008" || type->errorCode == "MOB_009";
        EXPECT_EQ(VemoMobError(*type).isTechnicalError(), !business) << type->errorCode;
    }
}

TEST(VemoMobError, OriginTravelsWithEveryCopy) {
    const VemoError server("PSP_002", "bad parameter", "", "", true);
    const VemoMobError own(ErrorType::kPaymentRefused);
    // The copy is sliced to a plain VemoError, so no override in VemoMobError can answer for it
    // any more. The origin has to be held in the base class for the checks below to pass.
    const VemoError copiedAsBase = own;  // as a lambda capture or a container element copies it
    VemoError assigned = server;
    // Checked before the assignment, so that the true found afterwards can only have come from the
    // assigned object.
    EXPECT_FALSE(assigned.isLibraryError());
    assigned = copiedAsBase;
    const std::function<bool()> capture = [copiedAsBase] { return copiedAsBase.isLibraryError(); };
    EXPECT_TRUE(own.isLibraryError());
    EXPECT_TRUE(copiedAsBase.isLibraryError());
    EXPECT_TRUE(assigned.isLibraryError());
    EXPECT_TRUE(capture());
    EXPECT_FALSE(server.isLibraryError());
    // The origin does not depend on the constructor: an error built from plain texts counts as the
    // library's own, like one built from an ErrorType.
    EXPECT_TRUE(VemoMobError("MOB_999", "m", "d", "m", true).isLibraryError());
}

TEST(VemoMobError, ThrownAndCaughtAsVemoError) {
    try {
        throw VemoMobError(ErrorType::kInvalidKey);
    } catch (const VemoError& error) {
        EXPECT_EQ(error.errorCode(), "MOB_001");
        // what() joins code and message with a colon and a space. It returns a C string, hence the
        // comparison by characters and not by pointer.
        EXPECT_STREQ(error.what(), "MOB_001: Invalid public key");
    }
    EXPECT_EQ(vemo::PSPError::kMaxTries, "PSP_099");
}

// Every server code the library names is a row of the table of codes; the card-not-supported code
// is named only: it neither ends the payment nor is retried.
TEST(PSPError, NamedCodesAreRowsOfTheTableOfCodes) {
    const std::pair<std::string_view, std::string_view> named[] = {{vemo::PSPError::kBadParameter, "PSP_002"},
                                                                   {vemo::PSPError::kDoubleSubmit, "PSP_113"},
                                                                   {vemo::PSPError::kNotSupportedCard, "PSP_610"},
                                                                   {vemo::PSPError::kMaxTries, "PSP_099"},
                                                                   {vemo::PSPError::KPaymentFormExpired, "PSP_108"}};
    for (const auto& [code, text] : named) {
        EXPECT_EQ(code, text);
        EXPECT_NE(vemo::ErrorCodes::find(code), nullptr) << text;
    }
    const vemo::ErrorCode* notSupported = vemo::ErrorCodes::find("PSP_610");
    // Stops the test here when the row is missing, since the next line dereferences the pointer.
    ASSERT_NE(notSupported, nullptr);
    EXPECT_FALSE(notSupported->endsPayment || notSupported->retried || notSupported->mayHaveReachedServer);
}

}  // namespace
