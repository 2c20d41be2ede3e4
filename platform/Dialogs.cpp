#include "platform/Dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QTextDocument>
#include <QTreeView>
#include <algorithm>

namespace platform {

namespace {

DialogService* g_service = nullptr;

QtDialogService& QtService()
{
    static QtDialogService service;
    return service;
}

}  // namespace

DialogService& Dialogs() { return g_service ? *g_service : QtService(); }

void SetDialogService(DialogService* service) { g_service = service; }

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    return Dialogs().MsgBox(prompt, buttons, title.isEmpty() ? QApplication::applicationDisplayName() : title);
}

QString ConvertFilter(const QString& pipeFilter)
{
    const QStringList parts = pipeFilter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // Qt reads the patterns from the parentheses, so replace any the description carries.
        const int open = desc.indexOf('(');
        if (open >= 0)
            desc = desc.left(open).trimmed();
        out << QString("%1 (%2)").arg(desc, patterns.trimmed());
    }
    return out.join(";;");
}

QString ApplyDefaultExtension(const QString& fileName, const QString& defaultExt)
{
    if (fileName.isEmpty() || defaultExt.isEmpty())
        return fileName;
    if (!QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    QString ext = defaultExt;
    if (ext.startsWith('.'))
        ext.remove(0, 1);
    return fileName + "." + ext;
}

namespace {

// A message box wraps its words only between them, and cuts what does not fit at its edge: a file's whole path
// can be longer than the widest box. A run of letters with no blank that long may wrap after each "/" of it, and
// anywhere in a piece between them still that long; a zero-width space marks where, and shows nothing.
constexpr qsizetype kLongRun = 40;
constexpr QChar kMayWrap(0x200B);

QString WrappableAnywhere(const QString& piece)
{
    QString out;
    for (const QChar c : piece) {
        if (!out.isEmpty() && !c.isLowSurrogate() && !c.isMark())
            out += kMayWrap;
        out += c;
    }
    return out;
}

QString WrappableRun(const QString& run)
{
    if (run.size() <= kLongRun)
        return run;
    QString out;
    qsizetype from = 0;
    while (from < run.size()) {
        qsizetype to = from;
        while (to < run.size() && run.at(to) != '/' && run.at(to) != '\\')
            ++to;
        to = std::min(to + 1, run.size());  // the "/" ends its piece
        const QString piece = run.mid(from, to - from);
        if (!out.isEmpty())
            out += kMayWrap;
        out += piece.size() > kLongRun ? WrappableAnywhere(piece) : piece;
        from = to;
    }
    return out;
}

QString Wrappable(const QString& prompt)
{
    if (Qt::mightBeRichText(prompt))
        return prompt;
    QString out;
    qsizetype from = 0;
    while (from < prompt.size()) {
        qsizetype to = from;
        while (to < prompt.size() && !prompt.at(to).isSpace())
            ++to;
        out += WrappableRun(prompt.mid(from, to - from));
        for (from = to; from < prompt.size() && prompt.at(from).isSpace(); ++from)
            out += prompt.at(from);
    }
    return out;
}

}  // namespace

int SetUpMessageBox(QMessageBox& box, const QString& prompt, int buttons, const QString& title)
{
    box.setWindowTitle(title);
    box.setText(Wrappable(prompt));
    switch (buttons & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<QMessageBox::StandardButton> choices;
    switch (buttons & 0x7) {
    case vbOKCancel: choices = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case vbAbortRetryIgnore: choices = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}; break;
    case vbYesNoCancel: choices = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
    case vbYesNo: choices = {QMessageBox::Yes, QMessageBox::No}; break;
    case vbRetryCancel: choices = {QMessageBox::Retry, QMessageBox::Cancel}; break;
    default: choices = {QMessageBox::Ok}; break;
    }
    for (QMessageBox::StandardButton c : choices)
        box.addButton(c);
    const int defaultIndex = (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
    if (defaultIndex < static_cast<int>(choices.size()))
        box.setDefaultButton(choices[defaultIndex]);
    // Closed by its frame: the way out that does nothing.
    return MsgBoxAnswer(choices.back());
}

int MsgBoxAnswer(int button)
{
    switch (button) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return 0;
    }
}

int QtDialogService::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    QMessageBox box(QApplication::activeWindow());
    const int closed = SetUpMessageBox(box, prompt, buttons, title);
    box.exec();
    const int answer = MsgBoxAnswer(box.standardButton(box.clickedButton()));
    return answer != 0 ? answer : closed;
}

