#pragma once

#include <QPointF>

// The chain arithmetic: a piece is put down with its entry centre on the cursor, and the cursor moves
// on by the offset from the entry centre to the exit centre, where the next piece starts.
namespace tresca {

struct PiecePlacement {
    QPointF topLeft;  // the piece picture's top-left corner
    QPointF cursor;   // the cursor after the piece
};

// All three points in the same unit and scale (the entry and exit centres measured on the picture).
inline PiecePlacement PlaceAtCursor(const QPointF& cursor, const QPointF& entry, const QPointF& exit)
{
    return {QPointF(cursor.x() - entry.x(), cursor.y() - entry.y()),
            QPointF(cursor.x() + (exit.x() - entry.x()), cursor.y() + (exit.y() - entry.y()))};
}

}  // namespace tresca
