/*
 * Shows the user agreement: EULA.rtf is loaded from the program folder into a rich-text box, with
 * agree and disagree options and one button whose caption follows the chosen option. The outcome
 * leaves through g_EulaDeclined, which every way out sets: the button sets it from its own
 * caption, and closing the window sets it to true. Form_Load must run before the dialog shows,
 * because it chooses the default option and sets the first caption.
 */
#include "velmora/mainwindow/frmEULA.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/EscapeKey.h"
#include "velmora/data/Globals.h"
#include "velmora/common/PaintGradient.h"

frmEULA::frmEULA()
{
    setObjectName("frmEULA");
    setWindowTitle("End User License Agreement");
    resize(620, 520);
    rtbEULA = new platform::RichTextBox(this);
    rtbEULA->setObjectName("rtbEULA");
    optEULA[0] = new QRadioButton("I AGREE to the terms", this);
    optEULA[1] = new QRadioButton("I DO NOT Agree to the terms", this);
    cmdAccept = new QPushButton(this);
    cmdAccept->setObjectName("cmdAccept");
    cmdAccept->setMinimumWidth(110);
    // The one button answers the agreement as the options stand: a stray Escape answers nothing.
    platform::SetCancelButton(*this, nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rtbEULA, 1);
    auto* row = new QHBoxLayout;
    auto* options = new QVBoxLayout;
    for (int k = 0; k < 2; ++k) {
        optEULA[k]->setObjectName(QString("optEULA(%1)").arg(k));
        options->addWidget(optEULA[k]);
        // toggled fires for the button turned off as well as the one turned on, so only the one
        // turned on updates the caption.
        connect(optEULA[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                optEULA_Click(k);
        });
    }
    row->addLayout(options, 1);
    row->addWidget(cmdAccept, 0, Qt::AlignBottom);
    layout->addLayout(row);
    connect(cmdAccept, &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
}

void frmEULA::Form_Load()
{
    PaintDialogGradient(this);
    // Starts on "do not agree", so pressing the button at once declines; the caption is then set
    // again directly.
    optEULA[1]->setChecked(true);
    cmdAccept->setText("Decline");
    if (!rtbEULA->LoadFile(g_AppFolder + "EULA.rtf"))
        rtbEULA->SetText("The agreement text \"EULA.rtf\" could not be found in the program folder.");
}

void frmEULA::optEULA_Click(int)
{
    cmdAccept->setText(optEULA[0]->isChecked() ? "Accept" : "Decline");
}

void frmEULA::cmdAccept_Click()
{
    g_EulaDeclined = false;
    // The caption is the record of the choice, so this comparison must match the text that
    // optEULA_Click writes exactly.
    if (cmdAccept->text() == "Decline")
        g_EulaDeclined = true;
    QDialog::accept();
}

void frmEULA::reject()
{
    // Closing the window is not an acceptance.
    g_EulaDeclined = true;
    QDialog::reject();
}
