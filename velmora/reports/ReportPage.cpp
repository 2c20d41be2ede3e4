#include "velmora/reports/ReportPage.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QUrl>
#include <cstdlib>
#include <utility>

#include "platform/Dialogs.h"
#include "platform/HtmlView.h"
#include "platform/RichTextBox.h"
#include "platform/SafeSave.h"
#include "platform/VbNum.h"
#include "velmora/common/modFileError.h"
#include "velmora/data/Globals.h"
#include "velmora/reports/modReportFormat.h"

namespace {

ReportClock& Clock()
{
    static ReportClock clock;
    return clock;
}

QDateTime Now() { return Clock() ? Clock()() : QDateTime::currentDateTime(); }

void TellSaveFailed(const QString& path)
{
    platform::MsgBox(ReportSaveFailedMessage(path), platform::vbOKOnly + platform::vbCritical, kVelmoraTitle);
}

}  // namespace

bool WriteReportFile(const QString& target, const QByteArray& data) { return platform::SaveWholeFile(target, data); }

// A 24-bit Windows bitmap, rows bottom up, each padded to four bytes; written here in one piece because a
// snapshot's track picture is large and Qt's writer feeds a device a row at a time.
QByteArray BitmapBytes(const QImage& picture)
{
    if (picture.isNull())
        return QByteArray();
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    const int rowBytes = (width * 3 + 3) & ~3;
    const quint32 dataSize = static_cast<quint32>(rowBytes) * static_cast<quint32>(height);
    QByteArray bytes(static_cast<qsizetype>(54 + dataSize), '\0');
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<uchar>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<quint32>(width));
    put32(22, static_cast<quint32>(height));
    out[26] = 1;   // planes
    out[28] = 24;  // bits per pixel
    put32(34, dataSize);
    put32(38, 2835);  // 72 dots per inch
    put32(42, 2835);
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* row = out + 54 + static_cast<qsizetype>(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<uchar>(qBlue(src[x]));
            row[3 * x + 1] = static_cast<uchar>(qGreen(src[x]));
            row[3 * x + 2] = static_cast<uchar>(qRed(src[x]));
        }
    }
    return bytes;
}

PageItem::PageItem(int number)
    : m_text((number < 0 ? QString("-") : QString(" ")) + QString::number(std::abs(static_cast<long long>(number))) +
             " ")
{
}

void SetReportClock(ReportClock clock) { Clock() = std::move(clock); }

QDateTime ReportNow() { return Now(); }

ReportPage::~ReportPage() = default;

bool ReportPage::Open()
{
    g_HtmlTempFile = g_AppFolder + "TempHTML.html";
    m_text.clear();
    // The page is saved as every file is, to a temporary file made now, so that a folder that cannot be written is
    // told before the report is built; what is not a regular file where the page goes is refused, not waited on.
    m_file = std::make_unique<QSaveFile>(g_HtmlTempFile);
    m_open = platform::SaveMayReplace(g_HtmlTempFile) && m_file->open(QIODevice::WriteOnly);
    if (!m_open) {
        m_file.reset();
        TellSaveFailed(g_HtmlTempFile);
    }
    return m_open;
}

void ReportPage::Line(std::initializer_list<PageItem> items)
{
    for (const PageItem& item : items)
        m_text += item.Text();
    m_text += "\r\n";
}

void ReportPage::Line(const QString& text)
{
    m_text += text;
    m_text += "\r\n";
}

const char* const ReportPage::kFitStyle = "<STYLE>TABLE { max-width: 100%; } BODY { overflow-wrap: anywhere; }</STYLE>";

void ReportPage::Head(const QString& titleSuffix)
{
    Line("<HTML><HEAD>");
    Line("<TITLE>Velmora 2007 - " + titleSuffix + "</TITLE>");
    // A name of the greatest length, in wide letters, has no blank to wrap at: it may wrap anywhere on its line
    // or in its cell, and a table is never wider than the window that shows it.
    Line(kFitStyle);
    Line("<BODY>");
}

