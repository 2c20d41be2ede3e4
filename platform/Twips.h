#pragma once

// Lengths in the program's files and layouts are twips; the screen is treated as 15 twips per pixel
// whatever its real resolution, because track files store pixel positions multiplied by 15.
namespace platform {

inline constexpr int kTwipsPerPixel = 15;

constexpr int PixelsToTwips(int px) { return px * kTwipsPerPixel; }
int TwipsToPixels(double twips);  // rounds half to even, like every conversion but Int

}  // namespace platform
