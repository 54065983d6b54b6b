/*
 * Runs a help dialog from construction to dismissal. make() creates the overlay, fills it through
 * initialize() and subscribes it to orientation changes. Once it is in a window, didMoveToWindow()
 * pins it to its host and layoutSubviews() fits its parts to the resulting size. The close button
 * and a rotation both end in closeHelperView(). The box height recorded in initialize() is the
 * basis for every later computation of the box's top.
 */
#include "sdk/View/HelperView.h"

#include "platform/dispatch/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/LibraryNibs.h"
#include "sdk/View/ThemedFont.h"

namespace vemo {

using plat::ui::Attribute;

HelperView::HelperView(plat::ui::Rect frame)
    : View(frame), backgroundView_(plat::ui::View::make()), dialogView_(plat::ui::View::make()) {}

// The observer is registered under this object's address, so the entry must go before that address
// can belong to something else.
HelperView::~HelperView() { plat::NotificationCenter::defaultCenter().removeObserver(this); }

plat::Ref<HelperView> HelperView::make(const plat::Ref<plat::ui::View>& content) {
    auto dialog = std::make_shared<HelperView>(plat::ui::Screen::main().bounds());
    dialog->initialize(content);
    // The block holds the dialog weakly. A strong reference would let the notification centre keep
    // the dialog alive, and the destructor that unregisters it would not run.
    plat::Weak<HelperView> weak = dialog;
    plat::NotificationCenter::defaultCenter().addObserver(dialog.get(), dialog,
                                                          plat::ui::kDeviceOrientationDidChangeNotification, nullptr,
                                                          [weak](const plat::Notification&) {
                                                              if (auto self = weak.lock()) self->closeHelperView();
                                                          });
    return dialog;
}

plat::ui::Button* HelperView::btnClose() const { return btnClose_.lock().get(); }

void HelperView::initialize(const plat::Ref<plat::ui::View>& content) {
    dialogView_->setClipsToBounds(true);
    backgroundView_->setFrame(frame());
    backgroundView_->setBackgroundColor(plat::ui::Color::black());
    backgroundView_->setAlpha(0.6);
    addSubview(backgroundView_);

    // Loading assigns the outlets, so it must come before the locks below; without a nib they
    // yield null and each step is skipped.
    auto objects = loadLibraryNib(kContentXibName, this);
    if (!objects.empty())
        if (auto root = plat::kindOf<plat::ui::View>(objects.front())) {
            addSubview(root);
            root->setFrame(plat::ui::Screen::main().bounds());
            root->setBackgroundColor(plat::ui::Color::clear());
        }

    auto container = containerView_.lock();
    if (container) {
        container->setBackgroundColor(ThemeResource::getColorForBackground());
        container->layer().borderColor = ThemeResource::getColorForDisableComponents();
        container->layer().borderWidth = 1;
    }
    if (auto button = btnClose_.lock()) {
        button->setTitleColor(ThemeResource::getSdkPrimaryColor(), plat::ui::kStateNormal);
        button->setTitle(kLangCloseCVVHelperViewText(), plat::ui::kStateNormal);
        button->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::btnCloseHelperViewId);
        applyPreferredFont(button->titleLabel());
    }

    auto area = contentView_.lock();
    // On this path boxTop_ stays empty, so layoutSubviews() leaves the box's top to the nib.
    if (!area || !content) return;
    area->addSubview(content);
    plat::ui::Layout::make(*content, [&](plat::ui::Maker& m) {
        m.top().equalTo(*area, Attribute::top).offset(20);
        m.left().equalTo(*area, Attribute::left).offset(20);
        m.right().equalTo(*area, Attribute::right).offset(-20);
    });
    // Heights flow outward from the content: if it is 200 points tall, the area ends at 20 + 200 =
    // 220 and the box 50 points below that.
    plat::ui::Layout::make(*area, [&](plat::ui::Maker& m) { m.bottom().equalTo(*content, Attribute::bottom); });
    if (!container) return;
    // Read before the constraints below tie the box to the content. A 240-point nib box on an
    // 800-point screen gets its top at 400 - 120 = 280, however tall the content makes it.
    nibBoxHeight_ = container->bounds().height();
    const double top = boxTop(plat::ui::Screen::main().bounds().height());
    plat::ui::Layout::make(*container,
                           [&](plat::ui::Maker& m) { m.bottom().equalTo(*area, Attribute::bottom).offset(50); });
    // The constraint is remembered so that layoutSubviews() can change its constant rather than
    // add a second, conflicting top.
    boxTop_ =
        plat::ui::Layout::make(*container, [&](plat::ui::Maker& m) { m.top().equalTo(top); }).front()->constraintRef();
}

void HelperView::didMoveToWindow() {
    // A superview outside a window counts as no host, so leaving the window releases the pins.
    plat::ui::View* host = window() ? superview() : nullptr;
    // Equal pointers are not enough when there is no host: the weak pinnedTo_ also reads null once
    // the old host is destroyed, and pins left from it must still be deactivated.
    if (host == pinnedTo_.lock().get() && (host || pins_.empty())) return;
    for (const auto& pin : pins_) pin->deactivate();
    pins_.clear();
    pinnedTo_.reset();
    if (!host) return;
    pinnedTo_ = host->ref();
    pins_ = plat::ui::Layout::make(*this, [&](plat::ui::Maker& m) {
        m.top().equalTo(*host);
        m.left().equalTo(*host);
        m.right().equalTo(*host);
        m.bottom().equalTo(*host);
    });
}

void HelperView::layoutSubviews() {
    const plat::ui::Rect area = bounds();
    backgroundView_->setFrame(area);
    if (view_) view_->setFrame(area);
    if (auto top = boxTop_.lock()) {
        const double constant = boxTop(area.height());
        // Written only when the value differs, so that a layout pass does not keep causing another
        // one.
        if (top->constant != constant) top->constant = constant;
    }
}

void HelperView::closeHelperView() {
    if (closing_) return;
    // Set before the delegate is told, so a delegate that calls back into this method returns at
    // once.
    closing_ = true;
    if (auto delegate = helperDelegate_.lock()) delegate->didHelperClosed();
    dismiss(true);
}

}  // namespace vemo
