#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tresca {

// "Full Track View": the whole drawing of the full-scale surface shrunk into one picture.
class frmFullTrackView : public QDialog {
public:
    frmFullTrackView();

    void Form_Load();
    void Form_Unload();
    void Command1_Click();
    // Loads the picture file into imgZoomOut; false when it is not a picture.
    bool LoadPicture(const QString& path);

    QLabel* imgZoomOut = nullptr;
    QPushButton* Command1 = nullptr;
};

}  // namespace tresca
