// libFuzzer target: Tresca's design file loader over the pieces of the build's program folder.
#include "FuzzSupport.h"
#include "tresca/designer/TrackDesign.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/trackfiles/modTrackDesignFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzsupport::WriteScratch("fuzz.tdf", fuzzsupport::Bytes(data, size));
    tresca::ResetTrescaGlobals();
    tresca::g_AppFolder = QString(VT_PROGRAM_DIR) + "/";
    tresca::TrackDesign design;
    tresca::LoadDesignFile(design, path);
    return 0;
}
