#include "velmora/raceview/RaceTableDialogs.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceView.h"
#include "velmora/raceview/frmEnterDiceResult.h"

int16_t RaceTableDialogs::EnterDiceResult(int16_t count)
{
    g_ManualDiceCount = count;
    g_ManualDiceResult = 0;
    platform::Dialogs().RunModal(platform::Form<frmEnterDiceResult>());
    if (platform::IsLoaded<frmEnterDiceResult>())
        platform::Unload<frmEnterDiceResult>();
    return g_ManualDiceResult;
}

void RaceTableDialogs::ShowCarPicture(int16_t car) { View().ShowCarPicture(car); }
