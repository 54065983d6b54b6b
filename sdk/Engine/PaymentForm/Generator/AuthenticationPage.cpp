/*
 * Produces the authentication page by writing the answer as JSON and inserting it into the bundled
 * template, and separately reads from the same answer whether the page needs a visible area.
 * `make` chains the steps and gives nothing as soon as one fails.
 */
#include "sdk/Engine/PaymentForm/Generator/AuthenticationPage.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"
#include "sdk/Util/BundleUtil.h"

namespace vemo {

std::optional<std::string> AuthenticationPage::answerJson(const plat::Dict& answer) {
    return plat::writeJsonString(plat::Any(answer), plat::JsonWrite::HtmlSafe);
}

// Scans the template once and appends the JSON without scanning it, so percent signs inside the
// answer survive unchanged. For example, "%%@ %@" with {} becomes "%@ {}": the pair "%%" is
// consumed first, leaving its "@" as plain text.
std::string AuthenticationPage::fill(std::string_view pageTemplate, std::string_view json) {
    std::string page;
    page.reserve(pageTemplate.size() + json.size());
    bool filled = false;
    for (size_t i = 0; i < pageTemplate.size(); ++i) {
        const char c = pageTemplate[i];
        // The last character gets a NUL as its neighbour, so a lone percent sign at the end is
        // copied as it stands.
        const char next = i + 1 < pageTemplate.size() ? pageTemplate[i + 1] : '\0';
        if (c == '%' && next == '%') {
            page += '%';
            ++i;
        } else if (c == '%' && next == '@' && !filled) {
            page += json;
            filled = true;
            ++i;
        } else {
            page += c;
        }
    }
    return page;
}

std::optional<std::string> AuthenticationPage::readTemplate() {
    auto bundle = BundleUtil::getBundle();
    if (!bundle) return std::nullopt;
    auto path = bundle->path(kAuthenticationFileName, kAutheticationFileExtension);
    if (!path) return std::nullopt;
    return plat::FileSystem::current().readTextUtf8(*path);
}

std::optional<std::string> AuthenticationPage::make(const plat::Dict& answer) {
    // Written before the template is read, so an answer that cannot be written costs no file
    // access.
    auto json = answerJson(answer);
    if (!json) return std::nullopt;
    auto pageTemplate = readTemplate();
    if (!pageTemplate) return std::nullopt;
    return fill(*pageTemplate, *json);
}

// Walks value, target and the three fields, giving nothing at the first gap or wrong type. An
// answer whose target holds visible true, width 400 and height 600 gives {400, 600}.
std::optional<AuthenticationPage::ViewSize> AuthenticationPage::visibleSize(const plat::Dict& answer) {
    auto value = answer.find("value");
    if (value == answer.end() || !value->second.asDict()) return std::nullopt;
    const plat::Any* target = value->second.find("target");
    if (!target || !target->asDict()) return std::nullopt;
    const plat::Any* visible = target->find("visible");
    const plat::Any* width = target->find("width");
    const plat::Any* height = target->find("height");
    if (!visible || !width || !height) return std::nullopt;
    auto isVisible = visible->asBool();
    auto w = width->asDouble();
    auto h = height->asDouble();
    // The tests on `w` and `h` ask whether a number was present, not how large it is, so a width
    // of 0 passes through.
    if (!isVisible || !*isVisible || !w || !h) return std::nullopt;
    return ViewSize{*w, *h};
}

}  // namespace vemo
