#include "platform/ShownLines.h"

#include "platform/SeqFile.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <utility>

namespace platform {

QString CutShort(const QString& text, qsizetype chars)
{
    if (text.size() <= chars)
        return text;
    qsizetype cut = LeftWhole(text, chars).size();
    while (cut > 0 && text.at(cut - 1).isSpace())
        --cut;  // the mark follows the last word, not a blank that wraps it to a line of its own
    return text.left(cut) + QChar(0x2026);
}

ShownLines::ShownLines(QObject* view, int keptLines, qsizetype lineChars)
    : QObject(view), m_keptLines(keptLines), m_keptChars(qsizetype(keptLines) * kShownColumns), m_lineChars(lineChars)
{
}

ShownLines::ShownLines(QListWidget* view, int keptLines) : ShownLines(static_cast<QObject*>(view), keptLines, kShownColumns)
{
    m_list = view;
}

ShownLines::ShownLines(QPlainTextEdit* view, int keptLines, qsizetype lineChars)
    : ShownLines(static_cast<QObject*>(view), keptLines, lineChars)
{
    m_box = view;
}

void ShownLines::Append(const QString& line)
{
    m_waiting << CutShort(line, m_lineChars);
    m_waitingChars += m_waiting.back().size() + 1;
    // What waits never grows past twice what the view keeps, whatever comes before the event loop turns again.
    if (m_waiting.size() > 2 * m_keptLines || m_waitingChars > 2 * m_keptChars)
        Keep(m_waiting, m_waitingChars);
    if (std::exchange(m_queued, true))
        return;
    QTimer::singleShot(0, this, [this] { Show(); });
}

// Drops the oldest of the lines until the rest is no more than the view keeps; `chars` counts them with a line
// end each, as a text box does.
void ShownLines::Keep(QStringList& lines, qsizetype& chars) const
{
    qsizetype drop = 0;
    while (drop + 1 < lines.size() && (lines.size() - drop > m_keptLines || chars > m_keptChars))
        chars -= lines[drop++].size() + 1;
    lines.erase(lines.begin(), lines.begin() + drop);
}

void ShownLines::Show()
{
    m_queued = false;
    QStringList lines = std::exchange(m_waiting, {});
    qsizetype chars = std::exchange(m_waitingChars, 0);
    if (lines.isEmpty())
        return;
    Keep(lines, chars);
    if (m_list) {
        if (const int over = m_list->count() + int(lines.size()) - m_keptLines; over > 0)
            m_list->model()->removeRows(0, std::min(over, m_list->count()));
        m_list->addItems(lines);
        m_list->scrollToBottom();
        return;
    }
    // The lines go in as one paragraph each, in one change of the box at its end: the box lays out its last
    // lines only as far as they fill it, not every line it is given. Then the oldest go until it keeps no more than
    // its share.
    QTextDocument* doc = m_box->document();
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    if (!doc->isEmpty())
        end.insertBlock();
    end.insertText(lines.join('\n'));
    end.endEditBlock();
    qsizetype kept = doc->characterCount();
    int blocks = doc->blockCount();
    QTextBlock first = doc->firstBlock();
    while (first.next().isValid() && (blocks > m_keptLines || kept > m_keptChars)) {
        kept -= first.length();
        --blocks;
        first = first.next();
    }
    if (first != doc->firstBlock()) {
        QTextCursor gone(doc);
        gone.setPosition(first.position(), QTextCursor::KeepAnchor);
        gone.removeSelectedText();
    }
    m_box->moveCursor(QTextCursor::End);
}

void ShownLines::Clear()
{
    m_waiting.clear();
    m_waitingChars = 0;
    if (m_list)
        m_list->clear();
    else
        m_box->clear();
}

QStringList ShownLines::Lines() const
{
    QStringList lines;
    if (m_list) {
        for (int k = 0; k < m_list->count(); ++k)
            lines << m_list->item(k)->text();
    } else if (!m_box->document()->isEmpty()) {
        lines = m_box->toPlainText().split('\n');
    }
    qsizetype chars = 0;
    for (const QString& l : lines)
        chars += l.size() + 1;
    lines << m_waiting;
    chars += m_waitingChars;
    Keep(lines, chars);
    return lines;
}

}  // namespace platform
