#pragma once

#include <cstdint>
#include <functional>

// A race loop for tests, in the shape of the race window's turn loop: the speed phase takes each car's
// speed from a script, the movement phase moves each car space by space with the step the script prefers
// (any allowed step when that one is not), and every action ends in AdvanceToNextCar.
namespace enginetest {

struct ScriptedRace {
    // Speed chosen by a car in the speed phase.
    std::function<int16_t(int16_t car)> speed = [](int16_t) { return int16_t{0}; };
    // 'S', 'L' or 'R': the step a car prefers.
    std::function<char(int16_t car)> steer = [](int16_t) { return 'S'; };
    // Run after each car's action, before the turn passes on (events such as a crash).
    std::function<void(int16_t car)> afterAction;
    int maxCycles = 500;

    // Runs from the first speed phase until the race is over (or maxCycles cycles); returns the cycles run.
    int Run();
    // One car's move in the movement phase.
    void Move(int16_t car) const;
};

}  // namespace enginetest
