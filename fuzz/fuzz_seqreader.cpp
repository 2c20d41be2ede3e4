// Feeds arbitrary bytes to the text-file reader: it must end every read with an item or a FileError,
// never crash or spin.
#include <cstddef>
#include <cstdint>

#include "platform/SeqFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the pattern of item kinds read, as different file layouts would.
    const uint8_t pattern = data[0];
    const QString text =
        platform::DecodeText(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1)));
    platform::SeqReader reader = platform::SeqReader::FromText(text, "fuzz");
    try {
        for (int i = 0; !reader.Eof(); ++i) {
            switch ((pattern >> (2 * (i % 4))) & 3) {
            case 0: reader.ReadString(); break;
            case 1: reader.ReadInt(); break;
            case 2: reader.ReadDouble(); break;
            default: (i & 4) ? reader.LineInput() : (reader.ReadBool() ? QString() : QString()); break;
            }
        }
    } catch (const platform::FileError&) {
    }
    return 0;
}
