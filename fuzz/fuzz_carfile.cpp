// libFuzzer target: the car file reader. A file it cannot use is refused whole with a FileError; one it
// takes can be put in force.
#include "FuzzSupport.h"
#include "platform/SeqFile.h"
#include "velmora/data/Globals.h"
#include "velmora/common/modCarFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Init();
    vdata::ResetGlobals();
    g_CarsFolder = fuzzsupport::Init() + "Cars/";
    platform::SeqReader in =
        platform::SeqReader::FromText(platform::DecodeText(fuzzsupport::Bytes(data, size)), "fuzz.crs");
    try {
        StoreCarFile(ReadCarFile(in), true);
    } catch (const platform::FileError&) {
    }
    return 0;
}
