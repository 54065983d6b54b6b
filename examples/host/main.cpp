// Smallest host application, built against an installed copy of the library through its public
// headers only: builds one of the library's errors and checks its code, and reads the library's
// version, which comes from the SDK bundle installed next to the library.
#include <vemo/Vemo.h>
#include <vemo/VemoMobError.h>
#include <vemo/VemoResponse.h>

#include <iostream>

int main() {
    vemo::VemoMobError error(vemo::ErrorType::kUnexpectedError);
    const std::string version = vemo::Vemo::getSDKVersion();
    std::cout << error.errorCode() << " " << error.errorMessage() << ", library " << version << std::endl;
    return error.errorCode() == "MOB_999" && !version.empty() && vemo::VemoResponse().getResponseData().empty() ? 0 : 1;
}
