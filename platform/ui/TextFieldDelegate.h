#pragma once
// What a text field asks and tells its delegate. The default bodies stand for "not implemented":
// they allow everything and do nothing. Called synchronously on the main thread, possibly
// re-entrantly (a callback may move the focus again). Implementations must not throw: see
// "Exceptions" in ViewController.h.

#include <string>

#include "platform/foundation/Export.h"
#include "platform/ui/TextInput.h"

namespace plat::ui {

class TextField;

class PLAT_EXPORT TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // Asked before a user edit; true lets the field apply it. The library's own direct calls of
    // this method never touch the field.
    virtual bool shouldChangeCharacters(TextField&, Utf16Range range, const std::string& replacement) {
        (void)range, (void)replacement;
        return true;
    }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

}  // namespace plat::ui
