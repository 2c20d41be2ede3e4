#include "velmora/mainwindow/modPathRoutines.h"

#include <QUrl>
#include <algorithm>

#include "platform/Dialogs.h"

QString GetPathPart(const QString& path)
{
    const QString p = path.trimmed();
    // Paths in old settings files use "\", ours "/": either ends the folder.
    const int cut = std::max(p.lastIndexOf('/'), p.lastIndexOf('\\'));
    return cut < 0 ? QString() : p.left(cut + 1);
}

QString GetFileNamePart(const QString& path)
{
    const QString folder = GetPathPart(path);
    // Cut after the folder where it stands, so blanks in front of the path do not eat into the name.
    const int at = path.indexOf(folder);
    if (at >= 0)
        return path.mid(at + folder.size());
    return path.trimmed();
}

void ShowInBrowser(const QString& address)
{
    const QUrl url(address.trimmed());
    // Only web addresses: a link never starts a program or opens a local file.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https"))
        return;
    platform::Dialogs().OpenUrl(url);
}
