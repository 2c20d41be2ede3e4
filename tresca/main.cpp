/*
 * Hands the command line to RunTresca and returns its result as the process exit status.
 */
#include "tresca/designer/TrescaApp.h"

int main(int argc, char** argv)
{
    return RunTresca(argc, argv);
}
