// libFuzzer target: the track loader on arbitrary bytes. A file it cannot use must be refused with a
// FileError and leave the model as it was; nothing may crash or write outside the tables.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "platform/FileError.h"
#include "platform/SeqFile.h"
#include "velmora/engine/TrackModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::SeqReader in = platform::SeqReader::FromText(platform::DecodeText(bytes), "fuzz.trk");
    try {
        LoadTrackModelFrom(in, "fuzz.trk");
    } catch (const platform::FileError&) {
    }
    return 0;
}
