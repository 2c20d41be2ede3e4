#pragma once

#include <QString>
#include <cstdint>

// A race of computer cars set up straight from files, with no dialog: for tests, benchmarks and statistics.

// A computer-only race from what is loaded (track, cars, result tables): `cars` cars (the loaded cars
// repeated when fewer were loaded), every one computer-driven, over `laps` laps with the pit-lane rules in
// force, on a two-column grid behind the line. Returns false when no track is loaded or cars is outside 1..40.
bool PrepareComputerRace(int16_t cars, int16_t laps);
// Loads a track, a car file and a result-table file for PrepareComputerRace; an empty car or table file means the
// program folder's "Default.crs" or "Default.rst" (programFolder ends with "/"). False when one of them could not
// be read.
bool LoadComputerRaceFiles(const QString& programFolder, const QString& trackFile, const QString& carFile = {},
                           const QString& tableFile = {});
