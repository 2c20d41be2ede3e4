#pragma once

#include "tresca/plotter/PlotterWindow.h"

namespace tresca {

// "Track Plotter": a piece of up to 600 spaces a lane, its picture panned with two scroll bars.
class frmPlotTrack : public PlotterWindow {
public:
    frmPlotTrack();
};

}  // namespace tresca
