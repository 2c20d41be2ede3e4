#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

#include "velmora/engine/TrackModel.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextEdit;
class QWidget;

// The track chooser: browse to a folder, preview a track's description and picture, and choose it.
// The answer is left in g_SelectedTrackFile: the chosen path, or "CANCEL.LOAD".
class frmTrackLoad : public QDialog {
    Q_OBJECT
public:
    frmTrackLoad();

    void Form_Load();
    void Form_Activate();
    void Drive1_Change();
    void Dir1_Change();
    void Dir1_Click() {}
    void File1_Click();
    void File1_DblClick();
    void cmdOK_Click();
    void Command4_Click();
    void PreviewTrackFile();

    // The folder the folder list shows (ending with "/"), and a way to move it, as a double click does.
    QString DirPath() const { return m_dirPath; }
    void SetDirPath(const QString& folder);
    // What the last preview showed.
    const QString& PreviewedPath() const { return m_previewedPath; }

    QComboBox* Drive1;
    QListWidget* Dir1;
    QListWidget* File1;
    QTextEdit* rtbTrackInfo;
    QWidget* picBox;     // the preview area as designed; the picture is fitted into it
    QLabel* imgTrkGif;
    QLabel* picTrkGif;   // hidden: holds the picture at its own size
    QPushButton* cmdOK;
    QPushButton* Command4;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillDirList();
    void FailPreview(int16_t errorNumber, const QString& path);
    void Dir1_DblClick(QListWidgetItem* item);

    QString m_dirPath;
    QString m_previewedPath;
    TrackHeader m_previewed;
    int16_t m_boxHeight = 0;
    int16_t m_boxWidth = 0;
};