int QtDialogService::RunModal(QDialog& dialog) { return dialog.exec(); }

void SetUpFileDialog(QFileDialog& dlg, const FileDialogRequest& request)
{
    dlg.setWindowTitle(request.title);
    dlg.setDirectory(request.initDir);
    dlg.setNameFilter(ConvertFilter(request.filter));
    dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultExt.isEmpty())
        dlg.setDefaultSuffix(request.defaultExt);
    if (!request.overwritePrompt)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = dlg.nameFilters();
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dlg.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.fileName.isEmpty())
        dlg.selectFile(request.fileName);
}

namespace {

// What the file list's columns show at their widest, in the forms the dialog's file model writes them: a
// size just short of the next unit, a date and time in the widest month.
QStringList WidestSizes()
{
    const QLocale here = QLocale::system();
    constexpr qint64 kKiB = 1024;
    QStringList sizes;
    for (const qint64 unit : {qint64(1), kKiB, kKiB * kKiB, kKiB * kKiB * kKiB})
        sizes << here.formattedDataSize(unit * kKiB - std::max<qint64>(1, unit / 100));
    return sizes;
}

QStringList WidestDates()
{
    QStringList dates;
    for (int month = 1; month <= 12; ++month)
        dates << QLocale::system().toString(QDateTime(QDate(2000, month, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
    return dates;
}

// The longest type the program folders' files show; a longer one widens its column once its folder is read.
const QStringList kWidestTypes = {"plain text document", "Folder"};

// What the name column holds at least, whatever room the list leaves it: a track's or a car's name.
const QString kNameRoom(26, QChar('w'));

// The width of a cell of `view` that shows the widest of `texts` whole.
int CellWidth(const QAbstractItemView& view, const QStringList& texts)
{
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, view.fontMetrics().horizontalAdvance(t));
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return widest + 2 * margin + 8;
}

int ColumnsWidth(const QHeaderView& header, int from = 0)
{
    int width = 0;
    for (int c = from; c < header.count(); ++c)
        if (!header.isSectionHidden(c))
            width += header.sectionSize(c);
    return width;
}

// The columns of a file list that the player has sized, by dragging an edge of the header or double-clicking one:
// the fitting leaves them at the player's width for as long as the dialog is open. The list sizes its columns by
// itself too (and the fitting does): only a change made while a mouse button is down on the header is the player's.
class PlayerSizedColumns : public QObject {
public:
    explicit PlayerSizedColumns(QHeaderView& header) : QObject(&header)
    {
        header.viewport()->installEventFilter(this);
        connect(&header, &QHeaderView::sectionResized, this, [this](int column) {
            if (m_buttonDown)
                m_sized.insert(column);
        });
    }
    bool Sized(int column) const { return m_sized.contains(column); }

protected:
    // Only the left button sizes a column. Another one can be pressed and never let go as far as the header
    // knows: the right one opens the header's menu, which takes the release.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            m_buttonDown = static_cast<QMouseEvent*>(event)->buttons().testFlag(Qt::LeftButton);
            break;
        default: break;
        }
        return false;
    }

private:
    bool m_buttonDown = false;
    QSet<int> m_sized;
};

// Widens the columns after the name to what the folder now shown holds, never narrowing one; the name column takes
// what the others leave of the list, and never less than its own width at the start. A column the player has sized
// keeps its width.
void FitColumnsToFolder(QTreeView& files, int leastName, const PlayerSizedColumns& player)
{
    QHeaderView& header = *files.header();
    for (int c = 1; c < header.count(); ++c) {
        if (header.isSectionHidden(c) || player.Sized(c))
            continue;
        const int before = header.sectionSize(c);
        files.resizeColumnToContents(c);
        header.resizeSection(c, std::max(before, header.sectionSize(c)));
    }
    if (!player.Sized(0))
        header.resizeSection(0, std::max(leastName, files.viewport()->width() - ColumnsWidth(header, 1)));
}

// The program's main window: the largest window it shows besides `except`.
const QWidget* MainWindow(const QWidget* except)
{
    const QWidget* main = nullptr;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == except || !w->isVisible() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
            continue;
        const auto area = [](const QWidget* x) { return qint64(x->width()) * x->height(); };
        if (!main || area(w) > area(main))
            main = w;
    }
    return main;
}

}  // namespace

