#pragma once

// Starts Tresca: creates the application object and the designer window and runs the event loop.
int RunTresca(int argc, char** argv);
