#pragma once

#include <QStringList>
#include <type_traits>

#include "velmora/data/Globals.h"

// Every shared variable the race files carry, by the name the rest of the game knows it.
#define VT_RACE_IMAGE_FIELDS(X)                                                                                \
    X(g_TrackFileName) X(g_UndoDisabled) X(g_ManualDiceEntry) X(g_WeatherOn) X(g_WeatherCycles)                 \
    X(g_WeatherValue) X(g_WeatherValuePrev) X(g_TrackCondition) X(g_WeatherRollSpace) X(g_RaceLaps)             \
    X(g_RaceLapsSetting) X(g_CarCount) X(g_QualifyingMethod) X(g_CarMoveDelay) X(g_NoSlipstreamCurveEntry)      \
    X(g_AccelFromExitSpace) X(g_BlueFlag) X(g_SlipstreamInCurves) X(g_NoLaneChangeInCurves) X(g_PointStructure) \
    X(g_PolePoints) X(g_LeadLapPoints) X(g_FastLapPoints) X(g_LeadMostPoints) X(g_SetupPoints)                 \
    X(g_CarFileCount) X(g_CurrentCar) X(g_MovesLeft) X(g_MovementPhase) X(g_SpeedPhase) X(g_CurrentPosition)    \
    /* set-up of each car */                                                                                    \
    X(g_CarStartSpeed) X(g_CarAccel) X(g_CarDecel) X(g_CarTopSpeed) X(g_CarWearPerLap) X(g_CarIsComputer)       \
    X(g_CarExtraProfile) X(g_CarRaceProfile) X(g_CarLapProfile) X(g_CarGraphic) X(g_DriverName) X(g_CarDRM)     \
    X(g_CarTeam) X(g_RiskStartSpeed) X(g_RiskCornering) X(g_RiskDecel) X(g_RiskCollisionAvoid) X(g_RiskAccel)   \
    X(g_RiskTopSpeed) X(g_CarRainTyres) X(g_CarBaseStart) X(g_CarBaseAccel) X(g_CarBaseDecel)                  \
    X(g_CarBaseTopSpeed) X(g_CarBaseWearPerLap) X(g_CarBaseDRM)                                                 \
    /* race state of each car */                                                                                \
    X(g_RaceLeader) X(g_CarEngineDamage) X(g_CarBrakeDamage) X(g_CarAvgSpeedTurns) X(g_CarAvgSpeed)            \
    X(g_CarStatus) X(g_CarLap) X(g_CarOutOfRace) X(g_RunningOrder) X(g_CarSlipTarget) X(g_CarProgress)         \
    X(g_CarLane) X(g_CarSpace) X(g_CarWearsLeft) X(g_CarPrevSpeed) X(g_CarApexCurve) X(g_CarApexLimit)         \
    X(g_CarApexEntrySpeed) X(g_CarCornerCheckMark) X(g_CarApexEntered) X(g_CarCornerLimitHeld) X(g_CarSpeed)   \
    X(g_CarCornerExcessPaid) X(g_CarApexBonusUsed) X(g_CarLapTurns) X(g_CarMoves)                              \
    /* lap tables, occupancy, pit lane, leader history */                                                      \
    X(g_LapOrder) X(g_LapInterval) X(g_LapSpeed) X(g_LapWearUsed) X(g_SpaceCar) X(g_PitLaneOpen)                \
    X(g_PitReplenishment) X(g_StartAllotment) X(g_PitRepairOnly) X(g_MinPitDuration) X(g_MinPitStops)          \
    X(g_LeaderHistoryCount) X(g_LeaderSpaceHistory) X(g_CarStintLaps) X(g_CarStintLapsLeft) X(g_CarPitStrategy) \
    X(g_CarProfileA) X(g_CarProfileB) X(g_CarInPit) X(g_PitTable) X(g_PitCarCount) X(g_QualTime)              \
    X(g_FinishedCars) X(g_CarsOut) X(g_FinishOrder) X(g_FinishOrderCount) X(g_ResultRow)                    \
    X(g_CarIsComputerAtStart) X(g_FastestLapSpeed)

// A staging copy of the race: files are written from one and read into one, and a file that was read whole
// and found sound is put in force at once. So a short or damaged file changes nothing.
struct RaceImage {
#define VT_IMAGE_MEMBER(g) std::remove_cvref_t<decltype(::g)> g;
    VT_RACE_IMAGE_FIELDS(VT_IMAGE_MEMBER)
#undef VT_IMAGE_MEMBER

    // Each car's cell in the occupancy grid as the files store it (0, 0 when it stands on none).
    vdata::PerCar<int16_t> occupiedLane{}, occupiedSpace{};
    // Highlight lines read from a file; they are added to the race's list once the file is in force.
    QStringList highlights;

    // The race as it stands.
    static RaceImage Capture();
    // Puts every field in force.
    void Apply() const;

    // The writers' search of the occupancy grid, lanes 1..6 then spaces 1..600: the last cell holding a car wins.
    void FindOccupiedCells();
    // The readers' rebuild: lanes 1..6, spaces 1..600 emptied, then each car 1..40 put on its stored cell.
    void RebuildOccupancy();
    // What the files do not carry and a loaded race needs: cars finished and out, the finishing order so far,
    // the pit-lane count, the minimum pit stops, who drives each car and the fastest lap so far.
    void DeriveCounts();
    // Throws platform::FileError when a value would index outside the race's tables.
    void CheckRanges(const QString& path) const;
};

// The recount every race-state writer makes: cars 1..40 out of the race.
void RecountCarsOut();
// Minimum pit stops for laps, allotment and replenishment; 0 without replenishment.
int16_t MinimumPitStops(int16_t laps, int16_t allotment, int16_t replenishment);
