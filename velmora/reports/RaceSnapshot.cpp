#include "velmora/reports/RaceSnapshot.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QUrl>
#include <utility>

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "platform/Twips.h"
#include "velmora/common/modFileError.h"
#include "velmora/data/Globals.h"
#include "velmora/reports/RaceInfo.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/SnapshotStandings.h"
#include "velmora/reports/modReportFormat.h"

namespace {

constexpr int kLeaderCircleDiameter = 45;  // pixels, as the race window's leader circle

std::function<QStringList()>& HighlightSource()
{
    static std::function<QStringList()> source;
    return source;
}

// Pictures read once and kept while their file is unchanged: a snapshot draws the same track and car
// pictures every time.
QImage CachedImage(const QString& path, QImage::Format format)
{
    struct Entry {
        QDateTime modified;
        QImage image;
    };
    static QHash<QString, Entry> cache;
    const QFileInfo info(path);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    auto it = cache.find(path);
    if (it == cache.end() || it->modified != modified) {
        Entry e{modified, info.exists() ? platform::ReadPicture(path) : QImage()};
        if (!e.image.isNull() && e.image.format() != format)
            e.image = e.image.convertToFormat(format);
        it = cache.insert(path, std::move(e));
    }
    return it->image;
}

QString TrackPicturePath()
{
    const QString gif = g_TrackPictureFile.isEmpty() ? platform::ChangeExtension(g_TrackFileName, ".gif")
                                                     : g_TrackPictureFile;
    if (QFileInfo::exists(gif))
        return gif;
    return platform::FindCaseInsensitive(platform::ChangeExtension(gif, ".bmp"));
}

QPoint SpacePixel(int lane, int space)
{
    return QPoint(platform::TwipsToPixels(g_SpaceX[lane][space]), platform::TwipsToPixels(g_SpaceY[lane][space]));
}

// A car stands on the picture when its cell has a place there; a cell at the picture's corner (0, 0) is
// none (a car that has left the track, or one in a pit bay the track does not draw).
bool OnTrack(int car)
{
    const int lane = g_CarLane[car], space = g_CarSpace[car];
    return lane >= 0 && lane <= vdata::kMaxLanes && space >= 0 && space <= vdata::kMaxSpaces &&
           (g_SpaceX[lane][space] != 0 || g_SpaceY[lane][space] != 0);
}

void DrawCar(QPainter& p, int car)
{
    const int lane = g_CarLane[car], space = g_CarSpace[car];
    QString angle = g_SpaceCarAngle[lane][space].trimmed();
    if (angle.isEmpty())
        angle = "0";
    const QImage picture = CachedImage(g_CarGraphic[car] + angle + ".gif", QImage::Format_ARGB32_Premultiplied);
    const QPoint at = SpacePixel(lane, space);
    if (!picture.isNull()) {
        p.drawImage(at - QPoint(picture.width() / 2, picture.height() / 2), picture);
        return;
    }
    // No picture for this car: a marked box with its number, so the car still shows where it stands.
    const QRect box(at - QPoint(9, 6), QSize(18, 12));
    p.fillRect(box, QColor(204, 0, 0));
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, QString::number(car));
}

// The picture goes under the page's name, where the player may keep a file of that name already (a track's own
// picture, when the page is saved among the tracks): it is replaced only when the player agrees. The page's own
// name was asked about by the save dialog that chose it.
bool MayReplacePicture(const QString& picturePath)
{
    if (!QFileInfo::exists(picturePath))
        return true;
    const QFileInfo info(picturePath);
    const QString prompt = "The file  ' " + info.fileName() + " '  is already in the folder\n" +
                           QDir::toNativeSeparators(info.absolutePath()) +
                           "\n\nThe snapshot saves its picture of the track under that name.  Replace the file?";
    return platform::MsgBox(prompt, platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
                            kVelmoraTitle) == platform::vbYes;
}

}  // namespace

