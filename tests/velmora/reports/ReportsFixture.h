#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "support/ProgramFolder.h"
#include "velmora/data/Globals.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/engine/ComputerRace.h"

// A fresh game state in a temporary program folder with its "Reports" folder and logo, markup built, and the
// footer's clock fixed at Monday, Mar 5 2007, 14:07:09. Tracks and car pictures are read from the build's
// program folder.
class ReportsTest : public testing::Test {
protected:
    ReportsTest()
    {
        vdata::ResetGlobals();
        g_AppFolder = m_folder.Path();
        g_TracksFolder = QString(VT_PROGRAM_DIR) + "/Tracks/";
        g_CarsFolder = QString(VT_PROGRAM_DIR) + "/Cars/";
        g_CarFileFolder = g_CarsFolder;
        EXPECT_TRUE(WriteReportLogo(ReportLogoPath()));
        HtmlFontCell();
        SetReportClock([] { return QDateTime(QDate(2007, 3, 5), QTime(14, 7, 9)); });
    }
    ~ReportsTest() override { SetReportClock({}); }

    // The lines of a file (CR LF ends), without the empty piece after the last line end.
    static QStringList Lines(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.pop_back();
        return lines;
    }

    // Loads a shipped track with the shipped cars and result tables; the program folder stays the test's.
    void LoadShippedRace(const QString& track)
    {
        ASSERT_TRUE(LoadComputerRaceFiles(QString(VT_PROGRAM_DIR) + "/", g_TracksFolder + track));
        g_AppFolder = m_folder.Path();
    }

    testsupport::TempProgramFolder m_folder;
};
