#pragma once

#include <QPixmap>
#include <QSize>

// The race window's built-in pictures, drawn by code: the race-control buttons, the podium, the pit
// markers, the weather and track-condition pictures, the blue flag and the stand-in for a missing car.

enum class RaceButtonArt { NextTurn, FinishLap, FinishRace, PauseRace, EndRace, StartRace, StartLap };

QPixmap RaceButtonPicture(RaceButtonArt art, QSize size);
QPixmap PodiumPicture(QSize size);
QPixmap PitMarkerPicture(bool entrance, QSize size);
// Weather value 0..12: the higher, the fairer.
QPixmap WeatherPicture(int value, QSize size);
QPixmap TrackConditionPicture(bool wet, QSize size);
QPixmap BlueFlagPicture(QSize size);
QPixmap MissingCarPicture(int car, QSize size);
