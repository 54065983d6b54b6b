#pragma once
// Which text field of the payment form takes the focus. The form's text fields are its "stops": the
// card number's first, then those of the renderers placed below it, in the order of the render
// list; each carries its renderer's tag (the card number 300, the fields below counting up in the
// description's order, a field without a text field still using up its number).
//  - `withTag`: the first stop carrying `tag` (the generator asks for the field after the one
//    whose editing ended by its tag plus one);
//  - `firstEnabled`: from the stop tagged `firstTag`, the first enabled stop among the stops whose
//    tags follow on without a gap (300, 301, 302, …); none when a tag is missing before one is
//    found (the saved-card form: its number is read-only, the security code takes the focus);
//  - `firstInvalid`: the first stop whose value does not pass its checks (the form asks it of the
//    stops below the card number).
// Stateless; any thread.

#include <cstddef>
#include <optional>
#include <vector>

namespace vemo {

struct FormFocusOrder {
    struct Stop {
        int tag = 0;
        bool enabled = true;
        bool valid = true;
    };

    static std::optional<size_t> withTag(const std::vector<Stop>& stops, int tag);
    static std::optional<size_t> firstEnabled(const std::vector<Stop>& stops, int firstTag);
    static std::optional<size_t> firstInvalid(const std::vector<Stop>& stops);
};

}  // namespace vemo
