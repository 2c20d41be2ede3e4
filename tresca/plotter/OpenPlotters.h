#pragma once

class QWidget;

// The designer's way into the two plotter windows; each is shown modally and the designer waits for it.
void OpenPiecePlotter(QWidget* parent);   // frmPlot, "Track Piece Plotter"
void OpenTrackPlotter(QWidget* parent);   // frmPlotTrack, "Track Plotter"
