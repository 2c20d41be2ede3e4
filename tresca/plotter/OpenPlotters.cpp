#include "tresca/plotter/OpenPlotters.h"

#include <QMessageBox>

// Until the plotter windows exist, the designer's plot commands say so plainly.
void OpenPiecePlotter(QWidget* parent)
{
    QMessageBox::information(parent, "Tresca", "The track piece plotter is not available yet.");
}

void OpenTrackPlotter(QWidget* parent)
{
    QMessageBox::information(parent, "Tresca", "The track plotter is not available yet.");
}
