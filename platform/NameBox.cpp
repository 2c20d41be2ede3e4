#include "platform/NameBox.h"

#include <QLineEdit>
#include <QValidator>

#include "platform/SeqFile.h"

namespace platform {

namespace {

// Keeps a box's text as a file keeps it. The box gives its text with what was just typed or pasted ending at the
// cursor, so an excess is cut from there back: what came in last is what does not fit.
class NameValidator : public QValidator {
public:
    NameValidator(qsizetype largest, QObject* parent) : QValidator(parent), m_largest(largest) {}

    State validate(QString& text, int& cursor) const override
    {
        const auto kept = [](const QString& part) { return OneLine(part).replace('"', '\''); };
        QString before = kept(text.left(cursor));
        QString after = kept(text.mid(cursor));
        const qsizetype excess = before.size() + after.size() - m_largest;
        if (excess > before.size()) {
            before.clear();
            after = LeftWhole(after, m_largest);
        } else if (excess > 0) {
            before = LeftWhole(before, before.size() - excess);
        }
        text = before + after;
        cursor = static_cast<int>(before.size());
        return Acceptable;
    }

private:
    qsizetype m_largest;
};

}  // namespace

void MakeNameBox(QLineEdit* box, qsizetype largest) { box->setValidator(new NameValidator(largest, box)); }

}  // namespace platform
