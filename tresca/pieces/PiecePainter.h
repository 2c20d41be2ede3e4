#pragma once

#include <QImage>

#include "tresca/pieces/PieceGeometry.h"

// Draws a laid-out piece: asphalt with its lane lines, white edge lines and striped kerbs, and on a
// start/finish piece the chequered line and the grid marks. Outside the track the picture is transparent.
namespace tresca::pieces {

enum class KerbColour { Red, Blue };

QImage DrawPiece(const PieceLayout& piece, KerbColour kerb);

}  // namespace tresca::pieces
