#include "platform/foundation/Permanent.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace {

// Counts its destructions; holds a text long enough to live on the heap.
struct Probe {
    static inline int destroyed = 0;
    std::string text = std::string(64, 'p');
    ~Probe() { ++destroyed; }
};

static_assert(std::is_trivially_destructible_v<plat::Permanent<Probe>>,
              "exit must have nothing to run for a permanent value");

// The exit handler a worker's work stands for: registered before the static is first made, so that
// `exit` runs it after the statics made later are destroyed (ProcessExit.h). Its exit status says
// whether the value was still whole: 0 whole, 3 destroyed or changed.
void readAtExit() { _exit(Probe::destroyed == 0 ? 0 : 3); }

const Probe& permanentProbe() {
    static const plat::Permanent<Probe> probe;
    return *probe;
}

const Probe& plainProbe() {
    static const Probe probe;  // what tools/check_layers.py refuses in library code
    return probe;
}

TEST(Permanent, AValueFirstMadeAfterTheExitHandlerIsStillWholeWhenItRuns) {
    struct Case {
        const char* name;
        const Probe& (*made)();
        int status;
    };
    for (const Case& c : {Case{"permanent", &permanentProbe, 0}, Case{"plain static", &plainProbe, 3}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                std::atexit(readAtExit);
                if (c.made().text != std::string(64, 'p')) _exit(4);
                std::exit(1);  // readAtExit ends the process with its own status
            },
            testing::ExitedWithCode(c.status), "");
    }
}

TEST(Permanent, MakesItsValueFromTheArgumentsAndNeverDestroysIt) {
    struct Counted {
        Counted(int* count, int made) : destroyed(count), value(made) {}
        ~Counted() { ++*destroyed; }
        int* destroyed;
        int value;
    };
    int destroyed = 0;
    {
        plat::Permanent<Counted> held(&destroyed, 7);
        EXPECT_EQ(held->value, 7);
        (*held).value = 8;
        EXPECT_EQ(held.get().value, 8);
    }
    EXPECT_EQ(destroyed, 0);
}

}  // namespace
