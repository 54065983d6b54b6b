// Smallest host application, built against an installed copy of the library through its public
// headers only: builds one of the library's errors and checks its code, reads the library's
// version, which comes from the SDK bundle installed next to the library, and calls `process`
// before `initialize`, which the library refuses with "MOB_002".
#include <vemo/Vemo.h>
#include <vemo/VemoMobError.h>
#include <vemo/VemoResponse.h>

#include <iostream>

int main() {
    vemo::VemoMobError error(vemo::ErrorType::kUnexpectedError);
    const std::string version = vemo::Vemo::getSDKVersion();
    std::cout << error.errorCode() << " " << error.errorMessage() << ", library " << version << std::endl;
    std::string refused;
    try {
        vemo::Vemo::process(
            nullptr, "{}", [](const vemo::VemoResponse&) {},
            [](const vemo::VemoError&, const std::optional<vemo::VemoResponse>&) {});
    } catch (const vemo::VemoError& thrown) {
        refused = thrown.errorCode();
    }
    std::cout << "process before initialize: " << refused << std::endl;
    return error.errorCode() == "MOB_999" && !version.empty() && vemo::VemoResponse().getResponseData().empty() &&
                   refused == "MOB_002"
               ? 0
               : 1;
}
