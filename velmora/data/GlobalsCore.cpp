/*
 * Keeps the reset action that each VT_GLOBAL registers in a function-local static, so the list
 * exists before any registration. ResetGlobals runs them in registration order, then the non-zero
 * defaults.
 */
#include "velmora/data/Globals.h"

#include <vector>

namespace vdata {

namespace {
std::vector<std::function<void()>>& Resets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool detail::RegisterReset(std::function<void()> reset)
{
    Resets().push_back(std::move(reset));
    return true;
}

void ResetGlobals()
{
    for (const auto& reset : Resets())
        reset();
    InitialiseGlobalDefaults();
}

}  // namespace vdata
