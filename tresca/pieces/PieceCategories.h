#pragma once

#include <QString>
#include <array>

// The piece categories both piece trees of Tresca show: the keys, captions and piece-key prefixes,
// and which pieces belong to each by their plotting file's first line.
namespace tresca::pieces {

inline const QString kPieceTreeRootKey = QStringLiteral("R");
inline const QString kPieceTreeRootCaption = QStringLiteral("Track Pieces");

struct PieceCategory {
    const char* key;
    const char* caption;
    const char* piecePrefix;  // a piece node's key is this prefix and its catalogue position
    int type;                 // type code of the pieces listed
    int entryLanes;           // 0: any lane count
};

// "SF" first, then "ST2", "ST3", "LT", "C45", "C90", "C135", "C180", "CH".
const std::array<PieceCategory, 9>& PieceCategories();
// The category of this key, or nullptr.
const PieceCategory* FindPieceCategory(const QString& key);
// Whether a piece of this type and entry lane count belongs to the category (no other condition).
bool InPieceCategory(const PieceCategory& category, int type, int entryLanes);
// The designer lists a straight only when characters 3 to 4 of its file name are not "S3" and
// character 3 is not "L": the long and short variants are for closing a track, not for building it.
bool IsPlainStraightName(const QString& fileName);

}  // namespace tresca::pieces
