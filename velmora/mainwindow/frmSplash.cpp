#include "velmora/mainwindow/frmSplash.h"

#include <QLabel>
#include <QVBoxLayout>

#include "velmora/common/PaintGradient.h"
#include "velmora/mainwindow/frmAbout.h"

frmSplash::frmSplash()
{
    setObjectName("frmSplash");
    setWindowFlags(Qt::SplashScreen);
    setFixedSize(460, 260);
    auto label = [this](const char* name, const QString& text, const QString& style) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(style);
        return l;
    };
    lblProductName = label("lblProductName", "Velmora 2007", "color: white; font-size: 26px; font-weight: bold;");
    lblVersion = label("lblVersion", QString(), "color: white;");
    lblPlatform = label("lblPlatform", "Windows 2000/XP", "color: white;");
    lblDescription = label("lblDescription", "Motor racing by the rules of the dice-and-tables board game.",
                           "color: white;");
    lblWarning = label("lblWarning",
                       "Warning: The designer and distributor is not responsible for any problems caused as a "
                       "result of the use of this program.",
                       "color: rgb(230, 235, 245); font-size: 10px;");
    auto* layout = new QVBoxLayout(this);
    for (QLabel* l : {lblProductName, lblVersion, lblPlatform, lblDescription, lblWarning})
        layout->addWidget(l);
}

void frmSplash::Form_Load()
{
    PaintDialogGradient(this);
    lblVersion->setText(VersionLabel());
}
