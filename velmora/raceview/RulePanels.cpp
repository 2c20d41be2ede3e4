/*
 * Builds the captioned panels used by the rule dialogs, the four penalty panels whose options the
 * rules read back, and the wear line. PenaltyPanels::Build creates every frame and option once.
 * ShowBand then shows one band's frame and checks its first option. Selected answers only for a
 * frame that is not hidden, so a band whose panel is not shown reads as unselected.
 */
#include "velmora/raceview/RulePanels.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "velmora/data/Globals.h"

QFrame* CaptionPanel(QWidget* parent, const QString& caption, QVBoxLayout*& body, bool filled)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    if (filled) {
        frame->setAutoFillBackground(true);
        QPalette p = frame->palette();
        p.setColor(QPalette::Window, QColor(250, 250, 245));
        p.setColor(QPalette::WindowText, Qt::black);
        frame->setPalette(p);
    }
    // The caller's `body` now points at this layout, so whatever it adds lands under the title.
    body = new QVBoxLayout(frame);
    body->setContentsMargins(8, 4, 8, 6);
    auto* title = new QLabel(caption, frame);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    body->addWidget(title);
    return frame;
}

QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

void PenaltyPanels::Build(QWidget* parent, QBoxLayout* into, const std::array<std::array<QString, 2>, 4>& captions)
{
    for (std::size_t b = 0; b < kBands.size(); ++b) {
        QVBoxLayout* body = nullptr;
        frames[b] = CaptionPanel(parent, "Penalty", body);
        frames[b]->setObjectName(QString("picFrame%1").arg(kBands[b]));
        // One group per frame: the two options of a band exclude each other, but not the options
        // of other bands.
        auto* group = new QButtonGroup(frames[b]);
        for (std::size_t i = 0; i < 2; ++i) {
            // The slot stays null, which Selected checks before reading it.
            if (captions[b][i].isEmpty())
                continue;
            auto* option = new QRadioButton(captions[b][i], frames[b]);
            option->setObjectName(QString("Option%1(%2)").arg(kBands[b]).arg(i));
            group->addButton(option);
            body->addWidget(option);
            options[b][i] = option;
        }
        into->addWidget(frames[b]);
    }
}

void PenaltyPanels::HideAll()
{
    for (QFrame* frame : frames)
        frame->hide();
}

void PenaltyPanels::ShowBand(int band)
{
    for (std::size_t b = 0; b < kBands.size(); ++b) {
        // Other frames are left as they are; only the frame of the matching band is shown.
        if (kBands[b] != band)
            continue;
        frames[b]->show();
        options[b][0]->setChecked(true);
    }
}

bool PenaltyPanels::Selected(int band, int index) const
{
    if (index < 0 || index > 1)
        return false;
    for (std::size_t b = 0; b < kBands.size(); ++b)
        if (kBands[b] == band && options[b][index] && !frames[b]->isHidden())
            return options[b][index]->isChecked();
    return false;
}

QString WearLine(int car)
{
    if (car < 1 || car > vdata::kMaxCars)
        return QString();
    // Practice grants the per-lap wear itself; otherwise it is scaled, e.g. 4 per lap with a
    // multiplier of 3 gives an allotment of 12.
    const int allotment = g_RaceMode == "Practice" ? g_CarWearPerLap[car]
                                                   : int(g_CarWearPerLap[car]) * int(g_WearMultiplier);
    return QString("%1 of %2 Wears").arg(g_CarWearsLeft[car]).arg(allotment);
}
