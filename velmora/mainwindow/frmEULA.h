#pragma once

#include <QDialog>
#include <array>

class QPushButton;
class QRadioButton;

#include "platform/RichTextBox.h"

// The user agreement, shown at start-up until it has been accepted once.
class frmEULA : public QDialog {
public:
    frmEULA();
    void Form_Load();
    void optEULA_Click(int index);
    void cmdAccept_Click();
    void reject() override;  // closing the window declines

    platform::RichTextBox* rtbEULA;
    std::array<QRadioButton*, 2> optEULA{};
    QPushButton* cmdAccept;
};
