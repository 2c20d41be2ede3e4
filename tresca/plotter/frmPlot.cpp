/*
 * Builds the piece plotter window over a piece-sized plotter memory.
 */
#include "tresca/plotter/frmPlot.h"

namespace tresca {

frmPlot::frmPlot() : PlotterWindow(Kind::Piece, PiecePlotterMemory(), "frmPlot", "Track Piece Plotter") {}

}  // namespace tresca
