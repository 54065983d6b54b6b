/*
 * Picks one of the supported languages from the user's preferences and looks texts up in the SDK
 * bundle's string tables. The text and error lookups share lookUp and differ only in the table
 * they name; the installment text is fetched the same way, then filled in. Without a bundle the
 * key itself comes back.
 */
#include "sdk/Util/LanguageUtil.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Strings.h"
#include "sdk/Util/BundleUtil.h"

#include <array>
#include <vector>

namespace vemo {

namespace {

constexpr std::array<std::string_view, 3> kSupportedLanguage = {"en", "es", "fr"};

std::string lookUp(std::string_view key, const std::string& table) {
    auto bundle = BundleUtil::getBundle();
    if (!bundle) return std::string(key);
    return bundle->localizedString(key, table, "");
}

}  // namespace

std::string LanguageUtil::getLanguage() {
    const std::vector<std::string> preferred = plat::Locale::preferredLanguages();
    if (preferred.empty()) return std::string(kDefaultLanguage);
    // Lower case, so that the table names always exist and the server gets a valid code.
    const std::string language = plat::toLower(plat::beforeFirst(preferred.front(), '-'));
    // Only the first preference counts: with "pt-BR" before "fr-FR", "pt" matches nothing and the
    // result is "en".
    for (std::string_view supported : kSupportedLanguage) {
        if (language == supported) return language;
    }
    return std::string(kDefaultLanguage);
}

std::string LanguageUtil::getLocalizedStringForKey(std::string_view key) { return lookUp(key, kGetLocalizable()); }

std::string LanguageUtil::getLocalizedStringForInstallment(std::string_view key, std::int64_t count,
                                                           const std::string& currency,
                                                           const std::optional<std::string>& amount) {
    const std::string format = getLocalizedStringForKey(key);
    if (amount) return plat::format(format, {plat::FmtArg(count), plat::FmtArg(currency), plat::FmtArg(*amount)});
    // The currency is dropped along with the amount, so "%d x %@" with a count of 3 gives "3 x
    // %@".
    return plat::format(format, {plat::FmtArg(count)});
}

std::string LanguageUtil::getLocalizedErrorStringForKey(std::string_view key) {
    return lookUp(key, kErrorGetLocalizable());
}

}  // namespace vemo
