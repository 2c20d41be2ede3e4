#pragma once

#include "velmora/data/GlobalsCore.h"
#include "velmora/data/TrackGlobals.h"

// Running order, turn and phase flags, the current move, lap records, the pit lane and the race rules.
using vdata::LapCar;
using vdata::PerCar;
using vdata::PerLap;

// Running order and turn.
VT_GLOBAL(PerCar<int16_t>, g_RunningOrder);  // car at each running position 1..40
VT_GLOBAL(PerCar<int16_t>, g_RunningOrderCopy);
VT_GLOBAL(int16_t, g_CurrentPosition, 0);
VT_GLOBAL(int16_t, g_CurrentCar, 0);
VT_GLOBAL(int16_t, g_FinishedCars, 0);
VT_GLOBAL(int16_t, g_CarsOut, 0);
VT_GLOBAL(PerCar<int16_t>, g_FinishOrder);
VT_GLOBAL(int16_t, g_FinishOrderCount, 0);
VT_GLOBAL(int16_t, g_RaceLeader, 0);
VT_GLOBAL(int16_t, g_SelectedCar, 0);
VT_GLOBAL(int16_t, g_FirstHumanCar, 0);

// Phase and run flags.
VT_GLOBAL(bool, g_SpeedPhase, false);
VT_GLOBAL(bool, g_MovementPhase, false);
VT_GLOBAL(bool, g_RoundDone, false);
VT_GLOBAL(bool, g_StartingRound, false);
VT_GLOBAL(bool, g_SimulatedMove, false);
VT_GLOBAL(bool, g_SilentRun, false);
VT_GLOBAL(bool, g_RaceOver, false);
VT_GLOBAL(bool, g_EndRaceRequested, false);
VT_GLOBAL(bool, g_AutoRun, false);
VT_GLOBAL(bool, g_AutoRunContinue, false);
VT_GLOBAL(bool, g_AutoRunToLapEnd, false);

// The current move.
VT_GLOBAL(double, g_MovesLeft, 0.0);
VT_GLOBAL(int16_t, g_MoveSpeed, 0);
VT_GLOBAL(int16_t, g_BonusSpaces, 0);
VT_GLOBAL(int16_t, g_MoveFromSpace, 0);
VT_GLOBAL(int16_t, g_MoveFromLane, 0);
VT_GLOBAL(bool, g_MoveFinished, false);
VT_GLOBAL(int16_t, g_BlueFlagCurrent, 0);
VT_GLOBAL(int16_t, g_SpaceOccupantTmp, 0);

// Lap records, [lap 0..100][position or car 0..40].
VT_GLOBAL(LapCar<int16_t>, g_LapOrder);
VT_GLOBAL(LapCar<double>, g_LapInterval);
VT_GLOBAL(LapCar<double>, g_LapSpeed);
VT_GLOBAL(LapCar<int16_t>, g_LapWearUsed);
VT_GLOBAL(double, g_FastestLapSpeed, 0.0);
VT_GLOBAL(PerLap<int16_t>, g_LeaderSpaceHistory);
VT_GLOBAL(int16_t, g_LeaderHistoryCount, 0);
VT_GLOBAL(int16_t, g_LeaderPrevSpeed, 0);

// Pit lane: one row per car in the pit lane, rows 1..g_PitCarCount; fields 0..10
// (0 car, 1 phase ends still to wait, 2 service code, 3 spaces left at turn-in).
using PitTable = std::array<std::array<int16_t, 11>, vdata::kMaxCars + 1>;
VT_GLOBAL(PitTable, g_PitTable);
VT_GLOBAL(int16_t, g_PitCarCount, 0);

