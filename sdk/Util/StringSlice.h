#pragma once
// Cutting a piece out of a text between two markers, verbatim. Used where a piece must be taken as
// written instead of parsed: the exact client-answer text of a payment-server answer, the field
// name in the detail message of a bad-parameter error.
// Stateless; any thread.

#include <optional>
#include <string>
#include <string_view>

namespace vemo {

// The text between the first occurrence of `fromString` and the first occurrence of `toString`
// that starts at or after the end of it. Searches are forward, case-sensitive, with canonically
// equivalent sequences counting as equal. Absent when either marker is empty or not found; the
// empty text when the end marker follows the start marker at once.
std::optional<std::string> slice(std::string_view subject, std::string_view fromString, std::string_view toString);

}  // namespace vemo
