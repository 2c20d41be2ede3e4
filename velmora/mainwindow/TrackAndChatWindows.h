#pragma once

#include <QString>
#include <cstdint>

// Services of other parts of the game that the main window calls; each is built by the part that owns it.

// Race view and race control (raceview). The race window itself is opened and closed by the race commands:
bool IsTrackWindowVisible();            // frmTrack.Visible (never loads it)
void UnloadTrackWindow();               // Unload frmTrack
void ShowTrackWindow();                 // load frmTrack for the loaded track and show it

// Track chooser (engine): frmTrackLoad, modal; leaves g_SelectedTrackFile ("CANCEL.LOAD" when cancelled).
void ShowTrackLoad();

// Online play and chat (velmora/online/frmMainOnline.cpp).
void UnloadChatMain();                  // Unload frmChatMain
void Send_Winsock_SIP();                // frmChatMain: the local player's speed choice to the host
