#pragma once
// The user's language and the library's localized texts. Texts live in the SDK bundle's string
// tables: "<lang>_Localizable" for texts (fixed kLang keys, "kLangField_<name>_Key" labels,
// "kLangValue_<code>_Key" list values and category names, installment formats, test-card
// details) and "error_<lang>_Localizable" for "kError_<code>" texts, with <lang> one of en, es,
// fr. A missing text gives its key, never an error.
// The fixed texts (kLang…) and the table names are in Resources/Internationalization/Localizable.h.
// Stateless; any thread.

#include "sdk/Resources/Internationalization/Localizable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vemo {

class LanguageUtil {
public:
    static constexpr std::string_view kDefaultLanguage = "en";

    // The supported language of the user's first preferred language ("fr-CA" gives "fr",
    // "EN-GB" gives "en"), always in lower case; "en" for anything else or no language at all.
    // Read anew at every call.
    static std::string getLanguage();

    // The text of `key` in the text table of the language frozen at first use (kGetLocalizable()),
    // or the key itself.
    static std::string getLocalizedStringForKey(std::string_view key);

    // The installment text of `key` filled with (count, currency, amount) in that order, or with
    // the count alone when there is no amount. Formats take %@/%d, positional %n$@ too; a
    // conversion without argument stays as written. A missing key gives the key.
    static std::string getLocalizedStringForInstallment(std::string_view key, std::int64_t count,
                                                        const std::string& currency,
                                                        const std::optional<std::string>& amount);

    // The text of `key` in the error table (kErrorGetLocalizable()), or the key itself.
    static std::string getLocalizedErrorStringForKey(std::string_view key);
};

}  // namespace vemo
