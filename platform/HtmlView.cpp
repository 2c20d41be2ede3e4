#include "platform/HtmlView.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringDecoder>
#include <QTextDocument>
#include <QUrl>

namespace platform {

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
