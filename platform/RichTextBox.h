#pragma once

#include <QColor>
#include <QString>
#include <QTextEdit>
#include <vector>

#include "platform/Rtf.h"

// The formatted text view of the report windows. The content is a list of runs (Runs()); text is
// inserted at the caret in the insertion-point format (the Sel... properties), which stays in
// force until changed. The QTextEdit shows the same content, read-only, with tab stops every
// half inch. TextRTF gives the content as RTF for saving.
namespace platform {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // The plain text, line ends CR LF. Setting it replaces everything with one run in the base
    // font and puts the caret at the end.
    QString Text() const;
    void SetText(const QString& text);
    // The content as RTF. Setting it parses RTF ("" empties the box; text that is not RTF is
    // taken as plain text).
    QString TextRTF() const;
    void SetTextRTF(const QString& rtf);

    // The box's base font: applied to the whole content and to the insertion point.
    QString FontName() const { return m_baseFont; }
    void SetFontName(const QString& name);

    // Insertion-point format.
    bool SelBold() const { return m_sel.bold; }
    void SetSelBold(bool on) { m_sel.bold = on; }
    bool SelUnderline() const { return m_sel.underline; }
    void SetSelUnderline(bool on) { m_sel.underline = on; }
    QString SelFontName() const { return m_sel.fontName; }
    void SetSelFontName(const QString& name) { m_sel.fontName = name; }
    double SelFontSize() const { return m_sel.fontSize; }
    void SetSelFontSize(double points);
    QColor SelColor() const { return m_sel.color; }
    void SetSelColor(const QColor& color) { m_sel.color = color; }

    // The caret, as a character offset into Text() (0 = before the first character); clamped.
    int SelStart() const { return m_caret; }
    void SetSelStart(int pos);
    // Inserts text at the caret in the insertion-point format; the caret moves after it.
    void SetSelText(const QString& text);
    // Nothing is ever selected, so the selected text is always empty.
    QString SelText() const { return QString(); }

    // Writes TextRTF through a temporary file that replaces `path` only when complete.
    bool SaveFile(const QString& path) const;
    // Reads an RTF file; false (and the content unchanged) when it is missing, unreadable or not RTF.
    bool LoadFile(const QString& path);

    const std::vector<RtfRun>& Runs() const { return m_runs; }

    bool Visible() const { return !isHidden(); }
    void SetVisible(bool on) { setVisible(on); }

private:
    void SetRuns(std::vector<RtfRun> runs);
    void Redisplay();
    void AppendToDisplay(const RtfRun& run);
    int Length() const;

    std::vector<RtfRun> m_runs;
    RtfRun m_sel;
    QString m_baseFont = "Arial";
    int m_caret = 0;
};

}  // namespace platform
