/*
 * Makes layouts that are built in code available by name. Both loaders run the registration table
 * before they look a name up, so callers need no set-up step. loadLibraryNib() builds the objects
 * at once for an owner, while libraryNib() returns the nib itself for later use.
 */
#include "sdk/View/LibraryNibs.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/UITextFieldExtension.h"

#include <utility>

namespace vemo {

// One line per area: the area's registration function, declared here and defined beside its views.
// Each registers with `registerNibIfMissing`.
void registerSharedViewNibs();
void registerDropDownNibs();
void registerSelectorNibs();
void registerTestCardFormNibs();
void registerExpiryDateKeyboardNibs();
void registerCardNumberNibs();
void registerPaymentFormNibs();
void registerPaymentSelectorNibs();
void registerTestCardFormScreenNibs();

namespace {
using Registration = void (*)();
// An area needs an entry here as well as its declaration above. Without the entry the code still
// compiles, but the loaders do not register that area's nibs.
constexpr Registration kRegistrations[] = {
    &registerSharedViewNibs,   &registerDropDownNibs,           &registerSelectorNibs,
    &registerTestCardFormNibs, &registerExpiryDateKeyboardNibs, &registerCardNumberNibs,
    &registerPaymentFormNibs,  &registerPaymentSelectorNibs,    &registerTestCardFormScreenNibs,
};
}  // namespace

void registerLibraryNibs() {
    for (Registration registration : kRegistrations) registration();
    installEditMenuFilter();
}

std::vector<plat::Ref<plat::Object>> loadLibraryNib(const std::string& name, plat::Object* owner) {
    registerLibraryNibs();
    return plat::ui::loadNib(BundleUtil::getBundle(), name, owner);
}

void registerNibIfMissing(const std::string& name, plat::ui::NibBuilder builder) {
    // The first builder under a name stays, which is what lets the whole table run again on every
    // load.
    if (!plat::ui::NibRegistry::has(name)) plat::ui::NibRegistry::registerNib(name, std::move(builder));
}

plat::Ref<plat::ui::Label> makeNibLabel(plat::ui::Rect frame, double fontSize) {
    auto label = plat::ui::Label::make(frame);
    label->setFont(plat::ui::Font::system(fontSize));
    return label;
}

plat::Ref<plat::ui::Nib> libraryNib(const std::string& name) {
    registerLibraryNibs();
    return plat::ui::Nib::named(name, BundleUtil::getBundle());
}

}  // namespace vemo
