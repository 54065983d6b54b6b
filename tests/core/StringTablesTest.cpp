// The shipped string tables: every key the library reads has a text in English, Spanish and
// French, and the three languages hold the same keys with the same format arguments.
#include "sdk/Client/ErrorCodes.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Model/DNA/FieldKinds.h"
#include "sdk/Resources/Internationalization/Localizable.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Regex.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Table = std::map<std::string, std::string>;

// The codes are the prefixes of the table file names, so a language added here needs both its text
// table and its error table in the bundle.
const std::vector<std::string> kLanguages = {"en", "es", "fr"};

// Loads one table and reports problems as test failures while still returning what it could read.
// A file that can't be opened leaves the content empty, which fails the JSON object check below.
Table readTable(const std::string& name) {
    std::ifstream file(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/Strings/" + name + ".json", std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    auto parsed = plat::parseJson(content.str());
    Table table;
    if (!parsed || !parsed->asDict()) {
        // A fatal ASSERT can't be used in a function that returns a value, so the failure is
        // recorded and an empty table returned.
        ADD_FAILURE() << name << " is not a JSON object";
        return table;
    }
    for (const auto& [key, value] : *parsed->asDict()) {
        auto text = value.asString();
        EXPECT_TRUE(text && !text->empty()) << name << ": " << key;
        // An empty text has already failed above but keeps its key, so it isn't also reported as
        // missing; a value that isn't a string is left out.
        if (text) table[key] = *text;
    }
    return table;
}

std::set<std::string> keysOf(const Table& table) {
    std::set<std::string> keys;
    for (const auto& [key, text] : table) keys.insert(key);
    return keys;
}

// Collects the "%d" and "%@" conversions with their position numbers. A multiset keeps repeats but
// not order, so "%1$d x %3$@ %2$@" matches a translation that puts "%3$@" first, while "%d" and
// "%1$d" count as different.
std::multiset<std::string> conversions(const std::string& text) {
    static const auto regex = plat::Regex::compile("%([0-9]+\\$)?[@d]");
    auto found = regex->allMatches(text);
    return {found.begin(), found.end()};
}

TEST(StringTables, SameKeysAndConversionsInEveryLanguage) {
    for (const std::string prefix : {"", "error_"}) {
        const Table en = readTable(prefix + "en_Localizable");
        for (const auto& language : kLanguages) {
            const Table other = readTable(prefix + language + "_Localizable");
            // Comparing whole key sets catches extra keys as well as missing ones.
            EXPECT_EQ(keysOf(other), keysOf(en)) << prefix << language;
            for (const auto& [key, text] : en) {
                auto found = other.find(key);
                // The key set check above has already reported this key.
                if (found == other.end()) continue;
                EXPECT_EQ(conversions(found->second), conversions(text)) << language << ": " << key;
            }
        }
    }
}

TEST(StringTables, EveryTextKeyTheLibraryReads) {
    std::vector<std::string> required(vemo::kLangKeys().begin(), vemo::kLangKeys().end());
    // The fixed count makes a change to the key list fail here until this number is updated too.
    EXPECT_EQ(required.size(), 38u);
    for (const auto& field : vemo::supportedFieldNames()) required.push_back("kLangField_" + field + "_Key");
    for (const auto& category : vemo::DNAParserConstant::kSupportedCategoryList)
        required.push_back("kLangValue_" + category + "_Key");
    // Builds 2 x 2 x 3 = 12 installment keys; "1More", "Yes" and "No" give
    // kLangFieldInstallmentNumberOccurrences1MoreYesNoItemLabelKey.
    for (const char* count : {"1", "1More"})
        for (const char* amount : {"Yes", "No"})
            for (const char* flag : {"No", "1", "0"})
                required.push_back(std::string("kLangFieldInstallmentNumberOccurrences") + count + amount + flag +
                                   "ItemLabelKey");
    for (const auto& language : kLanguages) {
        const Table table = readTable(language + "_Localizable");
        for (const auto& key : required) EXPECT_TRUE(table.count(key)) << language << ": " << key;
        // The expiry mask: a month placeholder, one "/", a year placeholder.
        const std::string mask = table.count("kLangExpiryDateMaskKey") ? table.at("kLangExpiryDateMaskKey") : "";
        // For a mask such as "MM/YY" the slash is at 2 and 3 < 5, so both sides have text. A
        // missing mask becomes an empty string and fails the check instead of throwing.
        const auto slash = mask.find('/');
        EXPECT_TRUE(slash != std::string::npos && slash > 0 && slash + 1 < mask.size() &&
                    mask.find('/', slash + 1) == std::string::npos)
            << language << ": " << mask;
    }
}

TEST(StringTables, EveryErrorCode) {
    std::vector<std::string> codes;
    for (const auto& row : vemo::ErrorCodes::all()) codes.emplace_back(row.code);
    EXPECT_EQ(codes.size(), 18u);
    for (const auto& language : kLanguages) {
        const Table table = readTable("error_" + language + "_Localizable");
        for (const auto& code : codes) EXPECT_TRUE(table.count("kError_" + code)) << language << ": " << code;
        // The reverse check is looser: a table may hold codes the library doesn't list, as long as
        // each key starts with "kError_".
        for (const auto& [key, text] : table) EXPECT_EQ(key.rfind("kError_", 0), 0u) << key;
    }
}

TEST(StringTables, EveryTestCardDescription) {
    std::ifstream file(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/TestCardsFile.json", std::ios::binary);
    if (!file) GTEST_SKIP() << "the bundle has no test-card file";
    std::stringstream content;
    content << file.rdbuf();
    auto parsed = plat::parseJson(content.str());
    ASSERT_TRUE(parsed && parsed->find("cards") && parsed->find("cards")->asArray());
    std::set<std::string> details;
    // The file nests two lists of the same name: the outer "cards" holds groups, and each group's
    // own "cards" holds the entries. Groups without a list and entries without a string "detail"
    // are passed over.
    for (const auto& brand : *parsed->find("cards")->asArray()) {
        const plat::Any* cards = brand.find("cards");
        if (!cards || !cards->asArray()) continue;
        for (const auto& card : *cards->asArray()) {
            if (const plat::Any* detail = card.find("detail"); detail && detail->asString())
                details.insert(*detail->asString());
        }
    }
    // Without this, a file with no descriptions would let the loop below pass with nothing
    // checked.
    EXPECT_FALSE(details.empty());
    for (const auto& language : kLanguages) {
        const Table table = readTable(language + "_Localizable");
        for (const auto& key : details) EXPECT_TRUE(table.count(key)) << language << ": " << key;
    }
}

}  // namespace