void ReportPage::LogoTable()
{
    Line({"<TABLE BORDER=", 4, " CELLPADDING=", 6, "  CELLSPACING=", 2, ">"});
    Line("<TR>");
    Line({"<TH><IMG SRC=", QuotedFileUrl(ReportLogoPath()), " BORDER=", 0, "></TH>"});
    Line("</TR>");
    Line("</TABLE>");
}

void ReportPage::HeadingFontLine() { Line(R"(<FONT FACE = "Times New Roman"SIZE ="3">)"); }

void ReportPage::TableOpen(int width)
{
    Line({"<TABLE BORDER=", 4, " CELLPADDING=", 2, "  CELLSPACING=", 2, " WIDTH=", width, ">"});
}

void ReportPage::DateFooter()
{
    const QDateTime now = Now();
    Line("<BR><BR>" + g_HtmlTimes1Black + platform::FormatLongDate(now.date()) + "\t" +
         platform::FormatTimeAmPm(now.time()));
}

bool ReportPage::Close()
{
    Line("</FONT></BODY></HEAD></HTML>");
    if (!m_open)
        return false;
    const QByteArray data = m_text.toUtf8();
    const bool ok = m_file->write(data) == data.size() && platform::CommitSafely(*m_file);
    m_file.reset();
    m_open = false;
    if (!ok) {
        TellSaveFailed(g_HtmlTempFile);
        return false;
    }
    return true;
}

QString ReportLogoPath() { return g_AppFolder + "Reports/VLM2007.bmp"; }

bool WriteReportLogo(const QString& path)
{
    QImage logo(420, 96, QImage::Format_RGB32);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, logo.width(), 0);
    sky.setColorAt(0, QColor(0, 51, 102));
    sky.setColorAt(1, QColor(28, 96, 170));
    p.fillRect(logo.rect(), sky);
    // A chequered flag on the left.
    const int cell = 11;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            p.fillRect(16 + c * cell, 15 + r * cell, cell, cell, (r + c) % 2 ? Qt::black : Qt::white);
    p.setPen(QPen(QColor(200, 200, 200), 3));
    p.drawLine(15, 14, 15, 86);
    // The name with a speed streak under it.
    QFont name("DejaVu Serif", 34, QFont::Bold, true);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QRect(100, 6, 310, 56), Qt::AlignLeft | Qt::AlignVCenter, "Velmora");
    QFont year("DejaVu Sans", 16, QFont::Bold);
    p.setFont(year);
    p.setPen(QColor(255, 204, 0));
    p.drawText(QRect(300, 8, 110, 56), Qt::AlignRight | Qt::AlignVCenter, "2007");
    p.fillRect(100, 64, 300, 5, QColor(204, 0, 0));
    p.fillRect(130, 74, 270, 3, QColor(255, 204, 0));
    p.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray bytes = BitmapBytes(logo);
    return !bytes.isEmpty() && WriteReportFile(path, bytes);
}

QString QuotedFileUrl(const QString& path)
{
    return "\"" + HtmlText(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)) +
           "\"";
}

void ShowReportPage(platform::HtmlView& view) { view.Navigate(g_HtmlTempFile, platform::navNoHistory); }

bool SaveReportPageAs(const QString& target)
{
    const bool ok = platform::CopyFileSafely(g_HtmlTempFile, target);
    if (!ok)
        TellSaveFailed(target);
    return ok;
}

bool SaveReportRtfAs(const platform::RichTextBox& box, const QString& target)
{
    // The markup is followed by a line end, as every rich-text report file of the game ends.
    const bool ok = WriteReportFile(target, box.TextRTF().toLatin1() + "\r\n");
    if (!ok)
        TellSaveFailed(target);
    return ok;
}

QString ReportSaveFailedMessage(const QString& path)
{
    return "The report could not be written to  ' " + path + " ' .  ";
}
