#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>

class QWidget;

// The colour-gradient background most dialogs wear. The drawing is kept as the window's background
// picture, so it is redrawn whenever the window is uncovered, and drawn again whenever the window changes size.
void PaintGradient(QWidget* window, int16_t style, int16_t r1, int16_t g1, int16_t b1, int16_t r2, int16_t g2,
                   int16_t b2);

// The picture PaintGradient lays on a window of this size in pixels, over `background`.
// Style 1 top to bottom, 2 left to right, 3 and 4 diagonal, 5 circles; any other style draws nothing.
QImage RenderGradient(QSize pixels, int16_t style, int16_t r1, int16_t g1, int16_t b1, int16_t r2, int16_t g2,
                      int16_t b2, QColor background);

// The three colour sets the dialogs use, with the style in force.
void PaintDialogGradient(QWidget* window);
void PaintTableGradient(QWidget* window);
void PaintGreenGradient(QWidget* window);
void PaintRedGradient(QWidget* window);
