/*
 * Builds the help content in code as a nib, loads it into the view and sizes it to its text. The
 * builder assigns the outlets; initialize then attaches and styles the content, and
 * configureViewByCard chooses text and picture and sets the heights through the constraints kept
 * as outlets.
 */
#include "sdk/View/CVVHelperView.h"

#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibBinding.h"
#include "platform/ui/TextMeasure.h"
#include "sdk/Model/Brand.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/LibraryNibs.h"
#include "sdk/View/ThemedFont.h"

#include <algorithm>
#include <cctype>

namespace vemo {

using namespace plat::ui;
using plat::Ref;

namespace {

constexpr double kPictureHeight = 80;

// Compares the whole name after upper-casing, so "Amex" matches and a longer name that merely
// contains it does not. The unsigned char parameter keeps std::toupper from getting a negative
// value for non-ASCII bytes.
bool isAmex(const std::string& cardName) {
    std::string upper = cardName;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper == Brand::kAmexBrand.brandName;
}

}  // namespace

void registerCardNumberNibs() {
    registerNibIfMissing(CVVHelperView::kContentXibName, typedNibBuilder<CVVHelperView>(&CVVHelperView::buildNib));
}

// A box with the wrapping text above the picture, 10 points around and between them.
std::vector<Ref<plat::Object>> CVVHelperView::buildNib(NibContext&, CVVHelperView& help) {
    auto root = View::make({0, 0, 335, 140});
    auto container = View::make({0, 0, 335, 140});
    root->addSubview(container);
    auto label = Label::make({0, 10, 335, 20});
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::center);
    label->setFont(Font::system(15));
    container->addSubview(label);
    auto picture = ImageView::make({0, 40, 335, kPictureHeight});
    picture->setContentMode(ContentMode::scaleAspectFit);
    container->addSubview(picture);
    Layout::make(*container, [&](Maker& m) {
        m.top().equalTo(*root, Attribute::top);
        m.left().equalTo(*root, Attribute::left);
        m.right().equalTo(*root, Attribute::right);
    });
    Layout::make(*label, [&](Maker& m) {
        m.top().equalTo(*container, Attribute::top).offset(10);
        m.left().equalTo(*container, Attribute::left);
        m.right().equalTo(*container, Attribute::right);
    });
    Layout::make(*picture, [&](Maker& m) {
        m.top().equalTo(*label, Attribute::bottom).offset(10);
        m.centerX().equalTo(*container, Attribute::centerX);
    });
    // The heights are made one at a time so that each constraint can be kept: configureViewByCard
    // rewrites those of the text and the box and reads the picture's.
    auto messageHeight = Layout::make(*label, [](Maker& m) { m.height().equalTo(20); }).front()->constraintRef();
    auto pictureHeight =
        Layout::make(*picture, [](Maker& m) { m.height().equalTo(kPictureHeight); }).front()->constraintRef();
    auto boxHeight = Layout::make(*container, [](Maker& m) { m.height().equalTo(140); }).front()->constraintRef();
    help.containerView_ = container;
    help.lbHelpMessage_ = label;
    help.imgHelpImage_ = picture;
    help.nslcMessageHeight_ = messageHeight;
    help.nslcContainerViewHeigth_ = boxHeight;
    help.nslcImageViewHeigth_ = pictureHeight;
    // The outlets are weak, so the returned root is what keeps the container, label and picture
    // alive until the view adds it.
    return {root};
}

Ref<CVVHelperView> CVVHelperView::make(const std::string& cardName, double referenceWidth) {
    auto view = std::make_shared<CVVHelperView>(Rect{0, 0, referenceWidth, 140});
    view->initialize(cardName, referenceWidth);
    return view;
}

void CVVHelperView::initialize(const std::string& cardName, double referenceWidth) {
    const auto objects = loadLibraryNib(kContentXibName, this);
    auto content = objects.empty() ? nullptr : std::dynamic_pointer_cast<View>(objects.front());
    // With no usable root object the view stays empty and is not configured.
    if (!content) return;
    addSubview(content);
    content->setBackgroundColor(Color::clear());
    // The content spans this view, which the dialog sizes: its nib width must not widen the dialog.
    Layout::make(*content, [&](Maker& m) {
        m.top().equalTo(*this, Attribute::top);
        m.left().equalTo(*this, Attribute::left);
        m.right().equalTo(*this, Attribute::right);
    });
    if (auto label = lbHelpMessage_.lock()) {
        label->setTextColor(ThemeResource::getColorForText());
        // The font has to be set before configureViewByCard runs, because the text is measured
        // with the label's effective font.
        applyPreferredFont(*label);
    }
    configureViewByCard(cardName, referenceWidth);
}

void CVVHelperView::configureViewByCard(const std::string& cardName, double referenceWidth) {
    auto label = lbHelpMessage_.lock();
    auto picture = imgHelpImage_.lock();
    auto messageHeight = nslcMessageHeight_.lock();
    auto boxHeight = nslcContainerViewHeigth_.lock();
    auto pictureHeight = nslcImageViewHeigth_.lock();
    auto container = containerView_.lock();
    // All six outlets are required before anything changes, so the view is never half configured.
    if (!label || !picture || !messageHeight || !boxHeight || !pictureHeight || !container) return;

    const bool amex = isAmex(cardName);
    label->setText(amex ? kLangCVVHelperAmexText() : kLangCVVHelperText());
    picture->setImage(Image::named(amex ? "ImgCVVHelpAmex" : "ImgCVVHelp", *BundleUtil::getBundle()));

    const std::string text = label->text().value_or("");
    // The huge height leaves only the width to limit the text: a reference width of 375 wraps it
    // at 345.
    const Rect measured = boundingRect(text, {referenceWidth - 30, 1e9}, label->effectiveFont());
    messageHeight->constant = measured.height();
    // The 30 is three gaps of 10: above the text, between text and picture, and below the picture.
    // A text 36 high with the picture's 80 gives 146.
    boxHeight->constant = messageHeight->constant + pictureHeight->constant + 30;
    Layout::make(*this, [&](Maker& m) {
        m.top().equalTo(*container, Attribute::top);
        m.width().equalTo(*container, Attribute::width);
        m.height().equalTo(boxHeight->constant);
    });
}

}  // namespace vemo
