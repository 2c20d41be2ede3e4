#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The piece catalogue: the plotting files of "Track Pieces/" read once at start-up, and the piece tree
// built from it for the insertion cursor.
namespace tresca {

constexpr int kMaxCatalogEntries = 1001;

struct CatalogEntry {
    QString file;  // the file name, ".tpi" included
    int16_t entryAngle = 0;
    int16_t exitAngle = 0;
    int16_t type = 0;
    int16_t entryLanes = 0;
    int16_t exitLanes = 0;
};

struct PieceCatalogue {
    QString folder;  // ending with "/"
    std::vector<CatalogEntry> entries;
};

// Reads the first line of every plotting file in `folder`, in name order. A file that cannot be read
// or has no picture beside it is left out and its name added to `skipped`; so are files beyond the
// catalogue's 1001 entries.
PieceCatalogue LoadCatalogue(const QString& folder, QStringList* skipped);

// What the tree shows of a catalogue file ("C90_2_1_R") and the picture it stands for.
QString NodeText(const QString& file);
QString NodePicture(const PieceCatalogue& catalogue, const QString& nodeText);

struct TreeNode {
    QString key;
    QString text;
};
struct TreeCategory {
    QString key;
    QString caption;
    std::vector<TreeNode> pieces;
};

// The categories and pieces the tree offers: before the start/finish line is placed only start/finish
// pieces, afterwards the eight categories with the pieces whose entry matches the cursor.
std::vector<TreeCategory> PieceTree(const PieceCatalogue& catalogue, bool startFinishPlaced, int cursorLanes,
                                    int cursorDirection);

// True for the keys of the categories (and the root).
bool IsCategoryKey(const QString& key);

}  // namespace tresca
