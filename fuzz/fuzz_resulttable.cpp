// libFuzzer target: the result-table file reader with its fall-back to the shipped "Default.rst", and the
// section as race files embed it.
#include "FuzzSupport.h"
#include "platform/SeqFile.h"
#include "velmora/data/Globals.h"
#include "velmora/tables/ResultTableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        fuzzsupport::WriteScratch("Default.rst", fuzzsupport::ProgramFile("Default.rst"));
        return true;
    }();
    (void)ready;
    const QByteArray bytes = fuzzsupport::Bytes(data, size);
    vdata::ResetGlobals();
    g_AppFolder = fuzzsupport::Init();
    g_FilePath = fuzzsupport::WriteScratch("fuzz.rst", bytes);
    LoadResultTableFile();
    if (g_LoadError)
        __builtin_trap();  // the shipped tables always load
    platform::SeqReader in = platform::SeqReader::FromText(platform::DecodeText(bytes), "fuzz.rst");
    try {
        ReadResultTableSection(in);
    } catch (const platform::FileError&) {
    }
    return 0;
}
