#pragma once

#include <cstdint>
#include <span>

// The price of a car's performance set-up in design points. Each priced item offers a short list of values;
// a value costs its position in the list, less one for the wear per lap and the die-roll modifier, so every
// step along a list costs exactly one point more.
enum class PricedItem { StartSpeed, Accel, Decel, TopSpeed, WearPerLap, DRM };

// The values an item may take, cheapest first.
std::span<const int16_t> ItemValues(PricedItem item);
// The position of a value in its list. A value no list offers (only a hand-made car file brings one) takes
// the position of the nearest listed value, so it is priced and shown like its neighbour.
int ItemPosition(PricedItem item, int16_t value);
// The design points the value costs.
int ItemCost(PricedItem item, int16_t value);
// The value of car `car` for the item.
int16_t CarItemValue(int car, PricedItem item);
void SetCarItemValue(int car, PricedItem item, int16_t value);
// The sum of the six costs of car `car`.
int CarDesignPoints(int car);
