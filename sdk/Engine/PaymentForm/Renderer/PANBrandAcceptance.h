#pragma once
// Whether the card-number field takes a number of a given brand, as pure functions the field
// applies when a number is complete (and the brand list its detection is filtered by).
//  - the card names: the brandName of every card definition of the payment description, "DEFAULT"
//    included; the category: the brands of the payment-method category chosen before the form
//    (absent when none was chosen);
//  - a category restricts when it lists at least one brand and not "DEFAULT" (a category that
//    lists the any-brand card restricts nothing, and an empty one stands for the description's
//    cards, as the logos do);
//  - verdict: a brand a restricting category does not list is `refused` (the field shows the
//    merchant's refusal and neither binds nor reports the brand: no fields are built for it and
//    it cannot be paid); a number no brand recognises ("DEFAULT") is never refused by a category,
//    since the description's any-brand card stands for it. Otherwise a brand among the card names
//    is `accepted`, and one outside them is `unlisted` (the merchant's refusal shows under the
//    number; the brand stays bound and reported, as the merchant check always did);
//  - detection names: the card names a restricting category lists, in the description's order,
//    with "DEFAULT" kept where it stands (so a co-badged number takes the brand the category
//    holds); the card names as given when the category does not restrict or lists none of them.
// Names compare exactly, letter case included.
// Thread-safety: pure; any thread.

#include <optional>
#include <string>
#include <vector>

namespace vemo {

struct PANBrandAcceptance {
    PANBrandAcceptance() = delete;

    using NameList = std::vector<std::string>;
    enum class Verdict { accepted, unlisted, refused };

    static bool restricts(const std::optional<NameList>& category);
    static Verdict verdict(const std::string& brandName, const NameList& cardNames,
                           const std::optional<NameList>& category);
    static NameList detectionNames(const NameList& cardNames, const std::optional<NameList>& category);
};

}  // namespace vemo
