// libFuzzer target: the season file reader on arbitrary bytes. A file it cannot use must be refused with a
// FileError before anything changes; a file it takes must put a season in force that indexes nothing out of
// range, and must survive being written back and read again.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "FuzzSupport.h"
#include "platform/FileError.h"
#include "platform/SeqFile.h"
#include "velmora/data/Globals.h"
#include "velmora/setup/modSeasonFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString folder = [] {
        const QString f = fuzzsupport::Init();
        g_AppFolder = f;
        g_CarsFolder = f + "Cars/";
        return f;
    }();
    g_SeasonFile = fuzzsupport::WriteScratch("fuzz.sea", fuzzsupport::Bytes(data, size));
    if (!ReadSeasonFile())
        return 0;
    // What the game indexes with the season's numbers.
    volatile int16_t sink = 0;
    for (int r = 1; r <= g_SeasonRaces; ++r)
        for (int p = 1; p <= 40; ++p)
            sink = static_cast<int16_t>(sink + g_SeasonPlaces[r][p]);
    (void)sink;
    if (!UpdateSeasonFile())
        __builtin_trap();  // a file just read must be rewritable
    if (!ReadSeasonFile())
        __builtin_trap();  // and readable again
    (void)folder;
    return 0;
}
