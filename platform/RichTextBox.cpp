/*
 * Keeps the box's content as a list of formatted runs and mirrors it into the read-only QTextEdit
 * document. SetRuns is the one path that replaces the runs: it drops empty runs, merges neighbours
 * of the same format, puts the caret at the end and redraws everything. Appending at the end adds
 * only the new run to the display. Runs come from and go to RTF through ReadRtf and WriteRtf, and
 * files pass through ReadWholeFile and SaveWholeFile.
 */
#include "platform/RichTextBox.h"

#include <QFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

#include "platform/SafeSave.h"
#include "platform/SeqFile.h"

namespace platform {

namespace {

// The default tab stops of the classic control: every half inch.
constexpr double kTabStopPixels = 48;

// Every run property maps onto the displayed character format; the size may be a half point, such
// as 10.5.
QTextCharFormat ToFormat(const RtfRun& r)
{
    QTextCharFormat f;
    f.setFontFamilies({r.fontName});
    f.setFontPointSize(r.fontSize);
    f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
    f.setFontUnderline(r.underline);
    f.setForeground(r.color);
    return f;
}

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent)
{
    // Text enters only through the methods below, and pasted rich text is refused as well.
    setReadOnly(true);
    setAcceptRichText(false);
    setTabStopDistance(kTabStopPixels);
    // The insertion point starts in the base font, which is Arial unless SetFontName changes it.
    m_sel.fontName = m_baseFont;
}

int RichTextBox::Length() const
{
    // Sums the runs' UTF-16 units, so a CR LF counts as two; this sum is the caret's upper bound.
    int n = 0;
    for (const RtfRun& r : m_runs)
        n += static_cast<int>(r.text.size());
    return n;
}

QString RichTextBox::Text() const
{
    QString all;
    for (const RtfRun& r : m_runs)
        all += r.text;
    return all;
}

void RichTextBox::SetText(const QString& text)
{
    RtfRun r;
    r.fontName = m_baseFont;
    r.text = text;
    std::vector<RtfRun> runs;
    if (!text.isEmpty())
        runs.push_back(r);
    SetRuns(std::move(runs));
}

QString RichTextBox::TextRTF() const
{
    return WriteRtf(m_runs, m_baseFont);
}

void RichTextBox::SetTextRTF(const QString& rtf)
{
    // RTF is read from the string's Latin-1 bytes. Text that does not begin with "{\rtf", ""
    // included, goes to SetText, so "" leaves no runs.
    if (auto runs = ReadRtf(rtf.toLatin1()))
        SetRuns(std::move(*runs));
    else
        SetText(rtf);
}

void RichTextBox::SetFontName(const QString& name)
{
    // Every run takes the new font, so fonts set per run by RTF or SetSelText are replaced, and
    // the display is rebuilt.
    m_baseFont = name;
    m_sel.fontName = name;
    for (RtfRun& r : m_runs)
        r.fontName = name;
    Redisplay();
}

// Example: 10.3 points gives 20.6 half points, which round to 21, so 10.5 is kept. The cap of 1638
// points is the 3276 half points the reader also caps \fs at.
void RichTextBox::SetSelFontSize(double points)
{
    // RTF keeps half points.
    m_sel.fontSize = std::clamp(std::round(points * 2) / 2, 1.0, 1638.0);
}

void RichTextBox::SetSelStart(int pos)
{
    m_caret = std::clamp(pos, 0, Length());
    QTextCursor c = textCursor();
    // The document holds one block break per line end where the runs hold CR LF, and its character
    // count includes a final separator, so the view's cursor is clamped to characterCount()-1
    // apart from m_caret.
    c.setPosition(std::min(m_caret, document()->characterCount() - 1));
    setTextCursor(c);
}

void RichTextBox::SetSelText(const QString& text)
{
    if (text.isEmpty())
        return;
    RtfRun add = m_sel;
    add.text = text;
    const int length = static_cast<int>(text.size());
    // At the end, the text merges into the last run when the format matches, and only the new
    // piece is drawn instead of redrawing everything.
    if (m_caret >= Length()) {
        if (!m_runs.empty() && m_runs.back().SameFormat(add))
            m_runs.back().text += text;
        else
            m_runs.push_back(add);
        m_caret += length;
        AppendToDisplay(add);
        return;
    }
    // Inside the text: split the run the caret stands in.
    int start = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const int size = static_cast<int>(m_runs[i].text.size());
        // A caret on a boundary between runs (m_caret == start + size) falls into the earlier run,
        // so text added after a run of the same format extends it.
        if (m_caret <= start + size) {
            const int at = m_caret - start;
            if (m_runs[i].SameFormat(add)) {
                m_runs[i].text.insert(at, text);
            } else {
                // Otherwise the run is split at the caret into head, new text and tail. A head or
                // tail left empty, when the caret stands at the run's start or end, is dropped by
                // SetRuns.
                RtfRun tail = m_runs[i];
                tail.text = m_runs[i].text.mid(at);
                m_runs[i].text.truncate(at);
                m_runs.insert(m_runs.begin() + static_cast<long>(i) + 1, {add, tail});
            }
            break;
        }
        start += size;
    }
    // SetRuns moves the caret to the end, so the caret after the insert is kept first and restored
    // afterwards.
    const int caret = m_caret + length;
    SetRuns(std::move(m_runs));
    m_caret = caret;
}

void RichTextBox::SetRuns(std::vector<RtfRun> runs)
{
    m_runs.clear();
    for (RtfRun& r : runs) {
        if (r.text.isEmpty())
            continue;
        if (!m_runs.empty() && m_runs.back().SameFormat(r))
            m_runs.back().text += r.text;
        else
            m_runs.push_back(std::move(r));
    }
    m_caret = Length();
    Redisplay();
}

void RichTextBox::Redisplay()
{
    document()->clear();
    for (const RtfRun& r : m_runs)
        AppendToDisplay(r);
}

void RichTextBox::AppendToDisplay(const RtfRun& run)
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    const QTextCharFormat format = ToFormat(run);
    QString text = run.text;
    // CR LF and a lone CR become one "\n", so each line end starts exactly one block: "a\r\nb"
    // gives blocks "a" and "b".
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The new block carries the run's format, so the next line starts in it.
        if (i > 0)
            c.insertBlock(QTextBlockFormat(), format);
        c.insertText(lines[i], format);
    }
}

bool RichTextBox::SaveFile(const QString& path) const
{
    // WriteRtf escapes every character from 0x80 up, so the RTF is ASCII and toLatin1 loses
    // nothing.
    return SaveWholeFile(path, TextRTF().toLatin1());
}

bool RichTextBox::LoadFile(const QString& path)
{
    // A box loads only the agreement the program ships (about 1 KB): a file of a mebibyte is none it ships.
    constexpr qsizetype kMaxLoadedBytes = qsizetype(1) << 20;
    QByteArray data;
    // A missing, unreadable or too-large file throws FileError. The runs are replaced only after a
    // successful parse, so a failure leaves the content as it was.
    try {
        data = ReadWholeFile(path, kMaxLoadedBytes);
    } catch (const FileError&) {
        return false;
    }
    auto runs = ReadRtf(data);
    if (!runs)
        return false;
    // SetRuns leaves m_caret at the end, so later SetSelText calls still append; the lines below
    // move only the view's cursor and scroll.
    SetRuns(std::move(*runs));
    // A loaded document opens at its beginning, with the insertion point there.
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
    return true;
}

}  // namespace platform
