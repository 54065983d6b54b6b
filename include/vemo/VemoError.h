#pragma once
// The error handed to the app: thrown by the synchronous calls of `Vemo` and passed to the error
// callback of a payment. The library's own failures are `VemoMobError`s (codes "MOB_…"); failures
// the payment server reports are plain `VemoError`s that carry the server's codes and texts.
// The constructor never fails: a missing text becomes "", and a code or message that is "null" in
// any letter case becomes "" too (the detail fields keep "null" as it is).
// Value type: copy it freely; a VemoError is not shared between threads by the library once handed
// over, so reading it from any thread is safe; changing a field is the holder's own business.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <vemo/VemoExport.h>

namespace vemo {

class VEMO_EXPORT VemoError : public std::exception {
public:
    // Keys under which a payment-server answer reports an error; the same names carry an error's
    // fields as extras of an error-reporting event.
    static constexpr std::string_view kPayResponseErrorCodeKey = "errorCode";
    static constexpr std::string_view kPayResponseErrorMsgKey = "errorMessage";
    static constexpr std::string_view kPayResponseDetailCodeKey = "detailedErrorCode";
    static constexpr std::string_view kPayResponseDetailMsgKey = "detailedErrorMessage";

    VemoError(std::optional<std::string> errorCode, std::optional<std::string> errorMessage,
              std::optional<std::string> detailErrorCode, std::optional<std::string> detailErrorMessage,
              bool isTechnicalError);
    ~VemoError() override = default;
    VemoError(const VemoError&) = default;
    VemoError& operator=(const VemoError&) = default;

    const std::string& errorCode() const { return errorCode_; }
    const std::string& errorMessage() const { return errorMessage_; }
    const std::string& detailErrorCode() const { return detailErrorCode_; }
    const std::string& detailErrorMessage() const { return detailErrorMessage_; }
    bool isTechnicalError() const { return isTechnicalError_; }
    // Whether the library raised the error itself (a `VemoMobError`) rather than passing on one the
    // payment server reported. Part of the value: every copy keeps it, a copy made as a plain
    // VemoError included.
    bool isLibraryError() const { return isLibraryError_; }

    // Plain setters: the value is stored as given (no normalisation after construction).
    void setErrorCode(std::string value);
    void setErrorMessage(std::string value);
    void setDetailErrorCode(std::string value);
    void setDetailErrorMessage(std::string value);
    void setIsTechnicalError(bool value) { isTechnicalError_ = value; }

    // "<code>: <message>" for diagnostics (no card data ever reaches an error's text).
    const char* what() const noexcept override { return what_.c_str(); }

protected:
    // For VemoMobError's constructors.
    void markAsLibraryError() { isLibraryError_ = true; }

private:
    void refreshWhat();

    std::string errorCode_;
    std::string errorMessage_;
    std::string detailErrorCode_;
    std::string detailErrorMessage_;
    bool isTechnicalError_ = true;
    bool isLibraryError_ = false;
    std::string what_;
};

}  // namespace vemo
