/*
 * Builds the track plotter window over a track-sized plotter memory.
 */
#include "tresca/plotter/frmPlotTrack.h"

namespace tresca {

frmPlotTrack::frmPlotTrack()
    : PlotterWindow(Kind::Track, TrackPlotterMemory(), "frmPlotTrack", "Track Plotter")
{
}

}  // namespace tresca
