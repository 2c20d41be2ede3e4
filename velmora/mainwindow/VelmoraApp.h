#pragma once

// Starts Velmora: creates the application object and the main window and runs the event loop.
int RunVelmora(int argc, char** argv);
