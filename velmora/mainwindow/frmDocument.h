#pragma once

#include <QWidget>

class QTextEdit;

// A document child window of the main window holding one rich-text box.
class frmDocument : public QWidget {
public:
    frmDocument();
    void Form_Resize();

    QTextEdit* rtfText;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
