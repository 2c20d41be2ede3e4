/*
 * Resets and small tests on the race globals: the weather and track arrays cleared between races,
 * the end-of-move test, a corner look-ahead for acceleration, whether a person decides a rule, and
 * the pit panel's service text.
 */
#include "velmora/engine/RaceState.h"

#include <algorithm>

#include "velmora/data/Globals.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/TrackModel.h"

void ClearRaceWeather()
{
    g_WeatherValue = g_WeatherValuePrev = 12;
    g_TrackCondition = "Dry";
    g_WeatherRollDue = false;
    g_WeatherRollSpace = 0;
}

void ClearTrackModel()
{
    vdata::FillAll(g_SpaceX, 0);
    vdata::FillAll(g_SpaceY, 0);
    vdata::FillAll(g_SpaceApex, int16_t{0});
    vdata::FillAll(g_SpaceMaxSpeed, int16_t{0});
    vdata::FillAll(g_SpaceLaneIndex, int16_t{0});
    vdata::FillAll(g_SpaceNull, false);
    vdata::FillAll(g_SpaceCarAngle, QString(" "));
    vdata::FillAll(g_SpaceCar, int16_t{0});
    vdata::FillAll(g_ApexTable, int16_t{0});
}

void CheckMoveFinished()
{
    g_MoveFinished = false;
    // The move is finished only when no moves are left and the move is not simulated; a simulated
    // move always leaves g_MoveFinished false.
    if (g_MovesLeft < 1 && !g_SimulatedMove) {
        const int16_t car = g_CurrentCar;
        // The index is checked against the car arrays before the picture is drawn, and a car in
        // the pit lane gets no picture.
        if (car >= 0 && car <= vdata::kMaxCars && !g_CarInPit[car])
            View().ShowCarPicture(car);
        g_MoveFinished = true;
        g_BlueFlagCurrent = 0;
    }
}

void CheckAccelFitsCorner(int16_t& lane, int16_t& space, int16_t& car, bool& fits)
{
    (void)lane;  // the corner limits are read in lane 2 whatever lane the car is in
    fits = false;
    // Stays 300 when no corner lies within 15 spaces. Corner limit 100 three spaces on: max(60,
    // 140) = 140, so accel 30 from 100 MPH fits (130); at ten spaces on it is max(200, 140) = 200.
    int bound = 300;
    for (int k = 1; k <= 15; ++k) {
        // The look-ahead wraps past the end of the lap: the next corner may lie beyond the line.
        const int limit = track::MaxSpeed(2, track::Wrap(space + k));
        if (limit < 300) {
            bound = std::max(20 * k, limit + 40);
            break;
        }
    }
    fits = g_CarAccel[car] + g_CarPrevSpeed[car] <= bound;
}

bool PersonDecides()
{
    const int16_t car = g_CurrentCar;
    // Car 0, meaning no current car, is never put to a person.
    return car >= 1 && car <= vdata::kMaxCars && !g_CarIsComputer[car] && !g_SilentRun;
}

QString ServiceCodeText(int16_t code)
{
    static const char* const kServices[] = {
        "Change Tires Only",
        "Wear Replenishment Only - Full Stop",
        "Damage Repair",
        "Wear Replenishment and Damage Repair",
        "Wear Replenishment Only - Splash and Go",
    };
    if (code < 0 || code > 9)
        return QString();
    // Codes 0..4 are the five services on dry tyres, 5..8 services 1..4 on rain tyres, and 9 is a
    // tyre change on rain tyres. Code 6 gives "Damage Repair, Rain Tires".
    const int service = code == 9 ? 0 : (code <= 4 ? code : code - 4);
    return QString(kServices[service]) + (code <= 4 ? ", Dry Tires" : ", Rain Tires");
}

bool InPractice() { return g_RaceMode == QLatin1StringView("Practice"); }
