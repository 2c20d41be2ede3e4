#pragma once

#include <QString>
#include <cstdint>

// A track's recommended set-ups put into the cars. The track loader reaches this through LoadOptimumSetup, the
// hook the main window installs in the track model, which uses the car file of the track loaded last.

// Which cars a call may write.
enum class SetupTargets { AllCars, ComputerCarsOnly };

// Takes the set-ups from `trackCarFile` when it is not "" and can be read (its points, count and whole car
// lines), otherwise line 2 of `trackFile` for every car; then, unless `noRandomize` or the rule is off, varies
// each computer car (and each human car with `includeHumans`) one step down and one step up. With
// ComputerCarsOnly a human car is never written and the number of cars stays. Nothing is shown.
void ApplyTrackSetups(const QString& trackFile, const QString& trackCarFile, bool noRandomize, bool includeHumans,
                      SetupTargets targets);
// The track loader's call: ApplyTrackSetups with the car file the track just loaded names, for every car.
void LoadOptimumSetup(QString& trackFile, int16_t noRandomize, int16_t includeHumans);
