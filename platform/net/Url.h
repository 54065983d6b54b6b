#pragma once
// Url moved to the foundation (bundles hand out file URLs); include "platform/foundation/Url.h".
// This forwarding header goes once no code includes it.

#include "platform/foundation/Url.h"
