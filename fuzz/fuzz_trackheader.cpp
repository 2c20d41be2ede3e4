// libFuzzer target: the track chooser's preview reader (the leading items of a track file).
#include "FuzzSupport.h"
#include "velmora/engine/TrackModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzsupport::WriteScratch("fuzz.trk", fuzzsupport::Bytes(data, size));
    try {
        ReadTrackHeader(path);
    } catch (const platform::FileError&) {
    }
    return 0;
}
