/*
 * Stores an error's codes and messages and keeps the combined text what_ in step with them. Only
 * the constructor turns absent or "null" codes and messages into empty text; the setters store
 * what they are given. Code that changes errorCode_ or errorMessage_ must call refreshWhat
 * afterwards.
 */
#include <vemo/VemoError.h>

#include <cctype>
#include <utility>

namespace vemo {

namespace {

// True for "null" in any letter case. No non-ASCII character lower-cases to n, u or l, so an
// ASCII comparison equals a full Unicode one here.
bool isNullText(const std::string& text) {
    static constexpr std::string_view kNull = "null";
    if (text.size() != kNull.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters because std::tolower is undefined for negative char values other than
        // EOF.
        if (std::tolower(static_cast<unsigned char>(text[i])) != kNull[i]) return false;
    }
    return true;
}

std::string codeOrEmpty(std::optional<std::string> text) {
    // "NULL" becomes empty, while "nullable" is kept because its length differs.
    if (!text || isNullText(*text)) return {};
    return std::move(*text);
}

}  // namespace

VemoError::VemoError(std::optional<std::string> errorCode, std::optional<std::string> errorMessage,
                     std::optional<std::string> detailErrorCode, std::optional<std::string> detailErrorMessage,
                     bool isTechnicalError)
    : errorCode_(codeOrEmpty(std::move(errorCode))),
      errorMessage_(codeOrEmpty(std::move(errorMessage))),
      detailErrorCode_(detailErrorCode.value_or("")),
      detailErrorMessage_(detailErrorMessage.value_or("")),
      isTechnicalError_(isTechnicalError) {
    refreshWhat();
}

void VemoError::setErrorCode(std::string value) {
    errorCode_ = std::move(value);
    refreshWhat();
}

void VemoError::setErrorMessage(std::string value) {
    errorMessage_ = std::move(value);
    refreshWhat();
}

// The detail fields are not part of what_, so no refresh is needed.
void VemoError::setDetailErrorCode(std::string value) { detailErrorCode_ = std::move(value); }

void VemoError::setDetailErrorMessage(std::string value) { detailErrorMessage_ = std::move(value); }

// "E1" and "Failed" give "E1: Failed"; two empty texts still give ": ".
void VemoError::refreshWhat() { what_ = errorCode_ + ": " + errorMessage_; }

}  // namespace vemo
