#include "platform/HtmlView.h"

#include <QFile>
#include <algorithm>
#include <QFileInfo>
#include <QImage>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <vector>

namespace platform {

namespace {

// Pages written for the classic browser give a heading a wider span than any of its rows fills. That browser
// leaves the columns no cell of their own holds without room; Qt's gives them an equal share, so the text
// sits in a narrow first column beside empty ones. Those columns are taken out here.
void DropColumnsNoCellHolds(QTextFrame* frame)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            const int columns = table->columns();
            std::vector<bool> held(static_cast<size_t>(columns), false);
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < columns; ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // Rows short of cells are padded with empty ones, which hold nothing.
                    if (cell.isValid() && cell.column() == c && cell.columnSpan() == 1 &&
                        cell.lastPosition() > cell.firstPosition())
                        held[static_cast<size_t>(c)] = true;
                }
            const auto count = std::count(held.begin(), held.end(), true);
            if (count > 0 && count < columns) {
                // The spanning heading's width was shared out over all its columns; the columns left take the
                // table's width between them.
                for (int c = columns - 1; c >= 0; --c)
                    if (!held[static_cast<size_t>(c)])
                        table->removeColumns(c, 1);
                QTextTableFormat format = table->format();
                format.clearColumnWidthConstraints();
                table->setFormat(format);
            }
        }
        DropColumnsNoCellHolds(child);
    }
}

}  // namespace

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
}

bool HtmlView::Navigate(const QString& path, int /*flags*/)
{
    m_path = path;
    // A fresh document each time, so no picture from an earlier page is served from its cache.
    document()->clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setHtml(QString());
        return false;
    }
    const QByteArray data = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString html = utf8(data);
    if (utf8.hasError())
        html = QString::fromLatin1(data);
    document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + "/"));
    setHtml(html);
    DropColumnsNoCellHolds(document()->rootFrame());
    return true;
}

QVariant HtmlView::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource) {
        const QUrl url = name.isRelative() ? document()->baseUrl().resolved(name) : name;
        if (url.isLocalFile() || url.scheme().isEmpty()) {
            const QString file = url.isLocalFile() ? url.toLocalFile() : url.path();
            QImage image(file);
            if (!image.isNull())
                return image;
            return QVariant();
        }
    }
    return QTextBrowser::loadResource(type, name);
}

}  // namespace platform
