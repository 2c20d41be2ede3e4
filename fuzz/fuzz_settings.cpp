// libFuzzer target: the settings file and the default car file it names, read as the start-up reads them.
// The input is the settings file, then (after a byte 0x1E, when there is one) the default car file;
// without it the shipped car file is used.
#include "FuzzSupport.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/modSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzsupport::Bytes(data, size);
    const qsizetype split = bytes.indexOf('\x1e');
    fuzzsupport::WriteScratch("VLM.ini", split < 0 ? bytes : bytes.left(split));
    fuzzsupport::WriteScratch("Default.crs", split < 0 ? fuzzsupport::ProgramFile("Default.crs") : bytes.mid(split + 1));
    vdata::ResetGlobals();
    g_AppFolder = fuzzsupport::Init();
    g_CarsFolder = g_AppFolder + "Cars/";
    ApplyBuiltInSettings();
    if (LoadSettings()) {
        // Whatever a whole file says, the settings stay within what the dialog offers.
        if (g_RaceLaps < 1 || g_RaceLaps > 100 || g_CarCount < 1 || g_CarCount > 20 || g_CarMoveDelay < 10 ||
            g_CarMoveDelay > 400)
            __builtin_trap();
    }
    return 0;
}
