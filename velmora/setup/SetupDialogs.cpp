/*
 * Opens each setup form the same way: it gets the instance, lets the form close itself on a failed
 * load, runs it modally only while it is still loaded, then unloads it.
 */
#include "velmora/setup/SetupDialogs.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "velmora/setup/frmCarSetup.h"
#include "velmora/setup/frmRaceSetup.h"
#include "velmora/setup/frmSeasonSetup.h"
#include "velmora/setup/frmWeatherSetup.h"

namespace {

template <class T>
void ShowModal()
{
    T& dialog = platform::Form<T>();
    // The check is made at compile time, so forms without Form_Activate skip the call.
    if constexpr (requires(T & t) { t.Form_Activate(); })
        dialog.Form_Activate();  // may close it at once (its team file could not be read)
    if (platform::IsLoaded<T>())
        platform::Dialogs().RunModal(dialog);
    platform::Unload<T>();
}

}  // namespace

void ShowCarSetup() { ShowModal<frmCarSetup>(); }

void ShowRaceSetup() { ShowModal<frmRaceSetup>(); }

void ShowWeatherSetupDialog() { ShowModal<frmWeatherSetup>(); }

void ShowSeasonSetup() { ShowModal<frmSeasonSetup>(); }