QImage RenderTrackSnapshot()
{
    QImage picture = CachedImage(TrackPicturePath(), QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();
    QPainter p(&picture);
    QFont small = p.font();
    small.setPixelSize(9);
    p.setFont(small);
    const std::vector<StandingsRow> rows = SnapshotStandingsRows();
    // Cars that have taken the flag have left the track; the first car still running is the one circled.
    int16_t leader = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->finished || !OnTrack(it->car))
            continue;
        DrawCar(p, it->car);
        leader = it->car;
    }
    if (leader != 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 255), 3));
        p.setBrush(Qt::NoBrush);
        const QPoint c = SpacePixel(g_CarLane[leader], g_CarSpace[leader]);
        p.drawEllipse(c, kLeaderCircleDiameter / 2, kLeaderCircleDiameter / 2);
    }
    p.end();
    return picture;
}

QString SnapshotPicturePath(const QString& pagePath)
{
    const QFileInfo info(pagePath);
    return info.path() + "/" + info.completeBaseName() + ".bmp";
}

QString SnapshotModeLine()
{
    if (g_RaceMode == "Practice")
        return "<B>Practice</B><BR>";
    if (g_RaceMode == "Single")
        return "<B>Single Race</B><BR>";
    if (g_RaceMode == "Season")
        return "<B>Season:  " + HtmlText(g_SeasonName) + "  - Race # " + QString::number(g_SeasonRaceNo) +
               "</B><BR>";
    return QString();
}

bool SaveRaceSnapshot(const QString& pagePath, const QStringList& highlights)
{
    const QString picturePath = SnapshotPicturePath(pagePath);
    if (QFileInfo::exists(TrackPicturePath()) && !MayReplacePicture(picturePath))
        return false;
    // Asked first, so the question is not shown under the hourglass.
    platform::WaitCursor wait;
    const QImage picture = RenderTrackSnapshot();
    if (!picture.isNull()) {
        const QByteArray bytes = BitmapBytes(picture);
        if (bytes.isEmpty() || !WriteReportFile(picturePath, bytes)) {
            platform::MsgBox(ReportSaveFailedMessage(picturePath), platform::vbOKOnly + platform::vbCritical,
                             kVelmoraTitle);
            return false;
        }
    }

    ReportPage page;
    if (!page.Open())
        return false;
    page.Head("Race Results");
    page.LogoTable();
    page.HeadingFontLine();
    const QString mode = SnapshotModeLine();
    if (!mode.isEmpty())
        page.Line(mode);
    page.Line("<BR><BR>");
    WriteRaceInfoBlock(page, CurrentRaceInfoFacts(), RaceInfoForm::Snapshot);

    page.TableOpen(600);
    page.Line("<TR >");
    page.Line({"<TD bgcolor=", "#003366", ">" + g_HtmlTimes2White + "<B>Race Highlights</B></TD>"});
    page.Line("</TR>");
    page.Line("<TR>");
    page.Line("<TD>" + g_HtmlTimes2Black + "<B>" + HtmlText(FastestLapText(g_RaceLaps, g_LapSpeed, g_DriverName)) +
              "</B></TD>");
    page.Line("</TR>");
    page.Line("<TR>");
    page.Line("<TD>");
    for (const QString& line : highlights)
        page.Line(g_HtmlTimes2Black + HtmlText(line) + "<BR>");
    page.Line("</TD>");
    page.Line("</TR>");
    page.Line("</TABLE>");
    page.Line("<BR><BR>");

    page.Line(g_HtmlTimes2Black);
    WriteSnapshotStandings(page);
    page.Line("<BR><BR>");
    if (!picture.isNull()) {
        const QString name = QString::fromUtf8(QUrl::toPercentEncoding(QFileInfo(picturePath).fileName()));
        page.Line({"<IMG SRC=", "\"" + HtmlText(name) + "\"", " BORDER=", 0, ">"});
    }
    page.DateFooter();
    return page.Close() && SaveReportPageAs(pagePath);
}

void SetRaceSnapshotHighlights(std::function<QStringList()> source) { HighlightSource() = std::move(source); }

QStringList RaceSnapshotHighlights() { return HighlightSource() ? HighlightSource()() : QStringList(); }