void FitFileDialog(QFileDialog& dialog, const QRect& room)
{
    auto* files = dialog.findChild<QTreeView*>("treeView");
    auto* sidebar = dialog.findChild<QListView*>("sidebar");
    auto* splitter = dialog.findChild<QSplitter*>("splitter");
    // A dialog of the desktop's own lays itself out.
    if (!files || !sidebar || !splitter || !dialog.layout() || splitter->count() != 2)
        return;
    QHeaderView& header = *files->header();
    const QList<QStringList> widest = {{}, WidestSizes(), kWidestTypes, WidestDates()};
    for (int c = 1; c < header.count() && c < widest.size(); ++c)
        header.resizeSection(c, std::max(header.sectionSizeHint(c), CellWidth(*files, widest[c])));
    // The name column starts from a width of the dialog's own, never from the one an earlier dialog left (they
    // remember it for the next): one widened past its list would push the other columns out of view.
    const int leastName = CellWidth(*files, {kNameRoom});
    header.resizeSection(0, leastName);
    const int scrollBar = files->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, files);
    const int list = ColumnsWidth(header) + 2 * files->frameWidth() + scrollBar;
    int side = 0;
    if (const QAbstractItemModel* places = sidebar->model())
        for (int r = 0; r < places->rowCount(); ++r)
            side = std::max(side, sidebar->sizeHintForIndex(places->index(r, 0)).width());
    side += 2 * sidebar->frameWidth() + scrollBar;

    // What the dialog spends around the side bar and the list: laid out once at any size to learn it.
    dialog.layout()->activate();
    const int around = dialog.width() - splitter->width();
    // Room for a title bar and the desktop's own edges.
    constexpr int kFrame = 40, kHeight = 540;
    const QSize size(std::min(around + side + splitter->handleWidth() + list, room.width() - kFrame),
                     std::min(std::max(kHeight, dialog.sizeHint().height()), room.height() - kFrame));
    dialog.resize(size);
    dialog.layout()->activate();
    const int listWidth = splitter->width() - side - splitter->handleWidth();
    splitter->setSizes({side, listWidth});
    // The list is laid out only when shown: its name column takes what the others leave of it meanwhile.
    header.resizeSection(
        0, std::max(leastName, listWidth - 2 * files->frameWidth() - scrollBar - ColumnsWidth(header, 1)));
    if (auto* model = qobject_cast<QFileSystemModel*>(files->model())) {
        const auto* player = new PlayerSizedColumns(header);
        QObject::connect(model, &QFileSystemModel::directoryLoaded, files,
                         [files, leastName, player] { FitColumnsToFolder(*files, leastName, *player); });
    }
}

QRect CentredPlace(QSize size, const QList<QRect>& owners, const QRect& room)
{
    QPoint centre = room.center();
    if (!owners.isEmpty()) {
        const auto holds = [&](const QRect& o) { return o.width() >= size.width() && o.height() >= size.height(); };
        const auto it = std::find_if(owners.begin(), owners.end(), holds);
        centre = (it != owners.end() ? *it : owners.back()).center();
    }
    QRect place(QPoint(0, 0), size);
    place.moveCenter(centre);
    place.moveLeft(std::clamp(place.left(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    place.moveTop(std::clamp(place.top(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    return place;
}

void PlaceFileDialog(QFileDialog& dialog, const QWidget* asking)
{
    const QWidget* owner = asking ? asking->window() : nullptr;
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    FitFileDialog(dialog, room);
    QList<QRect> owners;
    if (owner && owner->isVisible())
        owners << owner->frameGeometry();
    if (const QWidget* main = MainWindow(&dialog); main && main != owner)
        owners << main->frameGeometry();
    // The title bar the window manager adds, as the window that asked wears one.
    const QSize frame = owner ? owner->frameGeometry().size() - owner->size() : QSize();
    dialog.move(CentredPlace(dialog.size() + frame, owners, room).topLeft());
}

std::optional<QString> QtDialogService::FileDialog(const FileDialogRequest& request)
{
    QWidget* asking = QApplication::activeWindow();
    QFileDialog dlg(asking);
    SetUpFileDialog(dlg, request);
    PlaceFileDialog(dlg, asking);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return ApplyDefaultExtension(dlg.selectedFiles().first(), request.defaultExt);
}

bool QtDialogService::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

void QtDialogService::SetWaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

}  // namespace platform
