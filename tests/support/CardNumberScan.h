#pragma once
// Whether a text holds a card number: what the tests look for in logs, error events and a host's
// output, where only masked numbers may appear.

#include <string>

namespace vemo::test {

// Whether `text` holds a card number: a run of 12 to 19 digits, single spaces, dots, slashes or
// dashes between them allowed.
bool holdsCardNumber(const std::string& text);

}  // namespace vemo::test
