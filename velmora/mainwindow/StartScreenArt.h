#pragma once

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSize>

// The start screen's artwork and the window icon, drawn by code.
enum class ModeArt { Season, SingleRace, Practice, Exit };

// A button face: the picture above its word, filling `size`.
QPixmap DrawModeButton(ModeArt art, QSize size);
// The program's icon: a chequered roundel with the letter V.
QIcon VelmoraIcon();
// The start screen's background for a picture box of this size, drawn onto `p` from (0, 0) or into a picture.
void PaintStartBackground(QPainter& p, QSize size);
QPixmap DrawStartBackground(QSize size);
