/*
 * Defines the four status entries and looks one up by its status word, scanning a short list of
 * pointers and handing the caller a copy of the match.
 */
#include "sdk/Model/TestCard/TestCardStatus.h"

#include <array>

namespace vemo {

const TestCardStatusInfo TestCardStatus::kAccepted{"accepted", "ImgAcceptedStatus"};
const TestCardStatusInfo TestCardStatus::kRefussed{"refused", "ImgRefusedStatus"};
const TestCardStatusInfo TestCardStatus::kRefussedWithStrongAuthentication{"refusedWithStrongAuthentication",
                                                                           "ImgRefused3DStatus"};
const TestCardStatusInfo TestCardStatus::kAcceptedWithStrongAuthentication{"acceptedWithStrongAuthentication",
                                                                           "ImgAccepted3DStatus"};

TestCardStatusInfo TestCardStatus::getStatus(std::string_view statusName) {
    const std::array<const TestCardStatusInfo*, 4> statusList = {
        &kAccepted, &kRefussed, &kRefussedWithStrongAuthentication, &kAcceptedWithStrongAuthentication};
    // The comparison is exact, case included: "accepted" finds kAccepted, while "Accepted" matches
    // no entry and falls through to kRefussed, as an empty word does.
    for (const auto* status : statusList)
        if (status->statusName == statusName) return *status;
    return kRefussed;
}

}  // namespace vemo
