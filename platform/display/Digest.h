#pragma once
// Folds values into one 64-bit number (FNV-1a) for the display's change checks: the redraw
// signature and what a text's measured size depends on. Not for security. Any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/Color.h"

namespace plat::display {

struct Digest {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, size_t size) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
    void text(const std::string& t) {
        value(t.size());
        bytes(t.data(), t.size());
    }
    void text(const std::optional<std::string>& t) {
        value(t.has_value());
        if (t) text(*t);
    }
    void color(const std::optional<ui::Color>& c) {
        value(c.has_value());
        if (c) value(*c);
    }
};

}  // namespace plat::display
