// libFuzzer target: the team file reader, from a file on disk as the set-up windows read it.
#include <QStringList>

#include "FuzzSupport.h"
#include "velmora/common/modCarFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzsupport::WriteScratch("fuzz.tms", fuzzsupport::Bytes(data, size));
    QStringList teams;
    if (!ReadTeamFile(path, teams) && !teams.isEmpty())
        __builtin_trap();  // a refused file leaves no names
    return 0;
}
