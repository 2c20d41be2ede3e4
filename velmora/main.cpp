/*
 * Hands the command-line arguments to RunVelmora and returns its result as the process exit code.
 */
#include "velmora/mainwindow/VelmoraApp.h"

int main(int argc, char** argv)
{
    return RunVelmora(argc, argv);
}
