#pragma once

namespace tresca {
class frmMain;
}

// Starts Tresca: creates the application object and the designer window and runs the event loop.
int RunTresca(int argc, char** argv);

// Shows the designer window maximized, its normal place the whole work area, frame included.
void ShowDesigner(tresca::frmMain& designer);
