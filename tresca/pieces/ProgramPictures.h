#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "tresca/pieces/PieceGeometry.h"

// Everything the program folder needs in pictures, made from nothing: the track-piece catalogue in
// "Track Pieces/" (red kerbs) and "Blue Track Pieces/" (blue kerbs), each piece as a ".gif" with its
// plotting file ".tpi"; the car picture sets "Cars/<set>/<name>.bmp" with "Cars/<set>/Gifs/<name>0.gif"
// .. "<name>23.gif"; and the plotter's markers "Cars/0.gif" .. "Cars/23.gif".
namespace tresca::pieces {

// Writes every picture and plotting file below `programFolder`. False, with the reason, on the first
// file that cannot be written.
bool WriteProgramPictures(const QString& programFolder, QString* error = nullptr);

// A placed piece of a chain laid out by the designer's arithmetic: the picture's top-left sits at the
// cursor less the entry centre, and the cursor moves on by exit centre less entry centre.
struct PlacedPiece {
    PieceLayout piece;
    QPoint topLeft;
};
// Lays the named pieces out from `start`; the returned point is the cursor after the last one.
std::vector<PlacedPiece> ChainPieces(const std::vector<PieceSpec>& specs, QPoint start, QPoint* cursor = nullptr);

// One picture showing a small circuit with cars on it, a sample of pieces and every car set.
QImage ContactSheet();

}  // namespace tresca::pieces
