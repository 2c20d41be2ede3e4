#include "tresca/designer/PieceCatalogue.h"

#include <QDir>
#include <QFile>

#include "platform/FileError.h"
#include "platform/SeqFile.h"
#include "tresca/designer/TrackDesign.h"
#include "tresca/plotter/modPiecePlot.h"

namespace tresca {

namespace {

struct CategoryRow {
    const char* key;
    const char* caption;
    const char* prefix;
    int type;
    int lanes;  // straights only; 0 any
};

// In the order the tree shows them.
constexpr CategoryRow kCategories[] = {
    {"ST2", "Straights - 2 Lane", "S", kTypeStraight, 2},
    {"ST3", "Straights - 3 Lane", "S", kTypeStraight, 3},
    {"LT", "Straights - Lane Transitions", "LT", kTypeLaneTransition, 0},
    {"C45", "45 Degree Curves", "C45", kTypeCurve45, 0},
    {"C90", "90 Degree Curves", "C90", kTypeCurve90, 0},
    {"C135", "135 Degree Curves", "C135", kTypeCurve135, 0},
    {"C180", "180 Degree Curves", "C180", kTypeCurve180, 0},
    {"CH", "Chicanes", "CH", kTypeChicane, 0},
};

// Straight variants are for Connect Ends and the stretch commands, not for the tree.
bool PlainStraightName(const QString& file)
{
    return file.mid(2, 2) != "S3" && file.mid(2, 1) != "L";
}

bool Listed(const CategoryRow& row, const CatalogEntry& e, int lanes, int direction)
{
    if (e.type != row.type || e.entryAngle != direction || e.entryLanes != lanes)
        return false;
    return row.type != kTypeStraight || (e.entryLanes == row.lanes && PlainStraightName(e.file));
}

}  // namespace

PieceCatalogue LoadCatalogue(const QString& folder, QStringList* skipped)
{
    PieceCatalogue catalogue;
    catalogue.folder = folder;
    const QStringList files =
        QDir(folder).entryList({"*.tpi"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        if (static_cast<int>(catalogue.entries.size()) >= kMaxCatalogEntries) {
            skipped->append(file);
            continue;
        }
        CatalogEntry e;
        e.file = file;
        try {
            platform::SeqReader in(folder + file);
            e.entryAngle = in.ReadInt();
            e.exitAngle = in.ReadInt();
            e.type = in.ReadInt();
            e.entryLanes = in.ReadInt();
            e.exitLanes = in.ReadInt();
        } catch (const platform::FileError&) {
            skipped->append(file);
            continue;
        }
        if (!QFile::exists(PictureOf(folder + file))) {
            skipped->append(file);
            continue;
        }
        catalogue.entries.push_back(e);
    }
    return catalogue;
}

QString NodeText(const QString& file)
{
    QString text = file;
    if (text.endsWith(".tpi", Qt::CaseInsensitive))
        text.chop(4);
    return text.trimmed();
}

QString NodePicture(const PieceCatalogue& catalogue, const QString& nodeText)
{
    return PictureOf(catalogue.folder + nodeText + ".gif");
}

std::vector<TreeCategory> PieceTree(const PieceCatalogue& catalogue, bool startFinishPlaced, int cursorLanes,
                                    int cursorDirection)
{
    std::vector<TreeCategory> tree;
    auto add = [&](TreeCategory& category, const char* prefix, size_t i) {
        category.pieces.push_back({prefix + QString::number(i), NodeText(catalogue.entries[i].file)});
    };
    if (!startFinishPlaced) {
        TreeCategory sf{"SF", "Start/Finish Line", {}};
        for (size_t i = 0; i < catalogue.entries.size(); ++i)
            if (catalogue.entries[i].type == kTypeStartFinish)
                add(sf, "SF", i);
        tree.push_back(sf);
        return tree;
    }
    for (const CategoryRow& row : kCategories) {
        TreeCategory category{row.key, row.caption, {}};
        for (size_t i = 0; i < catalogue.entries.size(); ++i)
            if (Listed(row, catalogue.entries[i], cursorLanes, cursorDirection))
                add(category, row.prefix, i);
        tree.push_back(category);
    }
    return tree;
}

bool IsCategoryKey(const QString& key)
{
    static const QStringList keys = {"R", "SF", "ST2", "ST3", "LT", "C45", "C90", "C135", "C180", "CH"};
    return keys.contains(key);
}

}  // namespace tresca
