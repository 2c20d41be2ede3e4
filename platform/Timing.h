#pragma once

// Pauses and event pumping for a single-threaded program: Sleep keeps the windows painting while
// it waits, DoEvents lets pending clicks and paints run. Both cost nothing when the delay is 0 or
// no application object exists (a headless race).
namespace platform {

void Sleep(int milliseconds);
void DoEvents();

}  // namespace platform
