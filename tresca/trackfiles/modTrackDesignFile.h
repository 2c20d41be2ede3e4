#pragma once

#include <QString>

#include "platform/SeqFile.h"
#include "platform/TypedText.h"
#include "tresca/designer/TrackDesign.h"

// The design file (".tdf"): the description, set-up, podium and panel places, the options, the start
// point and the list of pieces, from which a design is rebuilt piece by piece.
namespace tresca {

// The largest design file Tresca writes: the header value and the four description texts as long as their boxes
// take, the set-up, podium, panel and span values, the start point, the piece count, area and kerb, and the most
// pieces, each named by a path (some 4.5 MB). A larger file is damaged, and is refused before it is read.
inline constexpr qsizetype kMaxDesignFileBytes =
    platform::ValueItemsBytes(1) + 4 * platform::TextItemBytes(platform::kMaxTypedTextLength) +
    platform::ValueItemsBytes(10 + 5) + qsizetype(kMaxPieces) * platform::kMaxPathItemBytes;

// Writes the design file; the old file stays when the write fails (platform::FileError).
void WriteDesignFile(const TrackDesign& design, const QString& path);

// Reads a design file and replays it into `design`. A file that cannot be read, or that names a
// piece outside the piece folder, is reported naming the design file and leaves the design as it
// was; a piece that cannot be replayed stops the load there (reported the same way), the pieces
// before it staying placed. True when the whole design was placed.
bool LoadDesignFile(TrackDesign& design, const QString& path);

// Says that a file could not be written.
void ReportSaveError(const QString& path);

// The commands: the path comes from g_TrackDesignPath while g_SavingTrack is set (from
// g_ReloadDesignPath while g_ReloadDesign is set), otherwise from a file dialog; a cancelled dialog
// ends the command with nothing changed. True when the file was written (read).
bool cmdSaveTDF_Click(TrackDesign& design);
bool cmdLoadTDF_Click(TrackDesign& design);

}  // namespace tresca
