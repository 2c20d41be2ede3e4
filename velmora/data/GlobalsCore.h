#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "velmora/data/RaceBounds.h"

// Shared race state lives in namespace-scope variables named as the rest of the program knows them.
// VT_GLOBAL declares one and registers how ResetGlobals() puts it back to its starting value.
namespace vdata {

// kMaxCars, kMaxLanes, kMaxSpaces and kMaxLaps: RaceBounds.h.
inline constexpr int kMaxApexCurves = 30;  // apex groups a track may have
inline constexpr int kMaxApexRows = 47;

template <class T>
using PerCar = std::array<T, kMaxCars + 1>;  // indexed by car 0..40 (0 = no car)
template <class T>
using PerLap = std::array<T, kMaxLaps + 1>;
// [lane 0..5][space 0..600]
template <class T>
using LaneSpace = std::array<std::array<T, kMaxSpaces + 1>, kMaxLanes + 1>;
// [lap 0..100][car or position 0..40]
template <class T>
using LapCar = std::array<std::array<T, kMaxCars + 1>, kMaxLaps + 1>;

namespace detail {
bool RegisterReset(std::function<void()> reset);
}

// Puts every shared variable back to its starting value (tests, and a fresh program state).
void ResetGlobals();

// Fills every element of a (possibly nested) array.
template <class A, class V>
void FillAll(A& array, const V& value)
{
    for (auto& e : array) {
        if constexpr (requires { e.begin(); } && !std::is_same_v<std::decay_t<decltype(e)>, QString>)
            FillAll(e, value);
        else
            e = value;
    }
}

}  // namespace vdata

#define VT_GLOBAL(type, name, ...)                                                                      \
    inline type name{__VA_ARGS__};                                                                      \
    inline const bool name##_registered_ = ::vdata::detail::RegisterReset([] { name = type{__VA_ARGS__}; })
