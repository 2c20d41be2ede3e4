/*
 * A modal dialog for choosing a track. The player browses drives and folders, and each click on a
 * track file reads its header and picture into a preview. Only a successful preview reveals the
 * Load button, whose click copies the previewed details into the globals and accepts. Form_Load
 * sets the global selection to "CANCEL.LOAD" and clears the load error first, so a cancel leaves
 * that value in place. The folder path, previewed path and previewed header are shared between the
 * browsing, preview and OK handlers. PreviewTrackFile divides by the box size Form_Load records,
 * so Form_Load must run before the first preview.
 */
#include "velmora/raceview/frmTrackLoad.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "platform/SeqFile.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/common/FolderList.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/common/PreviewText.h"
#include "velmora/common/modFileError.h"

namespace {
// The preview box size in pixels; the track picture is scaled to fit inside it.
constexpr int kBoxWidth = 320;
constexpr int kBoxHeight = 240;
}  // namespace

frmTrackLoad::frmTrackLoad()
{
    setObjectName("frmTrackLoad");
    setWindowTitle("Load Track");
    setModal(true);

    Drive1 = new QComboBox(this);
    Drive1->setObjectName("Drive1");
    Dir1 = new QListWidget(this);
    Dir1->setObjectName("Dir1");
    File1 = new QListWidget(this);
    File1->setObjectName("File1");
    rtbTrackInfo = new QTextEdit(this);
    rtbTrackInfo->setObjectName("rtbTrackInfo");
    rtbTrackInfo->setReadOnly(true);
    picBox = new QWidget(this);
    picBox->setFixedSize(kBoxWidth, kBoxHeight);
    imgTrkGif = new QLabel(picBox);
    imgTrkGif->setObjectName("imgTrkGif");
    imgTrkGif->setScaledContents(true);
    imgTrkGif->setGeometry(0, 0, kBoxWidth, kBoxHeight);
    imgTrkGif->hide();
    picTrkGif = new QLabel(this);
    picTrkGif->setObjectName("picTrkGif");
    picTrkGif->hide();
    cmdOK = new QPushButton("Load Track", this);
    cmdOK->setObjectName("cmdOK");
    // Hidden until a track previews without error, so OK never takes a file whose header or
    // picture failed to read.
    cmdOK->hide();
    Command4 = new QPushButton("Cancel", this);
    Command4->setObjectName("Command4");
    platform::SetCancelButton(*this, Command4);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Track Location", this), 0, 0);
    grid->addWidget(Drive1, 1, 0);
    grid->addWidget(Dir1, 2, 0);
    grid->addWidget(new QLabel("Track Name", this), 3, 0);
    grid->addWidget(File1, 4, 0);
    grid->addWidget(new QLabel("Track Description", this), 0, 1);
    grid->addWidget(rtbTrackInfo, 1, 1, 2, 1);
    grid->addWidget(picBox, 3, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(Command4);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // Filled before the change handler is connected, so the first drive becoming current here does
    // not browse it.
    for (const QFileInfo& drive : QDir::drives())
        Drive1->addItem(drive.absoluteFilePath());

    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1, &QListWidget::itemClicked, this, [this] { Dir1_Click(); });
    connect(Dir1, &QListWidget::itemDoubleClicked, this, &frmTrackLoad::Dir1_DblClick);
    connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { File1_DblClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void frmTrackLoad::Form_Load()
{
    PaintDialogGradient(this);
    g_SelectedTrackFile = "CANCEL.LOAD";
    g_LoadError = false;
    // With no tracks folder remembered, browsing starts in the application folder; a path that is
    // not a folder leaves the lists empty, as SetDirPath returns without filling them.
    SetDirPath(g_TracksFolder.isEmpty() ? g_AppFolder : g_TracksFolder);
    // Recorded for the scaling in PreviewTrackFile; the box is fixed at 320 by 240 in the
    // constructor.
    m_boxHeight = static_cast<int16_t>(picBox->height());
    m_boxWidth = static_cast<int16_t>(picBox->width());
}

void frmTrackLoad::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activation runs once the dialog's own loop is going, so closing from it ends that loop.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frmTrackLoad::Form_Activate()
{
    // A load error still set on activation closes the dialog as cancelled, leaving
    // g_SelectedTrackFile at "CANCEL.LOAD".
    if (g_LoadError) {
        reject();
        return;
    }
    // Previews the first track at once, so a description shows without a click.
    if (File1->count() > 0) {
        File1->setCurrentRow(0);
        File1_Click();
    }
}

void frmTrackLoad::Drive1_Change()
{
    const QString drive = Drive1->currentText();
    if (drive.isEmpty() || !QFileInfo(drive).isDir() || !QFileInfo(drive).isReadable())
        return;  // a drive that is not ready changes nothing
    SetDirPath(drive);
}

void frmTrackLoad::SetDirPath(const QString& folder)
{
    const QFileInfo info(folder);
    // A path that is not a folder leaves the current folder and both lists as they were.
    if (!info.isDir())
        return;
    // The trailing separator lets PreviewTrackFile append a file name directly.
    m_dirPath = platform::WithSlash(info.absoluteFilePath());
    FillDirList();
    Dir1_Change();
}

void frmTrackLoad::FillDirList()
{
    // From the drive down to the folder the player is in, then its sub-folders.
    const QString drive = Drive1->currentText().isEmpty() ? QDir::rootPath() : Drive1->currentText();
    FillFolderList(Dir1, m_dirPath, drive);
}

void frmTrackLoad::Dir1_DblClick(QListWidgetItem* item)
{
    const QString folder = FolderOfEntry(item);
    if (!folder.isEmpty())
        SetDirPath(folder);
}

void frmTrackLoad::Dir1_Change()
{
    // Refilling the list does not preview: the last description, picture and shown OK button stay,
    // and OK would still load the last previewed track.
    FillTrackFileList(File1, m_dirPath);
}

void frmTrackLoad::File1_Click() { PreviewTrackFile(); }

void frmTrackLoad::File1_DblClick() { PreviewTrackFile(); }

void frmTrackLoad::cmdOK_Click()
{
    // These come from the last successful preview, since OK is shown only after one.
    g_SelectedTrackFile = m_previewedPath;
    g_TrackMiles = m_previewed.miles;
    g_TrackName = m_previewed.name;
    g_TrackCity = m_previewed.city;
    g_TrackCountry = m_previewed.country;
    g_TrackShortName = m_previewed.shortName;
    accept();
}

void frmTrackLoad::Command4_Click() { reject(); }

void frmTrackLoad::FailPreview(int16_t errorNumber, const QString& path)
{
    // The failed track cannot be chosen; the player may pick another one or another folder.
    cmdOK->hide();
    ReportFileError(errorNumber, path);
    // Cleared again by PreviewTrackFile when the next file is clicked.
    g_LoadError = true;
}

void frmTrackLoad::PreviewTrackFile()
{
    // Cleared first so one bad file does not mark later good ones as failed; the wait cursor lasts
    // until the function returns on any path.
    g_LoadError = false;
    platform::WaitCursor wait;
    QListWidgetItem* item = File1->currentItem();
    if (!item)
        return;
    m_previewedPath = m_dirPath + item->text();
    try {
        // An unreadable header throws platform::FileError, whose number goes to the error report
        // and hides OK.
        m_previewed = ReadTrackHeader(m_previewedPath);
    } catch (const platform::FileError& e) {
        FailPreview(static_cast<int16_t>(e.Number()), m_previewedPath);
        return;
    }

    // Starts from a single space and appends at the end, so the bold title line follows that space
    // and the details follow in normal weight.
    rtbTrackInfo->setPlainText(" ");
    QTextCursor cursor = rtbTrackInfo->textCursor();
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setFontFamilies({"Times New Roman"});
    format.setFontPointSize(8);
    format.setFontWeight(QFont::Bold);
    cursor.insertText(PreviewText(m_previewed.name) + " (" + m_previewed.shortName + ")" + "\n", format);
    format.setFontWeight(QFont::Normal);
    cursor.insertText(PreviewText(m_previewed.city) + "\n" + PreviewText(m_previewed.country) + "\n" +
                          "Distance: " + platform::FormatGeneral(m_previewed.miles) + " miles" + "\n" +
                          "Racing Line: " + QString::number(m_previewed.speedRows) + " spaces",
                      format);

    const QString gif = TrackPictureName(m_previewedPath);
    imgTrkGif->hide();
    QImage picture = platform::ReadPicture(gif);
    // When the picture named by TrackPictureName cannot be read, a .bmp of the track file's name,
    // found regardless of case, is tried.
    if (picture.isNull())
        picture = platform::ReadPicture(platform::FindCaseInsensitive(platform::ChangeExtension(m_previewedPath, ".bmp")));
    if (picture.isNull()) {
        // The error is judged on the first picture name only: present but unreadable gives an
        // access error, absent gives file-not-found.
        FailPreview(QFileInfo::exists(gif) ? platform::kErrPathFileAccess : platform::kErrFileNotFound, gif);
        return;
    }
    picTrkGif->setPixmap(QPixmap::fromImage(picture));

    // The larger ratio keeps the whole picture inside the box: a 640 by 360 picture gives rW 2 and
    // rH 1.5, so scale 2 and a 320 by 180 image.
    const double rW = static_cast<double>(picture.width()) / m_boxWidth;
    const double rH = static_cast<double>(picture.height()) / m_boxHeight;
    const double scale = rW < rH ? rH : rW;
    imgTrkGif->resize(platform::CLng(picture.width() / scale), platform::CLng(picture.height() / scale));
    imgTrkGif->setPixmap(picTrkGif->pixmap());
    imgTrkGif->show();
    cmdOK->show();
    // Only a fully successful preview remembers this folder, so the next dialog opens here.
    g_TracksFolder = m_dirPath;
}
