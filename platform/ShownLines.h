#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QListWidget;
class QPlainTextEdit;

namespace platform {

// The most characters a row of a view shows: the whole width of the 1366 x 768 screen every window must fit, in
// the narrowest character a peer or a file can put into it. The program's font, DejaVu Sans at 9 points and 96
// dots an inch, draws the apostrophe, its narrowest Latin-1 character, 3.3 pixels wide: 1366 / 3 characters.
// Past that a line cannot be seen whole, and laying a long line out costs time that grows faster than its length.
inline constexpr int kShownColumns = 456;

// The text, or, when it is longer than `chars`, at most its first `chars` characters followed by "…": never half a
// character, and the mark after the last word rather than on a line of its own after the blanks before it.
QString CutShort(const QString& text, qsizetype chars);

// Lines shown in a view as they come, the newest in view: a list (a row each, cut to a row) or a text box (lines
// wrapped, each cut to `lineChars`, what the box shows at its largest). The view keeps the latest `keptLines`,
// and never more text than that many full rows. Lines that come in one turn of the event loop go in together at its
// end: a flood is laid out once, and only as far as it shows, not once a line.
class ShownLines : public QObject {
public:
    ShownLines(QListWidget* view, int keptLines);
    ShownLines(QPlainTextEdit* view, int keptLines, qsizetype lineChars);

    void Append(const QString& line);
    void Clear();
    // What the view holds and is about to, oldest first.
    QStringList Lines() const;
    QString Text() const { return Lines().join('\n'); }

private:
    ShownLines(QObject* view, int keptLines, qsizetype lineChars);
    void Show();
    void Keep(QStringList& lines, qsizetype& chars) const;

    QListWidget* m_list = nullptr;
    QPlainTextEdit* m_box = nullptr;
    const int m_keptLines;
    const qsizetype m_keptChars, m_lineChars;
    QStringList m_waiting;
    qsizetype m_waitingChars = 0;
    bool m_queued = false;
};

}  // namespace platform
