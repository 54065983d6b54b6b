#pragma once
// Positions and ranges of editable text, in UTF-16 code units (what the delegate's
// shouldChangeCharacters receives and what the caret API speaks). Values; any thread.

#include <cstddef>
#include <optional>

#include "platform/foundation/Export.h"

namespace plat::ui {

struct PLAT_EXPORT Utf16Range {
    size_t location = 0;
    size_t length = 0;
    bool operator==(const Utf16Range&) const = default;
};

struct PLAT_EXPORT TextPosition {
    size_t offset = 0;
    bool operator==(const TextPosition&) const = default;
};

struct PLAT_EXPORT TextRange {
    TextPosition start;
    TextPosition end;
    bool isEmpty() const { return start.offset == end.offset; }
    bool operator==(const TextRange&) const = default;
};

enum class KeyboardType {
    default_ = 0,
    asciiCapable = 1,
    numbersAndPunctuation = 2,
    numberPad = 4,
    phonePad = 5,
    emailAddress = 7,
    decimalPad = 8
};
enum class TextBorderStyle { none = 0, line, bezel, roundedRect };
enum class AutocorrectionType { default_ = 0, no, yes };
enum class SpellCheckingType { default_ = 0, no, yes };
enum class EditAction { cut, copy, paste, select, selectAll, delete_, replace, share, lookUp };

}  // namespace plat::ui
