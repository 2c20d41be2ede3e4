// Linked into Tresca's test programs only: the tour photographs the windows in the look the builder ships.
#include "platform/Look.h"
#include "support/TourCamera.h"

namespace testsupport {

void ApplyShippedLook() { platform::ApplyLook(); }

}  // namespace testsupport
