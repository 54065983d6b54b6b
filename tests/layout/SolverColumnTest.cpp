// A column of the simplex solver's tableau: the places of the rows a symbol stands in, as a sorted
// vector while few and as a bitset once many, walked lowest first either way.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/layout/SolverColumn.h"

namespace vemo::test {
namespace {

using plat::layout::SolverColumn;
using Place = SolverColumn::Place;

std::vector<Place> walk(const SolverColumn& column) {
    std::vector<Place> places;
    column.forEach([&](Place place) { places.push_back(place); });
    return places;
}

// Inserts and erases, repeats and places beyond the bitset's end included, agree with a set after
// every step: the tableau's pivots visit exactly the rows a column names, lowest first.
TEST(SolverColumnTest, AgreesWithASetThroughItsChangeOfForm) {
    struct Case {
        const char* name;
        size_t places;  // the tableau's places when the column starts
        size_t grows;  // places added to the tableau every 50 steps
        Place range;  // the places used are below this
    };
    const std::vector<Case> cases = {
        {"few places, stays a vector", 1000, 0, 12},
        {"dense in a small tableau", 40, 0, 40},
        {"dense in a tableau that grows past the bitset", 64, 64, 600},
        {"sparse in a large tableau", 100000, 0, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolverColumn column;
        std::set<Place> reference;
        size_t places = c.places;
        uint64_t state = 12345;
        for (int step = 0; step < 3000; ++step) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            if (step % 50 == 49) places += c.grows;
            const Place place = Place((state >> 33) % std::min<size_t>(c.range, places));
            // Inserts win two times in three early on, so that the column fills; then both alike.
            if ((state >> 20) % 3 != 0 || (step > 1500 && (state >> 22) % 2)) {
                column.insert(place, places);
                reference.insert(place);
            } else {
                column.erase(place);
                reference.erase(place);
            }
            ASSERT_EQ(column.size(), reference.size()) << "step " << step;
            ASSERT_EQ(walk(column), std::vector<Place>(reference.begin(), reference.end())) << "step " << step;
        }
        EXPECT_EQ(column.empty(), reference.empty());
    }
}

}  // namespace
}  // namespace vemo::test
