#pragma once
// The shared-view tests use the common screen fixture.

#include "tests/support/ScreenFixture.h"

namespace vemo::viewstest {

using ViewsTest = vemo::test::ScreenFixture;

}  // namespace vemo::viewstest
