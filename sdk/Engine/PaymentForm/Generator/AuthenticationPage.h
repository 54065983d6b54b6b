#pragma once
// The 3-D Secure page: the SDK bundle's "3ds.html", a template whose one "%@" receives the
// server's authentication answer as compact JSON, and in which "%%" stands for a literal percent
// sign. The JSON is written HTML-safe: "<", ">", "&", U+2028 and U+2029 become \uXXXX escapes, so no
// answer text can close the page's script element or break its string literals. Every other
// character of the template is copied as it stands (a second "%@" or any other "%x" included).
// The page runs unseen unless the answer's "value"."target" holds "visible" true with numeric
// "width" and "height" (`visibleSize`).
// Stateless; any thread (`readTemplate` reads the bundle through the platform's file system).

#include "platform/foundation/Any.h"

#include <optional>
#include <string>
#include <string_view>

namespace vemo {

class AuthenticationPage {
public:
    static constexpr std::string_view kAuthenticationFileName = "3ds";
    static constexpr std::string_view kAutheticationFileExtension = "html";

    struct ViewSize {
        double width = 0;
        double height = 0;
    };

    // The answer as compact, HTML-safe JSON; none when it cannot be written.
    static std::optional<std::string> answerJson(const plat::Dict& answer);
    // The template with its first "%@" replaced by `json` and each "%%" by "%".
    static std::string fill(std::string_view pageTemplate, std::string_view json);
    // The page template of the SDK bundle as UTF-8 text; none when it is missing or unreadable.
    static std::optional<std::string> readTemplate();
    // The filled page, or none when the answer cannot be written or the page cannot be read.
    static std::optional<std::string> make(const plat::Dict& answer);
    // The requested view size when the page must be shown.
    static std::optional<ViewSize> visibleSize(const plat::Dict& answer);
};

}  // namespace vemo
