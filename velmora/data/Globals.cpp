/*
 * Sets each space's car-angle text to " ", its start value that is not zero.
 */
#include "velmora/data/Globals.h"

namespace vdata {

void InitialiseGlobalDefaults()
{
    FillAll(g_SpaceCarAngle, QString(" "));
}

}  // namespace vdata
