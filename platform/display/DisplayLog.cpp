/*
 * Passes the message as a "%s" argument, so percent signs in it print literally.
 */
#include "platform/display/DisplayLog.h"

#include <glib.h>

namespace plat::display {

void logCritical(const std::string& message) {
    g_log_structured(kDisplayLogDomain, G_LOG_LEVEL_CRITICAL, "MESSAGE", "%s", message.c_str());
}

}  // namespace plat::display
