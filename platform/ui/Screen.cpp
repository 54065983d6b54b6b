#include "platform/ui/Screen.h"

namespace plat::ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

void Screen::resetForTests() { *this = Screen(); }

}  // namespace plat::ui
