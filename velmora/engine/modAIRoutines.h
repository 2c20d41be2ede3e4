#pragma once

#include <QString>
#include <cstdint>

// The computer driver: a computer car's move space by space, the way it chooses its direction, the corners it
// looks ahead to, and its turn into the pit lane.

// Moves g_CurrentCar at `speed` MPH the way a computer drives. minLimit: the lowest corner limit of the start
// space and every space reached (999 for straights only). wearUsed: wearsBefore - the car's wears left after
// the move, or 999 when the move could not be completed (no legal step left, or, in the silent planning, the
// car had to pit and was too fast for the entrance). `speed` is lowered for a car shown the blue flag.
void DriveAI(int16_t& wearUsed, int16_t& wearsBefore, int16_t& speed, int16_t& minLimit);
// g_AIStraightOpen / g_AILeftOpen / g_AIRightOpen: after that step some legal step would remain. Leaves the car
// and the legal-move flags as it found them.
void ComputeAIMoveOptions();
// The slipstream target of every computer car for the coming cycle: the car right ahead in its lane.
void ResetAITurnState();
// found: an apex line starts beside a car that is on no line, on a plain straight.
void CheckApexBeside(int16_t car, bool& found, int16_t lane, int16_t space);
// shorter: through the coming corner the inside line is clearly shorter than the outside one.
void CheckInsideLineShorter(int16_t car, bool& shorter, int16_t lane, int16_t space);

// The two direction letters ("S", "L", "R") for g_CurrentCar at its cell.
void ChooseAIDirection(QString& primary, QString& alternate, bool blocked, bool found, bool shorter);
// The lane with the best corner limit within 15 spaces, and the apex space (distance spaces ahead, in apexLane)
// before that corner; letter turns toward that apex space.
void FindBestCornerLane(QString& letter, int16_t& distance, int16_t& apexLane, bool& apexFound, int16_t& bestLane,
                        bool& cornerFound);
// The speed the apex line through (lane, space) allows (its corner limit + 20; 0 when none) and whether that
// limit holds beside the apex entry.
void GetApexSpeed(int16_t lane, int16_t space, int16_t& apexSpeed, bool& flat);
// blocked: a car stands on one of the next apex entries of the curve that this move would use.
void CheckApexPathBlocked(int16_t curve, int16_t entry, int16_t lane, int16_t space, bool& blocked, double movesLeft);
// The first two corners ahead on the line of lane index 1: limits and distances in MPH (20 a space; 999 for no
// limit, 1000 for a distance that came out negative); distinct is False when the second is the first seen again.
void ScanCornersAhead(int16_t& limit1, int16_t& distance1, int16_t& limit2, int16_t& distance2, int16_t car,
                      int16_t speed, bool& distinct);

// The pit entrance for g_CurrentCar: its excess charged, its service chosen (by the rules for a computer car,
// in the pit-entry dialog for a person), an "Enter Pit" highlight, and its move ended. Nothing happens while
// the computer plans.
void DecideAIPitStop();
// The highlight text of a pit service code (0..9) for the car of the row; extra: the row's additional turns.
QString PitServiceText(int16_t code, int16_t car, int extra);
