// What Escape does in a dialog that names its cancel button, or names none.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "platform/EscapeKey.h"

namespace {

// A dialog with a text box, a default OK that accepts and a Cancel that counts its clicks and does nothing else,
// so a press of it is told apart from Qt's own reject().
struct Dialog {
    Dialog()
    {
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* w : std::initializer_list<QWidget*>{text, ok, cancel})
            layout->addWidget(w);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
    }
    void Escape(QWidget* target)
    {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
    }

    QDialog dialog;
    QLineEdit* text = new QLineEdit(&dialog);
    QPushButton* ok = new QPushButton("OK", &dialog);
    QPushButton* cancel = new QPushButton("Cancel", &dialog);
    QSignalSpy cancelled{cancel, &QPushButton::clicked};
};

}  // namespace

TEST(EscapeKey, PressesTheNamedCancelButtonWhereverTheFocusIs)
{
    Dialog d;
    platform::SetCancelButton(d.dialog, d.cancel);
    d.Escape(d.text);
    d.Escape(d.ok);
    d.Escape(&d.dialog);
    EXPECT_EQ(d.cancelled.count(), 3);
    EXPECT_TRUE(d.dialog.isVisible());
    // A button the player could not click is not pressed either.
    d.cancel->setEnabled(false);
    d.Escape(d.text);
    d.cancel->setEnabled(true);
    d.cancel->hide();
    d.Escape(d.text);
    EXPECT_EQ(d.cancelled.count(), 3);
    EXPECT_TRUE(d.dialog.isVisible());
}

TEST(EscapeKey, WithoutACancelButtonEscapeDoesNothingAndTheRestStaysAsItWas)
{
    Dialog d;
    platform::SetCancelButton(d.dialog, d.cancel);
    platform::SetCancelButton(d.dialog, nullptr);  // named again: the last word holds
    d.Escape(d.text);
    d.Escape(&d.dialog);
    EXPECT_TRUE(d.dialog.isVisible());
    EXPECT_EQ(d.cancelled.count(), 0);
    // Enter still presses the default button; the frame still rejects.
    QTest::keyClick(d.text, Qt::Key_Return);
    EXPECT_FALSE(d.dialog.isVisible());
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
    d.dialog.show();
    d.dialog.close();
    EXPECT_FALSE(d.dialog.isVisible());
    EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
}
