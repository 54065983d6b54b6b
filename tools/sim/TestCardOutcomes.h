#pragma once
// How the simulator answers the test cards the library ships (the SDK bundle's test-card file, the
// list the form's test-card screen shows): per outcome of that list, whether a 3-D Secure challenge
// comes first and whether the payment is then paid or refused. One table, read by the simulator's
// answers and by vemo-sim's help.
// Pure functions over constant data; any thread.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vemo::sim {

struct TestCardOutcome {
    std::string_view status;  // the outcome as the test-card file writes it
    bool challenge = false;  // a 3-D Secure challenge comes first
    bool paid = false;  // then paid; otherwise refused with TestCardOutcomes::kRefusalCode
    std::string_view told;  // what vemo-sim's help says of it
};

// One card of a test-card file.
struct ListedTestCard {
    std::string pan;
    std::string brand;  // the brand object it is listed under
    std::string status;
};

class TestCardOutcomes {
public:
    TestCardOutcomes() = delete;

    // The code of a refused test card.
    static constexpr std::string_view kRefusalCode = "ACQ_001";

    // The outcomes of the test-card file, in its order: accepted, refused, and both after a challenge.
    static std::span<const TestCardOutcome> all();
    // The outcome of `status`; one the table does not list is refused without a challenge, as the
    // library's test-card list reads it.
    static const TestCardOutcome& of(std::string_view status);

    // The cards of a test-card file ({"cards": [{"brand", "cards": [{"pan", "status"}, …]}, …]}), in
    // file order; cards without a text "pan" and "status" are left out. Throws std::runtime_error
    // for a text that is no such file.
    static std::vector<ListedTestCard> read(std::string_view testCardsJson);
    // Where the test-card file the library ships is (the SDK bundle of the source tree).
    static std::string shippedPath();
    // That file's text; throws std::runtime_error when it cannot be read.
    static std::string shippedFile();
};

}  // namespace vemo::sim
