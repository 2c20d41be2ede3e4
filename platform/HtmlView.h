#pragma once

#include <QString>
#include <QTextBrowser>

// The page view of the report windows: shows a local HTML file. Reports rewrite the same file
// for every build, so each Navigate reads it again; pictures are found relative to the file's
// folder.
namespace platform {

inline constexpr int navNoHistory = 2;

class HtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);

    // Shows the file at `path` as it is now. `flags` is accepted for the classic call's sake;
    // the view keeps no history either way. False (and an empty view) when the file cannot be read.
    bool Navigate(const QString& path, int flags = 0);
    QString LocationPath() const { return m_path; }

    bool Visible() const { return !isHidden(); }
    void SetVisible(bool on) { setVisible(on); }

    // Pictures are read from disk on every request: a report's logo or track picture may have
    // been replaced since the last page.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString m_path;
};

}  // namespace platform