// Race rules and options.
VT_GLOBAL(int16_t, g_RaceLaps, 0);
VT_GLOBAL(int16_t, g_CarCount, 0);
VT_GLOBAL(bool, g_PitLaneOpen, false);
VT_GLOBAL(bool, g_PitRepairOnly, false);
VT_GLOBAL(int16_t, g_MinPitDuration, 0);
VT_GLOBAL(int16_t, g_MinPitStops, 0);
VT_GLOBAL(int16_t, g_StartAllotment, 0);
VT_GLOBAL(int16_t, g_PitReplenishment, 0);
VT_GLOBAL(bool, g_WeatherOn, false);
VT_GLOBAL(int16_t, g_WeatherCycles, 0);
VT_GLOBAL(int16_t, g_WeatherValue, 0);
VT_GLOBAL(bool, g_WeatherRollDue, false);
VT_GLOBAL(int16_t, g_WeatherRollSpace, 0);
VT_GLOBAL(QString, g_TrackCondition, "Dry");
VT_GLOBAL(bool, g_BlueFlag, false);
VT_GLOBAL(bool, g_HighlightLeaderBlue, false);

// Single-lap qualifying.
VT_GLOBAL(bool, g_QualifyingLapRun, false);
VT_GLOBAL(PerCar<int16_t>, g_QualOrder);
VT_GLOBAL(int16_t, g_QualIndex, 0);
VT_GLOBAL(PerCar<double>, g_QualTime);
VT_GLOBAL(PerCar<double>, g_QualSpeed);

// The result table whose chance roll the next highlight reports; " " once a highlight was written.
VT_GLOBAL(QString, g_HighlightTableName, " ");

// Legal moves of the current car, recomputed before every step.
VT_GLOBAL(bool, g_CanLeft, false);
VT_GLOBAL(bool, g_CanRight, false);
VT_GLOBAL(bool, g_CanStraight, false);
VT_GLOBAL(int16_t, g_LeftLane, 0);   // lane + 1, or g_LaneLimit in the last lane
VT_GLOBAL(int16_t, g_RightLane, 0);  // lane - 1, or 0 in lane 1
VT_GLOBAL(QString, g_LaneShiftLetter, " ");      // "R", "L" or " ": side the lane index falls to here
VT_GLOBAL(QString, g_NextLaneShiftLetter, " ");  // the same for the next space in the car's lane
VT_GLOBAL(QString, g_MoveLetters, "S");          // "S", "L" or "R" of the blue-flag and lane-preference rules
VT_GLOBAL(int16_t, g_AIAheadFlag, 0);            // a lapped car stands near the end of the computer car's move

// Speed change check of the current turn.
VT_GLOBAL(bool, g_SpeedChecked, false);
VT_GLOBAL(bool, g_DecelChecked, false);
VT_GLOBAL(bool, g_AccelChecked, false);
VT_GLOBAL(int16_t, g_TurnSpeedCap, 0);
VT_GLOBAL(int16_t, g_MinSpeedNow, 0);  // previous speed - Dec, not below 0
VT_GLOBAL(int16_t, g_ScanSpace, 0);    // last space looked at by ScanLanesAhead

// Car steps and the corner check.
VT_GLOBAL(bool, g_LaneBlockedAhead, false);
VT_GLOBAL(bool, g_CornerRolledThisStep, false);
VT_GLOBAL(bool, g_SameCornerStep, false);
VT_GLOBAL(int16_t, g_FoundApexCurve, 0);

// The computer driver.
VT_GLOBAL(QString, g_AIDirection, " ");     // "S", "L", "R" or " " (no preference) for the current step
VT_GLOBAL(QString, g_AIAltDirection, " ");  // the second letter of the direction choice
VT_GLOBAL(bool, g_AIStraightOpen, false);   // after that step at least one legal move would remain
VT_GLOBAL(bool, g_AILeftOpen, false);
VT_GLOBAL(bool, g_AIRightOpen, false);
VT_GLOBAL(int16_t, g_SlipCornerSpeed, 0);   // speed that reaches the space before the first corner ahead

// The computer speed planning.
VT_GLOBAL(PerCar<bool>, g_CarIsComputerSaved);
VT_GLOBAL(SpaceCarGrid, g_SpaceCarSnapshot);
VT_GLOBAL(bool, g_PlanRiskFlag, false);
VT_GLOBAL(bool, g_CornerExitFits, false);
VT_GLOBAL(bool, g_NextSpaceStraight, false);
VT_GLOBAL(int16_t, g_ScanLane, 0);
VT_GLOBAL(int16_t, g_CurrentSpaceKind, 0);  // corner limit of the car's next space

