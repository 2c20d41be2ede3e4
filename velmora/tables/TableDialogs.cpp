/*
 * Returns the installed dialogs or, when none is set, a static headless default whose dice dialog
 * rolls its table immediately.
 */
#include "velmora/tables/TableDialogs.h"

#include "velmora/tables/modResultTables.h"

namespace {
TableDialogs* g_installed = nullptr;
}

TableDialogs& TableWindows()
{
    static HeadlessTableDialogs headless;
    return g_installed ? *g_installed : headless;
}

void SetTableDialogs(TableDialogs* dialogs) { g_installed = dialogs; }

void HeadlessTableDialogs::ShowDiceDialog(DiceTable table) { RollTable(table); }
