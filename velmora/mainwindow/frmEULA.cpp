#include "velmora/mainwindow/frmEULA.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "velmora/data/Globals.h"
#include "velmora/mainwindow/PaintGradient.h"

QString RtfToHtml(const QByteArray& rtf)
{
    QString html;
    QString para;
    struct State {
        bool bold = false, italic = false, underline = false, skip = false;
    };
    std::vector<State> stack{State{}};
    bool b = false, i = false, u = false;  // formatting open in `para`
    auto sync = [&]() {
        const State& s = stack.back();
        if (u && !s.underline) { para += "</u>"; u = false; }
        if (i && !s.italic) { para += "</i>"; i = false; }
        if (b && !s.bold) { para += "</b>"; b = false; }
        if (!b && s.bold) { para += "<b>"; b = true; }
        if (!i && s.italic) { para += "<i>"; i = true; }
        if (!u && s.underline) { para += "<u>"; u = true; }
    };
    auto text = [&](const QString& t) {
        if (stack.back().skip)
            return;
        sync();
        para += t.toHtmlEscaped();
    };
    auto endPara = [&]() {
        State keep = stack.back();
        stack.back() = State{};
        stack.back().skip = keep.skip;
        sync();
        stack.back() = keep;
        html += "<p>" + para + "</p>";
        para.clear();
    };
    const int n = rtf.size();
    for (int p = 0; p < n; ++p) {
        const char c = rtf[p];
        if (c == '{') {
            stack.push_back(stack.back());
        } else if (c == '}') {
            if (stack.size() > 1)
                stack.pop_back();
        } else if (c == '\\') {
            if (p + 1 >= n)
                break;
            const char d = rtf[p + 1];
            if (d == '\\' || d == '{' || d == '}') {
                text(QString(QChar(d)));
                ++p;
            } else if (d == '\'') {
                if (p + 3 < n) {
                    const int code = rtf.mid(p + 2, 2).toInt(nullptr, 16);
                    text(QString::fromLatin1(QByteArray(1, static_cast<char>(code))));
                }
                p += 3;
            } else if (d == '*') {
                stack.back().skip = true;
                ++p;
            } else if (d == '~') {
                text(QString(QChar(0xA0)));
                ++p;
            } else if (std::isalpha(static_cast<unsigned char>(d))) {
                int q = p + 1;
                while (q < n && std::isalpha(static_cast<unsigned char>(rtf[q])))
                    ++q;
                const QByteArray word = rtf.mid(p + 1, q - p - 1);
                int r = q;
                if (r < n && (rtf[r] == '-' || std::isdigit(static_cast<unsigned char>(rtf[r])))) {
                    ++r;
                    while (r < n && std::isdigit(static_cast<unsigned char>(rtf[r])))
                        ++r;
                }
                const QByteArray param = rtf.mid(q, r - q);
                const bool off = param == "0";
                if (r < n && rtf[r] == ' ')
                    ++r;
                p = r - 1;
                State& s = stack.back();
                if (word == "par" || word == "line")
                    endPara();
                else if (word == "tab")
                    text("    ");
                else if (word == "b")
                    s.bold = !off;
                else if (word == "i")
                    s.italic = !off;
                else if (word == "ul")
                    s.underline = !off;
                else if (word == "ulnone")
                    s.underline = false;
                else if (word == "plain")
                    s.bold = s.italic = s.underline = false;
                else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
                         word == "pict" || word == "header" || word == "footer")
                    s.skip = true;
                else if (word == "emdash")
                    text(QString(QChar(0x2014)));
                else if (word == "endash")
                    text(QString(QChar(0x2013)));
                else if (word == "bullet")
                    text(QString(QChar(0x2022)));
                else if (word == "lquote" || word == "rquote")
                    text("'");
                else if (word == "ldblquote" || word == "rdblquote")
                    text("\"");
            } else {
                ++p;
            }
        } else if (c != '\r' && c != '\n') {
            text(QString::fromLatin1(&rtf.constData()[p], 1));
        }
    }
    if (!para.isEmpty())
        endPara();
    return html;
}

frmEULA::frmEULA()
{
    setObjectName("frmEULA");
    setWindowTitle("End User License Agreement");
    resize(620, 520);
    rtbEULA = new QTextEdit(this);
    rtbEULA->setObjectName("rtbEULA");
    rtbEULA->setReadOnly(true);
    optEULA[0] = new QRadioButton("I AGREE to the terms", this);
    optEULA[1] = new QRadioButton("I DO NOT Agree to the terms", this);
    cmdAccept = new QPushButton(this);
    cmdAccept->setObjectName("cmdAccept");
    cmdAccept->setMinimumWidth(110);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rtbEULA, 1);
    auto* row = new QHBoxLayout;
    auto* options = new QVBoxLayout;
    for (int k = 0; k < 2; ++k) {
        optEULA[k]->setObjectName(QString("optEULA(%1)").arg(k));
        optEULA[k]->setStyleSheet("color: white; font-weight: bold;");
        options->addWidget(optEULA[k]);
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
    optEULA[1]->setChecked(true);
    cmdAccept->setText("Decline");
    QFile file(g_AppFolder + "EULA.rtf");
    if (file.open(QIODevice::ReadOnly))
        rtbEULA->setHtml(RtfToHtml(file.readAll()));
    else
        rtbEULA->setPlainText("The agreement text \"EULA.rtf\" could not be found in the program folder.");
}

void frmEULA::optEULA_Click(int)
{
    cmdAccept->setText(optEULA[0]->isChecked() ? "Accept" : "Decline");
}

void frmEULA::cmdAccept_Click()
{
    g_EulaDeclined = false;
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
