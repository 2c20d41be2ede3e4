/*
 * Converts twips to whole pixels through CLng, so 22.5 twips (1.5 pixels) gives 2.
 */
#include "platform/Twips.h"

#include "platform/VbNum.h"

namespace platform {

int TwipsToPixels(double twips) { return CLng(twips / kTwipsPerPixel); }

}  // namespace platform
