// Smallest host application: builds one of the library's errors through the public headers of an
// installed copy and checks its code.
#include <vemo/VemoMobError.h>

#include <iostream>

int main() {
    vemo::VemoMobError error(vemo::ErrorType::kUnexpectedError);
    std::cout << error.errorCode() << " " << error.errorMessage() << std::endl;
    return error.errorCode() == "MOB_999" ? 0 : 1;
}
