/*
 * Reads a saved track file back field by field: distance, four texts, five setup values, lane,
 * speed-row and row counts, one space per lane and row, the numbered groups of lane pairs, the
 * podium and the pit entry and exit. Each value is read in the order it must appear; a read that
 * fails throws.
 */
#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "platform/SeqFile.h"
#include "platform/TypedText.h"
#include "tresca/trackfiles/modTrackFile.h"

// The whole track file read back item by item (platform::FileError when it cannot be).
struct ReadTrack {
    double miles = 0;
    QString texts[4];
    double setup[5] = {};
    int lanes = 0, speedRows = 0, rows = 0;
    struct Space {
        double x;
        int32_t y;
        double apex, maxSpeed;
        bool isNull;
        double laneIndex;
        int carAngle;
    };
    std::vector<Space> spaces;
    std::vector<std::vector<std::pair<int, int>>> groups;
    double podiumX = 0;
    int32_t podiumY = 0;
    int pitEntry = 0, pitExit = 0;
    bool endsAfterPit = false;

    explicit ReadTrack(const QString& path)
    {
        platform::SeqReader in(path, tresca::kMaxTrackFileBytes);
        miles = in.ReadDouble();
        // No longer than the game reads a track's description texts (the bound both programs share).
        for (QString& t : texts)
            t = in.ReadString(platform::kMaxTypedTextLength);
        for (double& v : setup)
            v = in.ReadDouble();
        lanes = in.ReadInt();
        speedRows = in.ReadInt();
        rows = in.ReadInt();
        // Spaces are stored lane by lane, each lane holding rows spaces.
        for (int i = 0; i < lanes * rows; ++i) {
            Space s{};
            s.x = in.ReadDouble();
            s.y = in.ReadLong();
            s.apex = in.ReadDouble();
            s.maxSpeed = in.ReadDouble();
            s.isNull = in.ReadBool();
            s.laneIndex = in.ReadDouble();
            s.carAngle = in.ReadInt();
            spaces.push_back(s);
        }
        groups.resize(static_cast<size_t>(in.ReadInt()));
        for (size_t g = 0; g < groups.size(); ++g) {
            // Group numbers must run 1, 2, …; a mismatch fails the test but reading carries on.
            EXPECT_EQ(in.ReadInt(), static_cast<int>(g + 1));
            const int pairs = in.ReadInt();
            for (int p = 0; p < pairs; ++p) {
                // The lane is read on its own line because the order in which function arguments
                // are evaluated is unspecified.
                const int lane = in.ReadInt();
                groups[g].emplace_back(lane, in.ReadInt());
            }
        }
        podiumX = in.ReadDouble();
        podiumY = in.ReadLong();
        pitEntry = in.ReadInt();
        pitExit = in.ReadInt();
        // True only when nothing follows the pit exit.
        endsAfterPit = in.Eof();
    }
    // Lane and space count from 1: with 8 rows, lane 2 space 3 is index 8 + 2 = 10. at() throws
    // when the index is out of range.
    const Space& At(int lane, int space) const { return spaces.at(static_cast<size_t>((lane - 1) * rows + space - 1)); }
};
