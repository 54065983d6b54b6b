// GTK, fontconfig and the toolkit's modules keep memory until the process ends, some of it from
// modules they unload: the leak check of the display program is off, unless VEMO_LEAK_CHECK is set
// (a test that runs one scenario in a process of its own, with the toolkit's allocation sites
// suppressed, so the library's own memory is checked there).
#include <cstdlib>

extern "C" int __lsan_is_turned_off() { return std::getenv("VEMO_LEAK_CHECK") ? 0 : 1; }
