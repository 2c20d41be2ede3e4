#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/StandIns.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/frmChatMain.h"

// The main window's online commands and the services of the network window it calls.

void UnloadChatMain() { platform::Unload<frmChatMain>(); }

void Send_Winsock_SIP()
{
    if (platform::IsLoaded<frmChatMain>())
        platform::Form<frmChatMain>().Send_Winsock_SIP();
}

void frmMain::mnuOnlineRacingHost_Click()
{
    g_AutoHost = true;
    g_AutoConnect = false;
    platform::Form<frmChatMain>().show();
    if (g_SetupCancelled)
        platform::Unload<frmChatMain>();
}

void frmMain::mnuOnlineRacingJoin_Click()
{
    g_AutoHost = false;
    g_AutoConnect = true;
    platform::Form<frmChatMain>().show();
}

void frmMain::mnuMainOpenChat_Click() { platform::Form<frmChatMain>().show(); }
