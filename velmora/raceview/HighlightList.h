#pragma once

#include <QListWidget>
#include <QStringList>

// The race highlights: a plain list whose lines are measured once, when they are added. A list view lays every
// line out again whenever lines are added, and measuring thousands of lines of text each time slowed a long
// race down line by line; a line that knows its size is laid out at once.
class HighlightList : public QListWidget {
public:
    explicit HighlightList(QWidget* parent = nullptr) : QListWidget(parent) {}

    void AppendLines(const QStringList& lines);
    void AppendLine(const QString& line) { AppendLines({line}); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void Measure(int first);
};
