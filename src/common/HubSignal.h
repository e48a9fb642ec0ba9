#pragma once

#include <cstddef>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "common/SignalWithDefaults.h"
#include "platform/core/Signal.h"

namespace velloran {

// The list of every signal of one static hub, so that tests can strip all listeners between
// cases. Hub is only a tag (the hub class); signals enrol themselves when constructed.
template <class Hub>
class HubRegistry {
public:
    static void enrol(std::function<void()> removeAll) { entries().push_back(std::move(removeAll)); }
    static void removeAllListeners() {
        for (const std::function<void()>& removeAll : entries()) {
            removeAll();
        }
    }
    static std::size_t size() { return entries().size(); }

private:
    // A function-local static: signals of other translation units may enrol during static
    // initialisation, before any namespace-scope registry would exist.
    static std::vector<std::function<void()>>& entries() {
        static std::vector<std::function<void()>> list;
        return list;
    }
};

// A signal that belongs to a static hub. It is a plain pf::core::Signal in every other respect
// and can be handed to anything that takes one.
template <class Hub, class... Args>
class HubSignal : public pf::core::Signal<Args...> {
public:
    HubSignal() {
        HubRegistry<Hub>::enrol([this] { this->removeAll(); });
    }
};

template <class Hub, class Required, class Optional>
struct HubSignalOf;
template <class Hub, class... Required, class... Optional>
struct HubSignalOf<Hub, std::tuple<Required...>, std::tuple<Optional...>> {
    using type = HubSignal<Hub, Required..., Optional...>;
};

// A hub signal whose trailing arguments have defaults (see WithDefaults).
template <class Hub, class Required, class Optional>
using HubSignalWithDefaults =
    WithDefaults<typename HubSignalOf<Hub, Required, Optional>::type, Required, Optional>;

}  // namespace velloran
