#include "tresca/plotter/OpenPlotters.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "tresca/plotter/frmPlot.h"
#include "tresca/plotter/frmPlotTrack.h"

namespace {

// Each opening starts the window afresh (its catalogue follows the folder as it is now); what it
// keeps from the last opening lives in its memory, not in the window.
template <class T>
void OpenPlotter(QWidget* parent)
{
    T& w = platform::Form<T>();
    if (parent)
        w.setParent(parent, w.windowFlags() | Qt::Dialog);
    w.setWindowModality(Qt::ApplicationModal);
    platform::Dialogs().RunModal(w);
    platform::Unload<T>();
}

}  // namespace

void OpenPiecePlotter(QWidget* parent) { OpenPlotter<tresca::frmPlot>(parent); }

void OpenTrackPlotter(QWidget* parent) { OpenPlotter<tresca::frmPlotTrack>(parent); }
