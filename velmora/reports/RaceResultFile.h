#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct BoxScoreRace;

// The result file a season race leaves beside its season file: "<season title>Race<n>.res" ("Winter Cup.sea",
// race 3: "Winter CupRace3.res").
QString RaceResultFilePath(const QString& seasonFile, int16_t raceNo);

// Writes the race just run (finishing order in item 8 of the state lines) with its highlight lines and the
// result tables in force. False, after telling the player, when it could not be written; the old file stays.
bool SaveRaceResultFile(const QString& path, const QStringList& highlights);

// Reads a stored race into `race`: the parts the box score shows and the result tables it was run with (the
// tables in force are left as they are). The teams it was run with go to `storedTeam`; the caller's `carTeam`
// stays. False, after telling the player, when the file is missing, short or
// damaged: then nothing is changed.
bool LoadRaceResultFile(const QString& path, BoxScoreRace& race);
