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

// A fresh game state in a temporary program folder (with the build's tracks, cars and logo), markup built,
// and the footer's clock fixed at Monday, Mar 5 2007, 14:07:09.
class ReportsTest : public testing::Test {
protected:
    explicit ReportsTest(bool withGenerated = false) : m_folder(withGenerated)
    {
        vdata::ResetGlobals();
        g_AppFolder = m_folder.Path();
        g_TracksFolder = g_AppFolder + "Tracks/";
        g_CarsFolder = g_AppFolder + "Cars/";
        g_CarFileFolder = g_CarsFolder;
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

    testsupport::TempProgramFolder m_folder;
};

// Same, with the build's generated pictures and tracks copied in.
class ReportsWithPicturesTest : public ReportsTest {
protected:
    ReportsWithPicturesTest() : ReportsTest(true) {}
};
