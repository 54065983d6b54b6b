#pragma once
// Resets every class-wide state of the screen stand-in: windows (and their view trees), first
// responder, presentation records, appearance proxies, animations, screen and device settings,
// installed fonts, keyboard state, the text-field action hook and nib errors (registrations stay).
// Pairs with plat::resetAllStaticsForTests(). Main thread, between tests.

#include "platform/foundation/Export.h"

namespace plat::ui {

PLAT_EXPORT void resetUiForTests();

}  // namespace plat::ui
