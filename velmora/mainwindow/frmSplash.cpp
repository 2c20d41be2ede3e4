/*
 * Builds the splash window as a fixed-size column of centred, word-wrapped labels. The version
 * line stays blank until Form_Load runs.
 */
#include "velmora/mainwindow/frmSplash.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/EscapeKey.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/common/Theme.h"
#include "velmora/mainwindow/frmAbout.h"

frmSplash::frmSplash()
{
    setObjectName("frmSplash");
    setWindowFlags(Qt::SplashScreen);
    setFixedSize(460, 260);
    platform::SetCancelButton(*this, nullptr);
    // Each label is parented to the dialog, so the dialog owns the label and deletes it with
    // itself.
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    lblProductName = label("lblProductName", "Velmora 2007");
    theme::SetRole(lblProductName, theme::TextRole::Title);
    // Left empty here; Form_Load fills it from VersionLabel().
    lblVersion = label("lblVersion", QString());
    lblPlatform = label("lblPlatform", "Windows 2000/XP");
    lblDescription = label("lblDescription", "Motor racing by the rules of the dice-and-tables board game.");
    lblWarning = label("lblWarning",
                       "Warning: The designer and distributor is not responsible for any problems caused as a "
                       "result of the use of this program.");
    theme::SetRole(lblWarning, theme::TextRole::Fine);
    auto* layout = new QVBoxLayout(this);
    // The order of this list is the top-to-bottom order of the labels on screen.
    for (QLabel* l : {lblProductName, lblVersion, lblPlatform, lblDescription, lblWarning})
        layout->addWidget(l);
}

void frmSplash::Form_Load()
{
    PaintDialogGradient(this);
    lblVersion->setText(VersionLabel());
}
