#pragma once

#include <cstddef>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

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
class HubSignalWithDefaults;

// A hub signal whose trailing arguments have defaults: a sender may leave out any number of them
// from the end, and the listener receives the defaults in their place. The defaults are given to
// the constructor.
template <class Hub, class... Required, class... Optional>
class HubSignalWithDefaults<Hub, std::tuple<Required...>, std::tuple<Optional...>>
    : public HubSignal<Hub, Required..., Optional...> {
    using Base = HubSignal<Hub, Required..., Optional...>;

public:
    explicit HubSignalWithDefaults(Optional... defaults) : defaults_(std::move(defaults)...) {}

    // The full form.
    using Base::dispatch;

    // Fewer arguments than the full form: the missing ones come from the defaults.
    template <class... Given>
        requires(sizeof...(Given) < sizeof...(Optional))
    void dispatch(Required... required, Given&&... given) {
        dispatchWith(std::forward_as_tuple(required..., std::forward<Given>(given)...),
                     std::make_index_sequence<sizeof...(Optional) - sizeof...(Given)>{},
                     std::integral_constant<std::size_t, sizeof...(Given)>{});
    }

private:
    template <class Head, std::size_t... Rest, std::size_t First>
    void dispatchWith(Head&& head, std::index_sequence<Rest...>,
                      std::integral_constant<std::size_t, First>) {
        std::apply(
            [this](auto&&... all) { this->Base::dispatch(std::forward<decltype(all)>(all)...); },
            std::tuple_cat(std::forward<Head>(head),
                           std::forward_as_tuple(std::get<First + Rest>(defaults_)...)));
    }

    std::tuple<Optional...> defaults_;
};

}  // namespace velloran
