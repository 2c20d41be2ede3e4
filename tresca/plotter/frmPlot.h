#pragma once

#include "tresca/plotter/PlotterWindow.h"

namespace tresca {

// "Track Piece Plotter": a piece of up to 20 spaces a lane, its picture shown unscrolled.
class frmPlot : public PlotterWindow {
public:
    frmPlot();
};

}  // namespace tresca
