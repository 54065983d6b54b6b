#pragma once
// Test support only (never part of the shipped library): reads the test-card form's brand list,
// chosen brand, delegate and outlets, which the form keeps private (see
// TestCardFormViewController.h). Read-only: a test changes the form only as a person or its
// presenter would. Main thread only, as the form.

#include <vector>

#include "sdk/Engine/TestCardForm/TestCardFormViewController.h"

namespace vemo {

class TestCardFormTestAccess {
public:
    explicit TestCardFormTestAccess(const TestCardFormViewController& form) : form_(form) {}

    // Emptied by viewWillDisappear.
    const std::vector<plat::Ref<TestBrand>>& testBrandList() const { return form_.testBrandList_; }
    plat::Ref<TestCardFormDelegate> delegate() const { return form_.delegate_.lock(); }
    // Null until a tile is chosen.
    const plat::Ref<TestBrand>& selectedBrand() const { return form_.selectedBrand_; }

    // Outlets: null until the view is loaded.
    plat::Ref<plat::ui::Label> lbHeader() const { return form_.lbHeader_.lock(); }
    plat::Ref<plat::ui::Button> btnClose() const { return form_.btnClose_.lock(); }
    plat::Ref<plat::ui::Label> lbCardSelectionIndication() const { return form_.lbCardSelectionIndication_.lock(); }
    plat::Ref<plat::ui::StackView> viewLogoCards() const { return form_.viewLogoCards_.lock(); }
    plat::Ref<plat::ui::TableView> tbOptions() const { return form_.tbOptions_.lock(); }
    plat::Ref<plat::ui::View> separatorView() const { return form_.separatorView_.lock(); }

private:
    const TestCardFormViewController& form_;
};

// `parts(*form).tbOptions()` reads as the test means it.
inline TestCardFormTestAccess parts(const TestCardFormViewController& form) { return TestCardFormTestAccess(form); }

}  // namespace vemo
