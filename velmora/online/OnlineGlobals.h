#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "velmora/data/GlobalsCore.h"
#include "velmora/common/modCarFiles.h"

// State of online play that only the network window and the main window's online commands use.

VT_GLOBAL(int32_t, g_ChatPort, 600);       // the host's listening port and the port a join connects to
VT_GLOBAL(bool, g_AutoHost, false);        // the network window hosts as soon as it opens
VT_GLOBAL(bool, g_AutoConnect, false);     // the network window joins as soon as it opens
VT_GLOBAL(QString, g_OnlineSendBuffer);    // the values of the message being built
VT_GLOBAL(QString, g_CarGraphicName);      // a car's picture as it travels: the part after the cars folder
VT_GLOBAL(int32_t, g_CarGraphicCut, 0);
VT_GLOBAL(int32_t, g_CarGraphicLen, 0);

// The header of the last snapshot read, applied to the race by LoadTIP / LoadTEP.
VT_GLOBAL(int16_t, g_OnlineTurnCar, 0);
VT_GLOBAL(bool, g_OnlineRcvNewRound, false);   // the sender's movement-phase flag
VT_GLOBAL(bool, g_OnlineRcvLocalTurn, false);  // the sender's speed-phase flag
VT_GLOBAL(int16_t, g_OnlineRcvPosition, 0);
VT_GLOBAL(bool, g_OnlineWaitTurn, false);      // this player watches another player's move
VT_GLOBAL(bool, g_OnlineAutoPilot, false);    // the computer drives this player's next move (Auto Pilot)
// A joining player's own car as he set it up: the host's race fills car 1 with the host's car, so it is put
// back when that race ends for him.
// Reset by reset(), not by VT_GLOBAL's assignment of an empty optional: in the sanitized build GCC takes that
// copy for a read of the record's uninitialised fields and warns wherever this header goes.
inline std::optional<CarRecord> g_OnlineOwnCar;
inline const bool g_OnlineOwnCar_registered_ = ::vdata::detail::RegisterReset([] { g_OnlineOwnCar.reset(); });
// The host's walk through the running order.
VT_GLOBAL(int16_t, g_TurnIndex, 0);
VT_GLOBAL(bool, g_AllSpeedsIn, false);
