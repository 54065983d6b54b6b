#pragma once
// A rule whose error text is fixed when the rule is made: the text given to the constructor (the
// length rules give their template formatted with the length). Every rule but the expiry-date rule,
// which looks its text up when asked, keeps its message here.
// Thread-safety: as BaseRule.

#include "sdk/Engine/PaymentForm/Rule/Core/BaseRule.h"

#include <string>

namespace vemo {

class MessageRule : public BaseRule {
public:
    std::string getErrorMessage() const override { return message_; }

protected:
    explicit MessageRule(std::string message) : message_(std::move(message)) {}
    // For a copy that takes the message of the rule it copies.
    void setMessage(std::string message) { message_ = std::move(message); }

private:
    std::string message_;
};

}  // namespace vemo
