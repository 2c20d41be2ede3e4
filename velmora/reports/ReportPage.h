#pragma once

#include <QDateTime>
#include <QSaveFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

#include "velmora/data/GlobalsCore.h"

namespace platform {
class HtmlView;
class RichTextBox;
}  // namespace platform

// Full path of the page file every report is written to: the program folder's "TempHTML.html".
VT_GLOBAL(QString, g_HtmlTempFile);

// One item of a page line: text as it stands, or a number standing alone, which the page writes with a
// blank before it (a minus sign when negative) and one after it: 4 -> " 4 ".
class PageItem {
public:
    PageItem(const char* text) : m_text(QString::fromUtf8(text)) {}
    PageItem(const QString& text) : m_text(text) {}
    PageItem(int number);
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// The clock of the date footer; tests put a fixed time in.
using ReportClock = std::function<QDateTime()>;
// Installs the clock; an empty one goes back to the system's.
void SetReportClock(ReportClock clock);
// The time the report clock gives now.
QDateTime ReportNow();

// The report page being written: "TempHTML.html" in the program folder, from the start, one line at a time
// with CR LF line ends, UTF-8. Open reports a folder that cannot be written once, with the path.
class ReportPage {
public:
    ReportPage() = default;
    ~ReportPage();
    ReportPage(const ReportPage&) = delete;
    ReportPage& operator=(const ReportPage&) = delete;

    // Sets g_HtmlTempFile and opens it; false (after telling the player) when it cannot be created.
    bool Open();
    // Writes the items one after the other and a line end.
    void Line(std::initializer_list<PageItem> items);
    void Line(const QString& text);
    // The frame's pieces: head with the title suffix ("Race Results"), logo table, size-3 heading font
    // line, opening line of a section table, date footer and the closing line.
    void Head(const QString& titleSuffix);
    // The style line of the head, which fits the tables to the window.
    static const char* const kFitStyle;
    void LogoTable();
    void HeadingFontLine();
    void TableOpen(int width);
    void DateFooter();
    // Writes the closing line and closes the file; false (after telling the player) when the page could not
    // be written whole.
    bool Close();

    // The page's text so far (for tests and benchmarks the file is the truth; this is its mirror).
    const QString& Text() const { return m_text; }

private:
    std::unique_ptr<QSaveFile> m_file;
    QString m_text;
    bool m_open = false;
};

// The logo picture every report frame shows, "Reports/VLM2007.bmp" of the program folder.
QString ReportLogoPath();
// Draws the logo (our own artwork) and writes it; false when it cannot be written.
bool WriteReportLogo(const QString& path);
// A local file as a quoted page reference: "file:///.../a%20b.bmp", safe whatever the path holds.
QString QuotedFileUrl(const QString& path);

// Shows the page file in a report view (no history entry).
void ShowReportPage(platform::HtmlView& view);
// Copies the page file to `target` through a temporary file that replaces it only when complete; the page
// file stays where it is. False, after telling the player, when it could not be saved.
bool SaveReportPageAs(const QString& target);
// Writes a report's rich text to `target` the same safe way; false, after telling the player, on failure.
bool SaveReportRtfAs(const platform::RichTextBox& box, const QString& target);
// Writes `data` to `target` through a temporary file that replaces it only when complete; false when it failed
// (the old file is kept).
bool WriteReportFile(const QString& target, const QByteArray& data);
// A picture as the bytes of a Windows bitmap file.
QByteArray BitmapBytes(const QImage& picture);
// The message shown when a report could not be written to a file.
QString ReportSaveFailedMessage(const QString& path);
