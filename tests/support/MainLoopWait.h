#pragma once
// Waiting on the main thread for work the library finishes elsewhere (server answers on the
// networking threads, a real web engine): runs the main loop's queued blocks and due callbacks
// until `done` holds, sleeping a millisecond whenever nothing was ready, then drains once more.
// Returns false once `seconds` of real time have passed. The clock the library reads is not
// moved (a virtual clock stays where it is). Main thread only.

#include <functional>

namespace vemo::test {

bool drainUntil(const std::function<bool()>& done, double seconds = 30);

}  // namespace vemo::test
