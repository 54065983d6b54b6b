/*
 * Holds the fixed table of card brands and answers every lookup on it: entry by name, image,
 * number formatting, and the link between a reference brand and its associated brands. The
 * constants are copied into one list ordered by id, and the associated lists of VISA, MASTERCARD
 * and AMEX are cut from it as id ranges. Ids, list order and the grouping of the bank brands
 * therefore depend on each other and must be changed together. The lists are built on first use
 * and only read afterwards. Lookups by name are case-sensitive, except the one for images, and
 * only getBrand reports an unknown name.
 */
#include "sdk/Model/Brand.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Permanent.h"
#include "platform/ui/Image.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/ErrorTracker.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vemo {

// Defined first: three entries below read it while they are built.
const std::string defaultBrandImgName = "ImgDefaultCard";

// Each entry holds an id, the brand name that lookups compare, and an image name. Ids start at 1
// and rise without gaps, because range() turns an id into a list position by subtracting 1. This
// entry is also the fallback for names that are not in the table.
const BrandEntry Brand::kDefaultBrand{1, "DEFAULT", defaultBrandImgName};
const BrandEntry Brand::kCarteBancaireBrand{2, "CB", "ImgCBCard"};
const BrandEntry Brand::kVisaBrand{3, "VISA", "ImgVisaCard"};
const BrandEntry Brand::kMastercardBrand{4, "MASTERCARD", "ImgMastercardCard"};
const BrandEntry Brand::kAmexBrand{5, "AMEX", "ImgAmexCard"};
const BrandEntry Brand::kBancontactBrand{6, "BANCONTACT", "ImgBanContactCard"};
const BrandEntry Brand::kMaestroBrand{7, "MAESTRO", "ImgMaestroCard"};
const BrandEntry Brand::kVisaElectronBrand{8, "VISA_ELECTRON", "ImgVisaElectronCard"};
const BrandEntry Brand::kDinersBrand{9, "DINERS", "ImgDinersCard"};
const BrandEntry Brand::kDiscoverBrand{10, "DISCOVER", "ImgDiscoverCard"};
const BrandEntry Brand::kDinersBlancheBrand{11, "DINERS_BLANCHE", defaultBrandImgName};
const BrandEntry Brand::kJcbBrand{12, "JCB", "ImgJCBCard"};
const BrandEntry Brand::kConforamaBrand{13, "CONFORMA", defaultBrandImgName};
const BrandEntry Brand::kApetizBrand{14, "APETIZ", "ImgApetizCard"};
const BrandEntry Brand::kAuraBrand{15, "AURA", "ImgAuraCard"};
const BrandEntry Brand::kCabalDebitBrand{16, "CABAL_DEBIT", "ImgCabalDebitCard"};
const BrandEntry Brand::kCabalBrand{17, "CABAL", "ImgCabalCard"};
const BrandEntry Brand::kChqDejBrand{18, "CHQ_DEJ", "ImgChqDejCard"};
const BrandEntry Brand::kEdenredBrand{19, "EDENRED", "ImgEdenredCard"};
const BrandEntry Brand::kHiperBrand{20, "HIPER", "ImgHiperCard"};
const BrandEntry Brand::kHiperCardBrand{21, "HIPERCARD", "ImgHipercardCard"};
const BrandEntry Brand::kMastercardDebitBrand{22, "MASTERCARD_DEBIT", "ImgMastercardDebitCard"};
const BrandEntry Brand::kMcCordobesaBrand{23, "MC_CORDOBESA", "ImgMcCordobesaCard"};
const BrandEntry Brand::kNaranjaBrand{24, "NARANJA", "ImgNaranjaCard"};
const BrandEntry Brand::kSodexoBrand{25, "SODEXO", "ImgSodexoCard"};
const BrandEntry Brand::kVisaDebitBrand{26, "VISA_DEBIT", "ImgVisaDebitCard"};
const BrandEntry Brand::kEloBrand{27, "ELO", "ImgEloCard"};
const BrandEntry Brand::kUnionPayBrand{28, "UNIONPAY", "ImgUnionPayCard"};
const BrandEntry Brand::kECarteBleueBrand{29, "E-CARTEBLEUE", "ImgE-CarteBleueCard"};
const BrandEntry Brand::kVPayBrand{30, "VPAY", "ImgVPayCard"};
const BrandEntry Brand::kCarnetBrand{31, "CARNET", "ImgCarnetCard"};
// Ids 32 to 37 form the AMEX bank block, which associatedAmexBrands() takes by its first and last
// id. An entry inserted between them joins the group without further code; one placed outside the
// block does not. The entries share the AMEX image.
const BrandEntry Brand::kAmexBansud{32, "AMEX_BANSUD", "ImgAmexCard"};
const BrandEntry Brand::kAmexGalicia{33, "AMEX_GALICIA", "ImgAmexCard"};
const BrandEntry Brand::kAmexHSBC{34, "AMEX_HSBC", "ImgAmexCard"};
const BrandEntry Brand::kAmexNaranja{35, "AMEX_NARANJA", "ImgAmexCard"};
const BrandEntry Brand::kAmexPatagonia{36, "AMEX_PATAGONIA", "ImgAmexCard"};
const BrandEntry Brand::kAmexSantander{37, "AMEX_SANTANDER", "ImgAmexCard"};
// Ids 38 to 52 form the MASTERCARD bank block, cut out by associatedMastercardBrands(). A new bank
// added after the last one also needs the upper bound in that function moved.
const BrandEntry Brand::kMCBBVA{38, "MC_BBVA", "ImgMastercardCard"};
const BrandEntry Brand::kMCCENCOSUD{39, "MC_CENCOSUD", "ImgMastercardCard"};
const BrandEntry Brand::kMCCITYBANK{40, "MC_CITYBANK", "ImgMastercardCard"};
const BrandEntry Brand::kMCCOLUMBIA{41, "MC_COLUMBIA", "ImgMastercardCard"};
const BrandEntry Brand::kMCCOMAFI{42, "MC_COMAFI", "ImgMastercardCard"};
const BrandEntry Brand::kMCCORDOBA{43, "MC_CORDOBA", "ImgMastercardCard"};
const BrandEntry Brand::kMCFALABELLA{44, "MC_FALABELLA", "ImgMastercardCard"};
const BrandEntry Brand::kMCGALICIA{45, "MC_GALICIA", "ImgMastercardCard"};
const BrandEntry Brand::kMCHSBC{46, "MC_HSBC", "ImgMastercardCard"};
const BrandEntry Brand::kMCICBC{47, "MC_ICBC", "ImgMastercardCard"};
const BrandEntry Brand::kMCITAU{48, "MC_ITAU", "ImgMastercardCard"};
const BrandEntry Brand::kMCMACRO{49, "MC_MACRO", "ImgMastercardCard"};
const BrandEntry Brand::kMCNACION{50, "MC_NACION", "ImgMastercardCard"};
const BrandEntry Brand::kMCPATAGONIA{51, "MC_PATAGONIA", "ImgMastercardCard"};
const BrandEntry Brand::kMCSANTANDER{52, "MC_SANTANDER", "ImgMastercardCard"};
// Ids 53 to 73 form the VISA bank block, cut out by associatedVisaBrands() from its first and last
// entry. Since this block ends the table, a brand appended after it stays out of the group unless
// that bound is changed.
const BrandEntry Brand::kVISABBVA{53, "VISA_BBVA", "ImgVisaCard"};
const BrandEntry Brand::kVISACHACO{54, "VISA_CHACO", "ImgVisaCard"};
const BrandEntry Brand::kVISACIUDAD{55, "VISA_CIUDAD", "ImgVisaCard"};
const BrandEntry Brand::kVISACOLUMBIA{56, "VISA_COLUMBIA", "ImgVisaCard"};
const BrandEntry Brand::kVISACOMAFI{57, "VISA_COMAFI", "ImgVisaCard"};
const BrandEntry Brand::kVISACORDOBESA{58, "VISA_CORDOBESA", "ImgVisaCard"};
const BrandEntry Brand::kVISACORRIENTES{59, "VISA_CORRIENTES", "ImgVisaCard"};
const BrandEntry Brand::kVISACREDICOOP{60, "VISA_CREDICOOP", "ImgVisaCard"};
const BrandEntry Brand::kVISAFORMOSA{61, "VISA_FORMOSA", "ImgVisaCard"};
const BrandEntry Brand::kVISAGALICIA{62, "VISA_GALICIA", "ImgVisaCard"};
const BrandEntry Brand::kVISAHIPOTECARIO{63, "VISA_HIPOTECARIO", "ImgVisaCard"};
const BrandEntry Brand::kVISAHSBC{64, "VISA_HSBC", "ImgVisaCard"};
const BrandEntry Brand::kVISAICBC{65, "VISA_ICBC", "ImgVisaCard"};
const BrandEntry Brand::kVISAINDUSTRIAL{66, "VISA_INDUSTRIAL", "ImgVisaCard"};
const BrandEntry Brand::kVISAITAU{67, "VISA_ITAU", "ImgVisaCard"};
const BrandEntry Brand::kVISAMACRO{68, "VISA_MACRO", "ImgVisaCard"};
const BrandEntry Brand::kVISANACION{69, "VISA_NACION", "ImgVisaCard"};
const BrandEntry Brand::kVISANEUQUEN{70, "VISA_NEUQUEN", "ImgVisaCard"};
const BrandEntry Brand::kVISAPATAGONIA{71, "VISA_PATAGONIA", "ImgVisaCard"};
const BrandEntry Brand::kVISAPROVINCIA{72, "VISA_PROVINCIA", "ImgVisaCard"};
const BrandEntry Brand::kVISASANTANDER{73, "VISA_SANTANDER", "ImgVisaCard"};

