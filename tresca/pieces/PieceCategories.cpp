/*
 * Holds the fixed table of piece categories and the tests that sort a piece into one. The table is
 * built once as a function-local static and returned by reference. FindPieceCategory searches it
 * by key, InPieceCategory matches by type code and entry lane count, and IsPlainStraightName
 * filters straights by file name.
 */
#include "tresca/pieces/PieceCategories.h"

#include "tresca/plotter/modPiecePlot.h"

namespace tresca::pieces {

const std::array<PieceCategory, 9>& PieceCategories()
{
    static const std::array<PieceCategory, 9> table{{
        {"SF", "Start/Finish Line", "SF", kTypeStartFinish, 0},
        {"ST2", "Straights - 2 Lane", "S", kTypeStraight, 2},
        {"ST3", "Straights - 3 Lane", "S", kTypeStraight, 3},
        {"LT", "Straights - Lane Transitions", "LT", kTypeLaneTransition, 0},
        {"C45", "45 Degree Curves", "C45", kTypeCurve45, 0},
        {"C90", "90 Degree Curves", "C90", kTypeCurve90, 0},
        {"C135", "135 Degree Curves", "C135", kTypeCurve135, 0},
        {"C180", "180 Degree Curves", "C180", kTypeCurve180, 0},
        {"CH", "Chicanes", "CH", kTypeChicane, 0},
    }};
    return table;
}

const PieceCategory* FindPieceCategory(const QString& key)
{
    // Linear, case-sensitive search. The returned pointer points into the static table, so it
    // stays valid for the program's life.
    for (const PieceCategory& c : PieceCategories())
        if (key == QLatin1String(c.key))
            return &c;
    return nullptr;
}

bool InPieceCategory(const PieceCategory& category, int type, int entryLanes)
{
    // An entryLanes of 0 accepts any count. ST2 and ST3 share the straight type and differ only
    // here.
    return type == category.type && (category.entryLanes == 0 || entryLanes == category.entryLanes);
}

bool IsPlainStraightName(const QString& fileName)
{
    // mid is zero-based. "S_S3_2_1_R" gives "S3" and "S_L_2_1_R" gives "L", so both are rejected;
    // "S_2_1_R" gives "2_" and "2", so it is accepted.
    return fileName.mid(2, 2) != QLatin1String("S3") && fileName.mid(2, 1) != QLatin1String("L");
}

}  // namespace tresca::pieces
