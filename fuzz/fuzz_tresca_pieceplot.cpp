// libFuzzer target: Tresca's piece plotting file reader.
#include "FuzzSupport.h"
#include "tresca/plotter/modPiecePlot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzsupport::WriteScratch("fuzz.tpi", fuzzsupport::Bytes(data, size));
    // Reads the same scratch file into a fresh plot of each capacity, so the reader is run against
    // both row limits.
    for (int capacity : {tresca::kPlotPieceRows, tresca::kPlotTrackRows}) {
        tresca::PiecePlot plot(capacity);
        try {
            // A FileError is the reader refusing the file; catching it lets the second capacity
            // still get its turn.
            tresca::LoadPieceFile(path, plot);
        } catch (const platform::FileError&) {
        }
    }
    return 0;
}