namespace {

// The one list behind all lookups, built on the first call from copies of the constants, which
// must be initialized by then. The entry with id n must stand at index n - 1: VISA has id 3 and
// index 2. A constant that is declared but not listed here is unknown to every search, and one
// listed out of order shifts the ranges taken by range(). Pointers and references handed out by
// the lookups point into this list, so it must not be modified after it is built.
const std::vector<BrandEntry>& brandList() {
    static const plat::Permanent<std::vector<BrandEntry>> list(std::vector<BrandEntry>{Brand::kDefaultBrand,
                                                                                       Brand::kCarteBancaireBrand,
                                                                                       Brand::kVisaBrand,
                                                                                       Brand::kMastercardBrand,
                                                                                       Brand::kAmexBrand,
                                                                                       Brand::kBancontactBrand,
                                                                                       Brand::kMaestroBrand,
                                                                                       Brand::kVisaElectronBrand,
                                                                                       Brand::kDinersBrand,
                                                                                       Brand::kDiscoverBrand,
                                                                                       Brand::kDinersBlancheBrand,
                                                                                       Brand::kJcbBrand,
                                                                                       Brand::kConforamaBrand,
                                                                                       Brand::kApetizBrand,
                                                                                       Brand::kAuraBrand,
                                                                                       Brand::kCabalDebitBrand,
                                                                                       Brand::kCabalBrand,
                                                                                       Brand::kChqDejBrand,
                                                                                       Brand::kEdenredBrand,
                                                                                       Brand::kHiperBrand,
                                                                                       Brand::kHiperCardBrand,
                                                                                       Brand::kMastercardDebitBrand,
                                                                                       Brand::kMcCordobesaBrand,
                                                                                       Brand::kNaranjaBrand,
                                                                                       Brand::kSodexoBrand,
                                                                                       Brand::kVisaDebitBrand,
                                                                                       Brand::kEloBrand,
                                                                                       Brand::kUnionPayBrand,
                                                                                       Brand::kECarteBleueBrand,
                                                                                       Brand::kVPayBrand,
                                                                                       Brand::kCarnetBrand,
                                                                                       Brand::kAmexBansud,
                                                                                       Brand::kAmexGalicia,
                                                                                       Brand::kAmexHSBC,
                                                                                       Brand::kAmexNaranja,
                                                                                       Brand::kAmexPatagonia,
                                                                                       Brand::kAmexSantander,
                                                                                       Brand::kMCBBVA,
                                                                                       Brand::kMCCENCOSUD,
                                                                                       Brand::kMCCITYBANK,
                                                                                       Brand::kMCCOLUMBIA,
                                                                                       Brand::kMCCOMAFI,
                                                                                       Brand::kMCCORDOBA,
                                                                                       Brand::kMCFALABELLA,
                                                                                       Brand::kMCGALICIA,
                                                                                       Brand::kMCHSBC,
                                                                                       Brand::kMCICBC,
                                                                                       Brand::kMCITAU,
                                                                                       Brand::kMCMACRO,
                                                                                       Brand::kMCNACION,
                                                                                       Brand::kMCPATAGONIA,
                                                                                       Brand::kMCSANTANDER,
                                                                                       Brand::kVISABBVA,
                                                                                       Brand::kVISACHACO,
                                                                                       Brand::kVISACIUDAD,
                                                                                       Brand::kVISACOLUMBIA,
                                                                                       Brand::kVISACOMAFI,
                                                                                       Brand::kVISACORDOBESA,
                                                                                       Brand::kVISACORRIENTES,
                                                                                       Brand::kVISACREDICOOP,
                                                                                       Brand::kVISAFORMOSA,
                                                                                       Brand::kVISAGALICIA,
                                                                                       Brand::kVISAHIPOTECARIO,
                                                                                       Brand::kVISAHSBC,
                                                                                       Brand::kVISAICBC,
                                                                                       Brand::kVISAINDUSTRIAL,
                                                                                       Brand::kVISAITAU,
                                                                                       Brand::kVISAMACRO,
                                                                                       Brand::kVISANACION,
                                                                                       Brand::kVISANEUQUEN,
                                                                                       Brand::kVISAPATAGONIA,
                                                                                       Brand::kVISAPROVINCIA,
                                                                                       Brand::kVISASANTANDER});
    return *list;
}

// Copies the entries from firstId to lastId, both included. The ids are not checked, so callers
// must keep 1 <= firstId <= lastId <= the size of the list; the callers here pass ids of table
// constants.
std::vector<BrandEntry> range(std::int64_t firstId, std::int64_t lastId) {
    const auto& all = brandList();
    // The end iterator is exclusive, so lastId needs no subtraction. For 32 and 37 the copy runs
    // from index 31 up to but not including index 37, which gives the six entries with ids 32 to
    // 37.
    return {all.begin() + (firstId - 1), all.begin() + lastId};
}

// Joins three brands that lie scattered in the table (ids 8, 26 and 30) with the block of 21
// banks, 24 entries in all. The three must be named one by one because no id range covers them
// without taking in other brands. VISA itself is not in the list.
const std::vector<BrandEntry>& associatedVisaBrands() {
    static const plat::Permanent<std::vector<BrandEntry>> list([] {
        std::vector<BrandEntry> l = {Brand::kVisaElectronBrand, Brand::kVisaDebitBrand, Brand::kVPayBrand};
        auto banks = range(Brand::kVISABBVA.id, Brand::kVISASANTANDER.id);
        l.insert(l.end(), banks.begin(), banks.end());
        return l;
    }());
    return *list;
}

// Built like the VISA list: two brands named singly (ids 7 and 22), then the 15 banks with ids 38
// to 52, so 17 entries without MASTERCARD itself.
const std::vector<BrandEntry>& associatedMastercardBrands() {
    static const plat::Permanent<std::vector<BrandEntry>> list([] {
        std::vector<BrandEntry> l = {Brand::kMaestroBrand, Brand::kMastercardDebitBrand};
        auto banks = range(Brand::kMCBBVA.id, Brand::kMCSANTANDER.id);
        l.insert(l.end(), banks.begin(), banks.end());
        return l;
    }());
    return *list;
}

// The whole group is one contiguous block, so the range alone is enough; AMEX itself (id 5) lies
// outside it.
const std::vector<BrandEntry>& associatedAmexBrands() {
    static const plat::Permanent<std::vector<BrandEntry>> list(range(Brand::kAmexBansud.id, Brand::kAmexSantander.id));
    return *list;
}

using AssociatedBrands = std::vector<std::pair<std::string, const std::vector<BrandEntry>*>>;

// Maps the name of a reference brand to its associated list, as a short vector that is searched
// from front to back. It stores pointers, not copies, which stay valid because the lists they
// point to are function-local statics that are never rebuilt. A new reference brand needs a row
// here before getReferenceBrand and associatedBrands can see it.
const AssociatedBrands& associatedBrandsDict() {
    static const plat::Permanent<AssociatedBrands> dict(AssociatedBrands{
        {Brand::kVisaBrand.brandName, &associatedVisaBrands()},
        {Brand::kMastercardBrand.brandName, &associatedMastercardBrands()},
        {Brand::kAmexBrand.brandName, &associatedAmexBrands()},
    });
    return *dict;
}

// Compares byte by byte after lowering each side. The sizes are compared first because std::equal
// takes no end for the second range and would read past a shorter b.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char is required: std::tolower has undefined behaviour for
               // negative values other than EOF, which a plain char above 127 can produce.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Sends the name exactly as the caller gave it, at level 2. The view is turned into a std::string
// because it cannot be appended to a string with + directly.
void Brand::reportUnknownBrand(std::string_view brandName) {
    ErrorTracker::send("Brand", "Brand not recognized by SDK:" + std::string(brandName), 2);
}

// Exact, case-sensitive search that stays silent when nothing matches: "VISA" gives the entry,
// while "visa" or an empty name gives null. The pointer refers to the shared list, so the caller
// must not delete it.
const BrandEntry* Brand::findBrand(std::string_view brandName) {
    for (const auto& entry : brandList()) {
        if (entry.brandName == brandName) return &entry;
    }
    return nullptr;
}

// Never fails: a name that findBrand does not know is reported and answered with the default
// brand. The name "DEFAULT" is in the table, so asking for it sends no event. That call returns
// the copy in the list, while the fallback returns the constant itself, so results should be
// compared by value and not by address.
const BrandEntry& Brand::getBrand(std::string_view brandName) {
    if (const auto* entry = findBrand(brandName)) return *entry;
    reportUnknownBrand(brandName);
    return kDefaultBrand;
}

// Unlike getBrand, this ignores case and sends no event: "visa" gives "ImgVisaCard", and an
// unknown name gives the default image name. The reference returned refers to a table entry, not
// to a temporary.
const std::string& Brand::getImageNameForCard(std::string_view brandName) {
    for (const auto& entry : brandList()) {
        if (equalsIgnoringCase(entry.brandName, brandName)) return entry.imageName;
    }
    return kDefaultBrand.imageName;
}

// Goes through two fallbacks: an unknown brand is first given the default image name, and if the
// bundle has no image under the chosen name, the empty image is returned.
plat::Ref<plat::ui::Image> Brand::getImageForCard(std::string_view brandName) {
    if (auto image = plat::ui::Image::named(getImageNameForCard(brandName), *BundleUtil::getBundle())) return image;
    return plat::ui::Image::empty();
}

// Starts from the defaults of FormattingPattern and replaces them only for the AMEX entry. The
// associated lists are not consulted here, so a bank brand is not mapped to its reference brand
// first. Both members are set together, so a new special case should set both as well.
Brand::FormattingPattern Brand::getFormattingPattern(const BrandEntry& brand) {
    FormattingPattern result;
    if (brand == kAmexBrand) {
        result.whitespacePosition = {6, 13};
        result.pattern = FormattingPattern::kAmexPattern;
    }
    return result;
}

// Finds the brand whose associated list contains the given name, trying VISA, then MASTERCARD,
// then AMEX. "MAESTRO" is not in the VISA list, is found in the second one, and gives the
// MASTERCARD entry. A name in none of the lists, such as "CB", gives no value and no event.
std::optional<BrandEntry> Brand::getReferenceBrand(std::string_view brandName) {
    for (const auto& [key, list] : associatedBrandsDict()) {
        // A reference brand has no reference of its own, so the search can stop: "VISA" gives no
        // value, not VISA.
        if (key == brandName) return std::nullopt;
        for (const auto& entry : *list) {
            // The key was taken from a table entry, so getBrand finds it and neither reports nor
            // falls back. The result is a copy.
            if (entry.brandName == brandName) return getBrand(key);
        }
    }
    return std::nullopt;
}

// The shared list itself in id order, with the default brand first; a caller that wants only real
// brands has to skip that entry.
const std::vector<BrandEntry>& Brand::allBrands() { return brandList(); }

// The opposite direction of getReferenceBrand. Only the exact names "VISA", "MASTERCARD" and
// "AMEX" give a list; any other name gives null, including an associated one such as "VISA_DEBIT",
// so callers must check before dereferencing. The list does not contain the reference brand
// itself.
const std::vector<BrandEntry>* Brand::associatedBrands(std::string_view referenceBrandName) {
    for (const auto& [key, list] : associatedBrandsDict()) {
        if (key == referenceBrandName) return list;
    }
    return nullptr;
}

}  // namespace vemo
