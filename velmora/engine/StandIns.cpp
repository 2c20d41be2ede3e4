/*
 * Turn-file saving does nothing here; qualifying moves on by incrementing g_QualIndex.
 */
#include "velmora/engine/StandIns.h"

void SaveTIP() {}

void IncrementQualifyingCount() { ++g_QualIndex; }
