// A message box shows a file's whole path however long its name: the path wraps inside the box, never cut at its
// edge, and reads as it was given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextLayout>

#include "platform/Dialogs.h"
#include "support/TourCamera.h"

using namespace platform;

namespace {

// The widest line of `text` laid out, wrapping where it may, in `width` pixels of the label's font.
qreal WidestLine(const QLabel& label, const QString& text, int width)
{
    QTextLayout layout(text, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

}  // namespace

TEST(MessageBox, ALongPathWrapsInsideTheBox)
{
    const QString name = QString("Grand_Prix_of_the_Northern_Hemisphere_").repeated(4).left(124);
    struct Case {
        const char* what;
        QString prompt;
    };
    const QString folders = QString("/Races").repeated(40), smiles = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(80);
    for (const Case& c : {Case{"a long name", "File  ' /home/player/Races In Progress/" + name + ".rip '  is missing."},
                          Case{"a long path of short folders", "File  ' " + folders + "/x.rip '  could not be saved."},
                          Case{"letters outside the 16-bit range", "File  ' " + smiles + ".rip '  is missing."}}) {
        SCOPED_TRACE(c.what);
        QMessageBox box;
        SetUpMessageBox(box, c.prompt, vbOKOnly + vbExclamation, "Velmora");
        box.show();
        QApplication::processEvents();
        testsupport::TourShot(QString("message box of %1").arg(c.what), &box);
        auto* label = box.findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(box.text().remove(QChar(0x200B)), c.prompt) << "the words as given";
        EXPECT_LE(WidestLine(*label, label->text(), label->contentsRect().width()), label->contentsRect().width())
            << "a line runs past the box's edge";
        EXPECT_LE(box.frameGeometry().width(), box.screen()->availableGeometry().width());
    }
}

// A short message and one of rich text show as they are given.
TEST(MessageBox, AShortMessageIsShownAsGiven)
{
    for (const QString& prompt : {QString("Are you sure you want to PAUSE this race ?"), QString("<b>Saved</b>")}) {
        QMessageBox box;
        SetUpMessageBox(box, prompt, vbYesNo, "Velmora");
        EXPECT_EQ(box.text(), prompt);
    }
}
