#pragma once
// Typed nib wiring. A typed builder is handed its nib's owner as the owner's own class: it assigns
// the owner's outlets (typed members) and binds controls to the owner's member functions, so a
// misspelt outlet or action does not compile, where a name looked up at load time failed at run
// time. The nib keeps its registered name; an action keeps its name, which `Control::actions`
// lists (what tests and the accessibility tree see).
//
// `typedNibBuilder` adapts a typed builder to the registry: the owner passed to `Nib::instantiate`
// is checked once against the builder's type; a nib loaded without owner or with another kind of
// owner builds nothing and reports it (a packaging fault, asserted in debug builds).
// `bindAction` holds the target weakly: the control calls the member function while the target
// lives, with the control itself (typed), the sender, or nothing, as the function takes. Main
// thread only.

#include <cassert>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/Control.h"
#include "platform/ui/Nib.h"

namespace plat::ui {

template <class Owner> using TypedNibBuilder = std::function<std::vector<Ref<Object>>(NibContext& nib, Owner& owner)>;

template <class Owner> NibBuilder typedNibBuilder(TypedNibBuilder<Owner> builder) {
    return [builder = std::move(builder)](NibContext& nib) -> std::vector<Ref<Object>> {
        Owner* owner = dynamic_cast<Owner*>(nib.owner());
        if (!owner) {
            std::fprintf(stderr, "nib loaded without an owner of the builder's type\n");
            assert(owner && "nib loaded without an owner of the builder's type");
            return {};
        }
        return builder(nib, *owner);
    };
}

template <class Target, class Method, class Sender>
void bindAction(Sender& control, ControlEvents events, Target& target, Method method, std::string name) {
    static_assert(std::is_base_of_v<Control, Sender>, "actions are bound on controls");
    static_assert(std::is_invocable_v<Method, Target*, Sender&> || std::is_invocable_v<Method, Target*, Object*> ||
                      std::is_invocable_v<Method, Target*>,
                  "an action takes its control, the sender as an object, or nothing");
    Target* receiver = &target;
    Sender* sender = &control;  // the control calls its actions itself, so it outlives each call
    control.addTarget(
        target.weak_from_this(),
        [receiver, sender, method](Object* from) {
            (void)sender, (void)from;
            if constexpr (std::is_invocable_v<Method, Target*, Sender&>)
                (receiver->*method)(*sender);
            else if constexpr (std::is_invocable_v<Method, Target*, Object*>)
                (receiver->*method)(from);
            else
                (receiver->*method)();
        },
        std::move(name), events);
}

}  // namespace plat::ui
