#pragma once

#include <cstddef>
#include <tuple>
#include <utility>

#include "platform/core/Signal.h"

namespace velloran {

template <class Base, class Required, class Optional>
class WithDefaults;

// A signal whose trailing arguments have defaults: a sender may leave out any number of them from
// the end, and the listener receives the defaults in their place. The defaults are given to the
// constructor. Base is the signal of the full argument list.
template <class Base, class... Required, class... Optional>
class WithDefaults<Base, std::tuple<Required...>, std::tuple<Optional...>> : public Base {
public:
    explicit WithDefaults(Optional... defaults) : defaults_(std::move(defaults)...) {}

    // The full form.
    using Base::dispatch;

    // Fewer arguments than the full form: the missing ones come from the defaults.
    template <class... Given>
    requires(sizeof...(Given) < sizeof...(Optional)) void dispatch(Required... required, Given&&... given) {
        dispatchWith(std::forward_as_tuple(required..., std::forward<Given>(given)...),
                     std::make_index_sequence<sizeof...(Optional) - sizeof...(Given)>{},
                     std::integral_constant<std::size_t, sizeof...(Given)>{});
    }

private:
    template <class Head, std::size_t... Rest, std::size_t First>
    void dispatchWith(Head&& head, std::index_sequence<Rest...>, std::integral_constant<std::size_t, First>) {
        std::apply([this](auto&&... all) { this->Base::dispatch(std::forward<decltype(all)>(all)...); },
                   std::tuple_cat(std::forward<Head>(head),
                                  std::forward_as_tuple(std::get<First + Rest>(defaults_)...)));
    }

    std::tuple<Optional...> defaults_;
};

template <class Required, class Optional>
struct PlainSignalOf;
template <class... Required, class... Optional>
struct PlainSignalOf<std::tuple<Required...>, std::tuple<Optional...>> {
    using type = pf::core::Signal<Required..., Optional...>;
};

// A plain (per-object) signal with trailing defaults.
template <class Required, class Optional>
using SignalWithDefaults = WithDefaults<typename PlainSignalOf<Required, Optional>::type, Required, Optional>;

}  // namespace velloran
