#pragma once

#include <cstdint>

#include "velmora/data/Globals.h"

// What the look-ahead scans over the track's cells found, remembered while an ApexLookupScope lives: the planning
// tries several moves of every car in every speed phase, and each step of each of them looks up to 20 spaces
// ahead in every lane of a track that does not change meanwhile. The cells may change inside a scope only through
// ApplyTrackCondition (the limits of a car's tyres), which tells the memos.
namespace track {

namespace detail {
// Which contents of the cells (limits, null flags, lane indexes, apex marks, the lap length) the memos stand for:
// 0 while no scope lives, so that the scans then look at the cells every time.
inline uint32_t cellsStamp = 0;
}  // namespace detail

// What one scan found from one cell of the lap. The scan must read nothing but the cells and the lap length.
template <class T>
class CellMemo {
public:
    template <class Scan>
    T Get(int lane, int space, Scan scan)
    {
        const uint32_t stamp = detail::cellsStamp;
        if (stamp == 0 || lane < 0 || lane > vdata::kMaxLanes || space < 1 || space > g_TrackSpaces)
            return scan();
        Entry& e = entries_[lane][space];
        if (e.stamp != stamp) {
            e.value = scan();
            e.stamp = stamp;
        }
        return e.value;
    }

private:
    struct Entry {
        uint32_t stamp = 0;
        T value{};
    };
    vdata::LaneSpace<Entry> entries_{};
};

}  // namespace track
