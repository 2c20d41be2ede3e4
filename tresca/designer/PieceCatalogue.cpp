/*
 * Builds the piece catalogue from the five header integers of every *.tpi file in a folder, then
 * filters it into the category tree offered at the insertion cursor. LoadCatalogue runs first;
 * PieceTree and NodePicture work only from the entries and folder it returns. Files are read on
 * several threads, but each result is stored at its own index and appended in one pass afterwards,
 * so entries keep the folder's name order.
 */
#include "tresca/designer/PieceCatalogue.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "platform/FileError.h"
#include "platform/SeqFile.h"
#include "tresca/designer/TrackDesign.h"
#include "tresca/pieces/PieceCategories.h"
#include "tresca/plotter/modPiecePlot.h"

namespace tresca {

namespace {

using pieces::PieceCategory;

// Beyond its category, the tree offers only what joins the cursor; straights only in their plain length.
bool Listed(const PieceCategory& row, const CatalogEntry& e, int lanes, int direction)
{
    // Besides belonging to the category, a piece must enter at the cursor's direction and with the
    // cursor's lane count.
    if (!pieces::InPieceCategory(row, e.type, e.entryLanes) || e.entryAngle != direction || e.entryLanes != lanes)
        return false;
    return row.type != kTypeStraight || pieces::IsPlainStraightName(e.file);
}

// A plotting file's first line, when the file reads and has its picture beside it.
std::optional<CatalogEntry> ReadEntry(const QString& folder, const QString& file)
{
    CatalogEntry e;
    e.file = file;
    try {
        // The reader is limited to kMaxPieceFileBytes. A FileError from opening or from any of the
        // five reads, such as a short file or an item that is not a number, drops the file.
        platform::SeqReader in(folder + file, kMaxPieceFileBytes);
        e.entryAngle = in.ReadInt();
        e.exitAngle = in.ReadInt();
        e.type = in.ReadInt();
        e.entryLanes = in.ReadInt();
        e.exitLanes = in.ReadInt();
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
    if (!QFile::exists(PictureOf(folder + file)))
        return std::nullopt;
    return e;
}

}  // namespace

PieceCatalogue LoadCatalogue(const QString& folder, QStringList* skipped)
{
    PieceCatalogue catalogue;
    catalogue.folder = folder;
    // Only regular files are listed, sorted by name without regard to case.
    const QStringList files =
        QDir(folder).entryList({"*.tpi"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Hundreds of small files, read while the designer starts: opening each is most of the time, so a few
    // threads share them.
    std::vector<std::optional<CatalogEntry>> read(files.size());
    // Every thread takes the next index with an atomic fetch-and-increment, so each file is read
    // once and each read[i] has a single writer, with no lock.
    std::atomic<qsizetype> next = 0;
    auto work = [&] {
        for (qsizetype i = next++; i < files.size(); i = next++)
            read[i] = ReadEntry(folder, files[i]);
    };
    {
        // With fewer than 64 files the calling thread does all the work. Otherwise
        // hardware_concurrency, which may be 0, is clamped to 1-4; for example, on 8 cores there
        // are 3 helpers plus the caller.
        const unsigned threads = files.size() < 64 ? 1 : std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        // The jthreads join when this block ends, so every read[i] is complete before the loop
        // below runs.
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work();
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Once 1001 entries are kept, every further file is skipped, even a readable one. skipped
        // must not be null whenever any file may be skipped.
        if (static_cast<int>(catalogue.entries.size()) >= kMaxCatalogEntries || !read[i])
            skipped->append(files[i]);
        else
            catalogue.entries.push_back(*read[i]);
    }
    return catalogue;
}

QString NodeText(const QString& file)
{
    QString text = file;
    // For example, "C90_2_1_R.tpi" becomes "C90_2_1_R"; the extension is matched without regard to
    // case, and the result is trimmed.
    if (text.endsWith(".tpi", Qt::CaseInsensitive))
        text.chop(4);
    return text.trimmed();
}

QString NodePicture(const PieceCatalogue& catalogue, const QString& nodeText)
{
    // This expects node text, so the ".tpi" is already gone before ".gif" is added.
    return PictureOf(catalogue.folder + nodeText + ".gif");
}

std::vector<TreeCategory> PieceTree(const PieceCatalogue& catalogue, bool startFinishPlaced, int cursorLanes,
                                    int cursorDirection)
{
    std::vector<TreeCategory> tree;
    // A node's key is the category prefix followed by the entry's index (prefix P with index 12
    // gives P12), so a key leads back to catalogue.entries.
    auto add = [&](TreeCategory& category, const char* prefix, size_t i) {
        category.pieces.push_back({prefix + QString::number(i), NodeText(catalogue.entries[i].file)});
    };
    // Before the start/finish piece is placed only its category is offered, and every piece of it.
    for (const PieceCategory& row : pieces::PieceCategories()) {
        const bool startFinish = row.type == kTypeStartFinish;
        // This test lets through only the start/finish category before placement, and every other
        // category after it.
        if (startFinish == startFinishPlaced)
            continue;
        TreeCategory category{row.key, row.caption, {}};
        for (size_t i = 0; i < catalogue.entries.size(); ++i) {
            const CatalogEntry& e = catalogue.entries[i];
            // The start/finish category lists every start/finish entry regardless of the cursor;
            // all other categories go through Listed.
            if (startFinish ? e.type == kTypeStartFinish : Listed(row, e, cursorLanes, cursorDirection))
                add(category, row.piecePrefix, i);
        }
        // A category is added even when no piece matches, so its node still appears.
        tree.push_back(category);
    }
    return tree;
}

bool IsCategoryKey(const QString& key)
{
    return key == pieces::kPieceTreeRootKey || pieces::FindPieceCategory(key) != nullptr;
}

}  // namespace tresca
