#pragma once

#include <QString>
#include <array>

class QBoxLayout;
class QDialog;
class QFrame;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class QWidget;

// Building blocks shared by the dice and rule dialogs: framed panels headed by a bold caption, and the
// penalty panels of the excess-speed dialogs.

// A framed panel with a bold caption on top; `body` receives the panel's own layout. A filled panel keeps a
// plain light ground of its own, so coloured texts stay readable on a dark gradient.
QFrame* CaptionPanel(QWidget* parent, const QString& caption, QVBoxLayout*& body, bool filled = false);
// A plain label with an object name.
QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text = QString());

// The four penalty panels of a rule dialog, lying on the same spot; one is shown at a time.
struct PenaltyPanels {
    static constexpr std::array<int, 4> kBands{20, 40, 60, 80};
    std::array<QFrame*, 4> frames{};                    // picFrame20 .. picFrame80
    std::array<std::array<QRadioButton*, 2>, 4> options{};  // Option20(0..1) .. Option80(0..1)

    // Builds the panels into `into` from the option captions of each band (an empty caption: no option).
    void Build(QWidget* parent, QBoxLayout* into, const std::array<std::array<QString, 2>, 4>& captions);
    void HideAll();
    // Shows the panel of `band` (20, 40, 60 or 80) with its option 0 selected; any other band shows none.
    void ShowBand(int band);
    // Whether option `index` of the panel for `band` is selected.
    bool Selected(int band, int index) const;
};

// The wear line of the rule dialogs: "5 of 12 Wears".
QString WearLine(int car);
