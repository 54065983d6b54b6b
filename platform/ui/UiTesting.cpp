/*
 * Brings shared UI state back to a known start by calling the reset of each class that holds some,
 * beginning with the first responder and the application.
 */
#include "platform/ui/UiTesting.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace plat::ui {

void resetUiForTests() {
    Responder::resetForTests();
    Application::shared().resetForTests();
    Animator::resetForTests();
    AppearanceRegistry::resetAllForTests();
    Screen::main().resetForTests();
    Device::current().resetForTests();
    Font::resetForTests();
    Keyboard::resetForTests();
    // Puts an empty hook in place of the current one, so a test that depends on a hook's answer
    // has to set it again.
    TextField::setCanPerformActionHook({});
    ViewController::resetRecordsForTests();
    NibRegistry::resetErrorsForTests();
    Accessibility::resetForTests();
}

}  // namespace plat::ui
