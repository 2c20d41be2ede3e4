#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tresca {

class TrackDesign;

// "Full Track View": the whole drawing of the full-scale surface shrunk into one picture.
class frmFullTrackView : public QDialog {
public:
    frmFullTrackView();

    void Form_Load();
    void Form_Unload();
    void Command1_Click();
    // Loads the picture file into imgZoomOut; false when it is not a picture.
    bool LoadPicture(const QString& path);
    // Lays the design's information box over the shrunk drawing, where it lies in the drawing but at a size
    // that reads: shrunk with the drawing its words would be a few pixels high.
    void ShowTrackInfo(const TrackDesign& design);

    QLabel* imgZoomOut = nullptr;
    QLabel* imgTrackInfo = nullptr;
    QPushButton* Command1 = nullptr;
};

}  // namespace tresca
