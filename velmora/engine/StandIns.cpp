#include "velmora/engine/StandIns.h"

void LoadOptimumSetup(QString&, int16_t, int16_t) {}

