#pragma once

#include <QDialog>
#include <array>

class QPushButton;
class QRadioButton;
class QTextEdit;

// Rich text as the agreement file holds it, turned into HTML a text box can show. Understands paragraphs,
// bold, italic and underline, escapes and the special characters; skips font tables and other groups.
QString RtfToHtml(const QByteArray& rtf);

// The user agreement, shown at start-up until it has been accepted once.
class frmEULA : public QDialog {
public:
    frmEULA();
    void Form_Load();
    void optEULA_Click(int index);
    void cmdAccept_Click();
    void reject() override;  // closing the window declines

    QTextEdit* rtbEULA;
    std::array<QRadioButton*, 2> optEULA{};
    QPushButton* cmdAccept;
};
