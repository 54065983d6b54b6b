#pragma once
// The four outcomes a test card produces, as the test-card file names them, with the image the
// test-card form shows beside the card. An unlisted status word reads as refused.
// Thread-safety: constants only; any thread.

#include <string>
#include <string_view>

namespace vemo {

struct TestCardStatusInfo {
    std::string statusName;
    std::string statusImageName;

    bool operator==(const TestCardStatusInfo&) const = default;
};

struct TestCardStatus {
    TestCardStatus() = delete;

    static const TestCardStatusInfo kAccepted;
    static const TestCardStatusInfo kRefussed;
    static const TestCardStatusInfo kRefussedWithStrongAuthentication;
    static const TestCardStatusInfo kAcceptedWithStrongAuthentication;

    // The entry whose statusName equals `statusName` exactly; kRefussed otherwise.
    static TestCardStatusInfo getStatus(std::string_view statusName);
};

}  // namespace vemo
