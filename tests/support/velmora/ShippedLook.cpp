// Linked into Velmora's test programs only: the tour photographs the windows in the look the game ships.
#include "support/TourCamera.h"
#include "velmora/common/Theme.h"

namespace testsupport {

void ApplyShippedLook() { theme::Apply(); }

}  // namespace testsupport
