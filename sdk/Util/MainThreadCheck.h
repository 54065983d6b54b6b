#pragma once
// The library's screens run on the main thread only, and check it as the platform's own UI calls
// do (platform/ui/MainThread.h): every entry point the app, a generator or the platform calls on a
// screen — a view controller's operations and view lifecycle, a renderer's construction, view and
// text-field delegate calls — starts with VEMO_MAIN_THREAD(). In a debug build a call from another
// thread hands the function's name to the platform's violation handler (plat::requireMainThread:
// by default it prints the name and aborts); release builds and code run before a main loop is
// attached check nothing.

#include "platform/dispatch/MainQueue.h"

#ifdef NDEBUG
#define VEMO_MAIN_THREAD() ((void)0)
#else
#define VEMO_MAIN_THREAD() ::plat::requireMainThread(__PRETTY_FUNCTION__)
#endif
