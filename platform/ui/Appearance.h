#pragma once
// Class-wide appearance proxies. `appearance<V>().set("rowHeight", &V::setRowHeight, 45.0)`
// records a setter call for every V (and subclass); when such a view enters a window the recorded
// calls are replayed through the instance's own setters (so its observers run), in recording
// order per class, last value wins per property, skipping the properties the instance set
// explicitly. Setters that may be replayed call `View::notePropertySet(name)`.
// The recorded calls are process-wide state: the tests' process reset clears every proxy.
// Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/foundation/Permanent.h"
#include "platform/ui/View.h"

namespace plat::ui {

class PLAT_EXPORT AppearanceRegistry {
public:
    class Proxy {
    public:
        virtual ~Proxy() = default;
        virtual void apply(View& view) = 0;
        // Forgets every recorded call.
        virtual void reset() = 0;
    };
    static void add(Proxy* proxy);
    // Replays every proxy whose class the view belongs to (called on entering a window).
    static void replay(View& view);
    // Runs `call` (one recorded setter) unless the view set `property` explicitly.
    static void applyOne(View& view, const std::string& property, const std::function<void()>& call);
};

template <class V> class Appearance : public AppearanceRegistry::Proxy {
public:
    static Appearance& shared() {
        static plat::Permanent<Appearance> instance;  // lives for the whole process, like the platform's proxy
        [[maybe_unused]] static const bool added = (AppearanceRegistry::add(&*instance), true);
        return *instance;
    }

    // Records `setter(value)` under `property` (a later call for the same property replaces it).
    template <class Arg, class T> void set(const std::string& property, void (V::*setter)(Arg), T value) {
        record(property, [setter, value](V& v) { (v.*setter)(value); });
    }
    void record(const std::string& property, std::function<void(V&)> apply) {
        for (auto& entry : entries_)
            if (entry.first == property) {
                entry.second = std::move(apply);
                return;
            }
        entries_.emplace_back(property, std::move(apply));
    }
    bool has(const std::string& property) const {
        for (auto& entry : entries_)
            if (entry.first == property) return true;
        return false;
    }
    void apply(View& view) override {
        auto* v = dynamic_cast<V*>(&view);
        if (!v) return;
        auto entries = entries_;  // a setter may record again
        for (auto& entry : entries) {
            auto& call = entry.second;
            AppearanceRegistry::applyOne(view, entry.first, [&] { call(*v); });
        }
    }
    void reset() override { entries_.clear(); }

private:
    friend class plat::Permanent<Appearance>;
    Appearance() = default;
    std::vector<std::pair<std::string, std::function<void(V&)>>> entries_;
};

template <class V> Appearance<V>& appearance() { return Appearance<V>::shared(); }

}  // namespace plat::ui
