#pragma once
// The catalogue of the 73 card brands the library knows, and the lookups that are the only way the
// rest of the library reads it. The catalogue is fixed: nothing adds, removes or edits an entry at
// run time. A brand name that the catalogue does not hold becomes `kDefaultBrand` through
// `getBrand`, which reports it.
// Thread-safety: every constant is built before first use and immutable afterwards; every lookup
// may be called from any thread (getImageForCard loads images, which screen code does on the main
// thread).

#include "platform/foundation/Object.h"
#include "sdk/Model/BrandEntry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::ui {
class Image;
}

namespace vemo {

struct Brand {
    Brand() = delete;

    // ---- the 73 entries, in id order --------------------------------------------------------------
    static const BrandEntry kDefaultBrand;
    static const BrandEntry kCarteBancaireBrand;
    static const BrandEntry kVisaBrand;
    static const BrandEntry kMastercardBrand;
    static const BrandEntry kAmexBrand;
    static const BrandEntry kBancontactBrand;
    static const BrandEntry kMaestroBrand;
    static const BrandEntry kVisaElectronBrand;
    static const BrandEntry kDinersBrand;
    static const BrandEntry kDiscoverBrand;
    static const BrandEntry kDinersBlancheBrand;
    static const BrandEntry kJcbBrand;
    static const BrandEntry kConforamaBrand;
    static const BrandEntry kApetizBrand;
    static const BrandEntry kAuraBrand;
    static const BrandEntry kCabalDebitBrand;
    static const BrandEntry kCabalBrand;
    static const BrandEntry kChqDejBrand;
    static const BrandEntry kEdenredBrand;
    static const BrandEntry kHiperBrand;
    static const BrandEntry kHiperCardBrand;
    static const BrandEntry kMastercardDebitBrand;
    static const BrandEntry kMcCordobesaBrand;
    static const BrandEntry kNaranjaBrand;
    static const BrandEntry kSodexoBrand;
    static const BrandEntry kVisaDebitBrand;
    static const BrandEntry kEloBrand;
    static const BrandEntry kUnionPayBrand;
    static const BrandEntry kECarteBleueBrand;
    static const BrandEntry kVPayBrand;
    static const BrandEntry kCarnetBrand;
    static const BrandEntry kAmexBansud;
    static const BrandEntry kAmexGalicia;
    static const BrandEntry kAmexHSBC;
    static const BrandEntry kAmexNaranja;
    static const BrandEntry kAmexPatagonia;
    static const BrandEntry kAmexSantander;
    static const BrandEntry kMCBBVA;
    static const BrandEntry kMCCENCOSUD;
    static const BrandEntry kMCCITYBANK;
    static const BrandEntry kMCCOLUMBIA;
    static const BrandEntry kMCCOMAFI;
    static const BrandEntry kMCCORDOBA;
    static const BrandEntry kMCFALABELLA;
    static const BrandEntry kMCGALICIA;
    static const BrandEntry kMCHSBC;
    static const BrandEntry kMCICBC;
    static const BrandEntry kMCITAU;
    static const BrandEntry kMCMACRO;
    static const BrandEntry kMCNACION;
    static const BrandEntry kMCPATAGONIA;
    static const BrandEntry kMCSANTANDER;
    static const BrandEntry kVISABBVA;
    static const BrandEntry kVISACHACO;
    static const BrandEntry kVISACIUDAD;
    static const BrandEntry kVISACOLUMBIA;
    static const BrandEntry kVISACOMAFI;
    static const BrandEntry kVISACORDOBESA;
    static const BrandEntry kVISACORRIENTES;
    static const BrandEntry kVISACREDICOOP;
    static const BrandEntry kVISAFORMOSA;
    static const BrandEntry kVISAGALICIA;
    static const BrandEntry kVISAHIPOTECARIO;
    static const BrandEntry kVISAHSBC;
    static const BrandEntry kVISAICBC;
    static const BrandEntry kVISAINDUSTRIAL;
    static const BrandEntry kVISAITAU;
    static const BrandEntry kVISAMACRO;
    static const BrandEntry kVISANACION;
    static const BrandEntry kVISANEUQUEN;
    static const BrandEntry kVISAPATAGONIA;
    static const BrandEntry kVISAPROVINCIA;
    static const BrandEntry kVISASANTANDER;

    // ---- lookups ---------------------------------------------------------------------------------
    // The display mask of a card number: each "X" is one digit, every other character (a space) is
    // shown as is. `whitespacePosition` holds, for each space, its index in `pattern` plus 2 (where
    // the caret goes past a space that the mask has just inserted).
    struct FormattingPattern {
        static constexpr const char* kDefaultPattern = "XXXX XXXX XXXX XXXXXXXXXXXXXXXXXX";
        static constexpr const char* kAmexPattern = "XXXX XXXXXX XXXXXXXXXXXXXXXXXXXX";

        std::string pattern = kDefaultPattern;
        std::vector<int> whitespacePosition = {6, 11, 16};

        FormattingPattern() = default;
        FormattingPattern(std::string text, std::vector<int> whitespaces = {6, 11, 16})
            : pattern(std::move(text)), whitespacePosition(std::move(whitespaces)) {}
        bool operator==(const FormattingPattern&) const = default;
    };

    // The entry whose brandName equals `brandName` exactly (case counts); otherwise sends the event
    // "Brand not recognized by SDK:<name>" (logger "Brand", level 2) and gives kDefaultBrand.
    static const BrandEntry& getBrand(std::string_view brandName);
    // The same without the event: the catalogue's own entry, or null.
    static const BrandEntry* findBrand(std::string_view brandName);

    // The logo of the brand whose brandName equals `brandName` ignoring case (else DEFAULT's), from
    // the SDK bundle; an empty image when the bundle lacks it. Never reports.
    static plat::Ref<plat::ui::Image> getImageForCard(std::string_view brandName);

    // The image name of the brand whose brandName equals `brandName` ignoring case, else the
    // DEFAULT entry's image name. Never reports.
    static const std::string& getImageNameForCard(std::string_view brandName);

    // The AMEX layout for an entry equal to kAmexBrand in all three fields, the default otherwise.
    static FormattingPattern getFormattingPattern(const BrandEntry& brand);

    // VISA, MASTERCARD or AMEX for a brand of their associated lists; nothing for every other name
    // (the three reference brands themselves included). Exact comparison.
    static std::optional<BrandEntry> getReferenceBrand(std::string_view brandName);

    // The whole catalogue in id order (entry n-1 has id n), and the associated lists by reference
    // brand name ("VISA", "MASTERCARD", "AMEX"); read-only views for tests and tools.
    static const std::vector<BrandEntry>& allBrands();
    static const std::vector<BrandEntry>* associatedBrands(std::string_view referenceBrandName);

private:
    static void reportUnknownBrand(std::string_view brandName);
};

}  // namespace vemo
