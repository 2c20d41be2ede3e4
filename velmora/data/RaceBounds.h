#pragma once

// What the largest race the game lets a player set up can hold. Every reader's bound on a race file, a team or
// car file and a turn block that crosses the network is worked out from these, so that whatever such a race
// writes reads back, and nothing much larger does.
namespace vdata {

// The field a race set-up takes, and the laps its lap box offers.
inline constexpr int kMaxCars = 40;
inline constexpr int kMaxLaps = 100;
// Lanes in use 1..5.
inline constexpr int kMaxLanes = 5;
// Spaces a lane: Tresca refuses a piece that would take a lap past 600, and the track loader reads no more.
inline constexpr int kMaxSpaces = 600;

// The longest driver's or team's name: the name boxes take no more, and a car, team or race file holding a longer
// one is damaged. Real names are well under it (the shipped car and team files: 22 letters at most; the longest
// name of a Formula One team, 46), while a race of drivers so named, posting the most highlights below, still writes
// files of tens of megabytes, not hundreds.
inline constexpr int kMaxNameLength = 64;

// The words of a highlight line besides the names in it: the lap and move, what happened and the numbers of it, all
// the game's own text of one byte a letter. A pit stop's is the longest: 155 letters with every number at its
// longest text (race_stats --names measures the longest a race posts: 125).
inline constexpr int kMaxHighlightWords = 192;
// A highlight line names two drivers at most.
inline constexpr int kMaxHighlightLength = 2 * kMaxNameLength + kMaxHighlightWords;

// A letter of a name takes at most three bytes in a file (UTF-8; a letter outside the 16-bit range takes four, but
// counts as two letters).
inline constexpr int kMaxBytesPerLetter = 3;
// The longest highlight line a race posts, in bytes of a file.
inline constexpr int kMaxHighlightBytes = 2 * kMaxNameLength * kMaxBytesPerLetter + kMaxHighlightWords;

// The most highlight lines a race posts, with room to spare: two fifths more than the most measured. Measured with
// bench/race_stats (computer cars) on the longest race: 40 cars, 100 laps, pit lane open, on tracks of 600 spaces a
// lane exported by Tresca's own track save (build/tools/vt_tracks <program folder> <folder of designs>) from the
// designs in tests/fixtures/tracks: Ashcombe Park's long straight run both ways and repeated (LongestStraight),
// and its whole lap repeated (LongestLaps), in two lanes, and in three (...3), the most a piece of Tresca's has.
// A risk is the percentage of a table roll, so one above 100 acts as 100 (and the network takes no more):
//   every risk at the top of its Car Setup box (start speed 100, the others 25): 17,832 to 24,349 lines in 20
//     races on two lanes, 26,457 to 29,622 in 12 on three;
//   every risk at 100: 36,224 to 71,075 in 30 races on two lanes, 40,422 to 63,904 in 16 on three;
//   start speed 100 and each of the other five at 0, 25 or 100 (33 mixes, 2 seeds, LongestStraight and
//     LongestStraight3): at most 101,936 (100,25,100,0,100,100, three lanes, seed 2), cornering low and the rest
//     high posting the most: the cars spin and survive; that mix on LongestStraight3, seeds 1-14: 80,157 to
//     106,956 (seed 5), the most of all;
//   every risk at 100 with the blue flag off, the weather on or the pit lane closed (three lanes): at most 57,927;
//   every risk at 0: under 2,000.
// Redo with: race_stats --tracks LongestStraight3.trk --cars 40 --laps 100 --seeds 1-14 --risk 100,25,100,0,100,100
//            --per-race
inline constexpr int kMaxHighlightLines = 150000;

}  // namespace vdata
