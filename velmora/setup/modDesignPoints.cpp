/*
 * Prices a car's performance settings in design points. Each item maps to a fixed list of values
 * and to a per-car global array; a value's cost comes from its position in its list, and a car's
 * price is the sum over the six items.
 */
#include "velmora/setup/modDesignPoints.h"

#include <array>
#include <cstdlib>

#include "velmora/data/Globals.h"

namespace {

constexpr std::array<int16_t, 3> kStart{40, 60, 80};
constexpr std::array<int16_t, 4> kAccelDecel{20, 40, 60, 80};
constexpr std::array<int16_t, 6> kTop{140, 160, 180, 200, 220, 240};
constexpr std::array<int16_t, 6> kWear{3, 4, 5, 6, 7, 8};
// Position 0 of the wear and DRM lists costs -1 (see ItemCost), so these two items can give a
// point back.
constexpr std::array<int16_t, 4> kDRM{2, 0, -1, -2};

// Returns a reference, so SetCarItemValue writes straight into the global array; DRM, and any
// value outside the enum, ends at g_CarDRM.
PerCar<int16_t>& ItemArray(PricedItem item)
{
    switch (item) {
    case PricedItem::StartSpeed: return g_CarStartSpeed;
    case PricedItem::Accel: return g_CarAccel;
    case PricedItem::Decel: return g_CarDecel;
    case PricedItem::TopSpeed: return g_CarTopSpeed;
    case PricedItem::WearPerLap: return g_CarWearPerLap;
    case PricedItem::DRM: break;
    }
    return g_CarDRM;
}

}  // namespace

// Accel and Decel share one list; as in ItemArray, anything not matched ends at the DRM list.
std::span<const int16_t> ItemValues(PricedItem item)
{
    switch (item) {
    case PricedItem::StartSpeed: return kStart;
    case PricedItem::Accel:
    case PricedItem::Decel: return kAccelDecel;
    case PricedItem::TopSpeed: return kTop;
    case PricedItem::WearPerLap: return kWear;
    case PricedItem::DRM: break;
    }
    return kDRM;
}

int ItemPosition(PricedItem item, int16_t value)
{
    const auto values = ItemValues(item);
    int best = 0;
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        if (values[i] == value)
            return i;
        // The strict < keeps the earlier of two equally near values. Example: TopSpeed 150 is 10
        // from both 140 and 160, so position 0 is kept.
        if (std::abs(values[i] - value) < std::abs(values[best] - value))
            best = i;
    }
    return best;
}

int ItemCost(PricedItem item, int16_t value)
{
    // Example: wear 3 (position 0) costs -1, wear 8 costs 4, start speed 80 costs 2.
    const bool givesPointBack = item == PricedItem::WearPerLap || item == PricedItem::DRM;
    return ItemPosition(item, value) - (givesPointBack ? 1 : 0);
}

int16_t CarItemValue(int car, PricedItem item) { return ItemArray(item)[car]; }

void SetCarItemValue(int car, PricedItem item, int16_t value) { ItemArray(item)[car] = value; }

int CarDesignPoints(int car)
{
    int sum = 0;
    // A car with every item at position 0 totals -2, from the two give-back items.
    for (PricedItem item : {PricedItem::StartSpeed, PricedItem::Accel, PricedItem::Decel, PricedItem::TopSpeed,
                            PricedItem::WearPerLap, PricedItem::DRM})
        sum += ItemCost(item, CarItemValue(car, item));
    return sum;
}
