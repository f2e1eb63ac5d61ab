// The open and save panels over Qt's own (non-native) file dialog, so that
// the delegate's listing rules apply to every entry.
#include "QtFilePanels.h"
#include "QtViewHandles.h"
#include "QtWindowGeometry.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QUrl>

#include <algorithm>
#include <sstream>

namespace {

// Folders of this extension are documents (projects), not places to browse.
bool IsPackageFolder(const QFileInfo& info)
{
    return info.isDir() && info.suffix().compare(QStringLiteral("zvpd"), Qt::CaseInsensitive) == 0;
}

} // namespace

class NSSavePanelObject {
public:
    explicit NSSavePanelObject(bool open) : openPanel(open) {}

    bool openPanel;
    int references = 1;  // the platform's own hold
    NSFilePanelDelegate* delegate = nullptr;
    bool multiple = false;
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool packagesAsFolders = false;
    std::string title;
    std::string prompt;
    std::string frameName;
    std::optional<std::string> requiredType;
    std::vector<std::string> recentDocuments;
    std::string accessoryLabel;
    std::vector<std::string> accessoryItems;
    int accessoryIndex = -1;
    QPointer<QWidget> accessoryView;
    std::vector<std::string> filenames;
    std::string directory;
    QPointer<QFileDialog> dialog;
};

namespace {
// A package is a file to the panel: one that takes folders only refuses it.
bool QtFilePanels_refusesPackages(const NSSavePanelObject& panel)
{
    return panel.openPanel && !panel.packagesAsFolders && !panel.canChooseFiles;
}

// Lists only what the panel's delegate lets through.
class DelegateFilter final : public QSortFilterProxyModel {
public:
    explicit DelegateFilter(NSSavePanelObject* panel) : m_panel(panel) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files || !m_panel->delegate)
            return true;
        const QString path = files->filePath(files->index(row, 0, parent));
        return m_panel->delegate->panelShouldShowFilename(m_panel, path.toStdString()).value_or(true);
    }

    // A panel that chooses folders only shows a project as a file it cannot
    // take: greyed, neither entered nor chosen.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (files && QtFilePanels_refusesPackages(*m_panel) && IsPackageFolder(files->fileInfo(mapToSource(index))))
            flags &= ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return flags;
    }

private:
    NSSavePanelObject* m_panel;
};

// The dialog: what the user confirms is put to the delegate first.
class PanelDialog final : public QFileDialog {
public:
    explicit PanelDialog(NSSavePanelObject* panel) : m_panel(panel)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setProxyModel(new DelegateFilter(panel));
        connect(this, &QFileDialog::directoryEntered, this, &PanelDialog::Entered);
        // After Qt's own update of the button, which runs first.
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            connect(name, &QLineEdit::textChanged, this, &PanelDialog::KeepPrompt);
        connect(this, &QFileDialog::directoryEntered, this, &PanelDialog::KeepPrompt);
    }

    std::vector<std::string> chosen;

    void accept() override
    {
        // A plain folder named in a panel that opens files is gone into, as
        // a double click does; only a folder chooser takes it as the answer.
        const QStringList selected = selectedFiles();
        if (m_panel->openPanel && !m_panel->canChooseDirectories && selected.size() == 1) {
            const QFileInfo info(selected.front());
            if (info.isDir() && !IsPackageFolder(info)) {
                setDirectory(info.absoluteFilePath());
                if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                    name->clear();
                    // The completion list of the typing goes too: left open
                    // over the panel, it took the next click for itself, so
                    // a click on a row of the folder chose nothing.
                    if (QCompleter* completer = name->completer(); completer && completer->popup())
                        completer->popup()->hide();
                }
                KeepPrompt();
                return;
            }
        }
        std::vector<std::string> names;
        for (const QString& file : selected) {
            if (QtFilePanels_refusesPackages(*m_panel) && IsPackageFolder(QFileInfo(file)))
                return;  // a project is no place to choose: the panel stays open
            names.push_back(Adjusted(file.toStdString()));
        }
        if (names.empty())
            return;
        Confirm(names);
    }

private:
    // With nothing named, Qt takes the folder shown for the one chosen and
    // calls the button "Open"; a panel with a title of its own for the
    // button keeps it then. A folder named in the field still reads "Open":
    // the button goes into it.
    void KeepPrompt()
    {
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!m_panel->prompt.empty() && name && name->text().isEmpty())
            setLabelText(QFileDialog::Accept, QString::fromStdString(m_panel->prompt));
    }

    // The save panel's name as the delegate and the required type want it.
    std::string Adjusted(std::string name) const
    {
        if (m_panel->openPanel)
            return name;
        if (m_panel->delegate)
            if (auto answer = m_panel->delegate->panelUserEnteredFilename(m_panel, name, true))
                name = *answer;
        if (m_panel->requiredType && !m_panel->requiredType->empty()) {
            const std::string suffix = "." + *m_panel->requiredType;
            if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                name += suffix;
        }
        return name;
    }

    void Confirm(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            if (m_panel->delegate && !m_panel->delegate->panelIsValidFilename(m_panel, name).value_or(true))
                return;  // refused: the panel stays open
        chosen = names;
        QDialog::accept();
    }

    // A project folder is chosen like a file unless packages are browsed.
    void Entered(const QString& folder)
    {
        const QFileInfo info(folder);
        if (m_panel->packagesAsFolders || !IsPackageFolder(info))
            return;
        setDirectory(info.absolutePath());
        if (m_panel->openPanel && !QtFilePanels_refusesPackages(*m_panel))
            Confirm({info.absoluteFilePath().toStdString()});
    }

    NSSavePanelObject* m_panel;
};

NSSavePanelObject& SharedFilePanel(bool open)
{
    static NSSavePanelObject openPanel(true), savePanel(false);
    NSSavePanelObject& panel = open ? openPanel : savePanel;
    ++panel.references;
    return panel;
}

// The recent documents as places in the side bar (a project there is
// chosen with one click, as entering it chooses it) and their folders in
// the history.
void OfferRecentDocuments(QFileDialog& dialog, const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    QList<QUrl> places = dialog.sidebarUrls();
    QStringList folders;
    for (const std::string& path : paths) {
        const QFileInfo info(QString::fromStdString(path));
        if (!info.exists())
            continue;
        const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        if (!places.contains(url))
            places.append(url);
        if (!folders.contains(info.absolutePath()))
            folders.append(info.absolutePath());
    }
    dialog.setSidebarUrls(places);
    dialog.setHistory(folders);
}

// The accessory pop-up, in a row of its own below the dialog's own rows.
void AddAccessoryPopUp(QFileDialog& dialog, NSSavePanelObject* panel)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (panel->accessoryItems.empty() || !grid)
        return;
    auto* label = new QLabel(QString::fromStdString(panel->accessoryLabel), &dialog);
    auto* popUp = new QComboBox(&dialog);
    popUp->setObjectName(QStringLiteral("accessoryPopUp"));
    for (const std::string& item : panel->accessoryItems)
        popUp->addItem(QString::fromStdString(item));
    popUp->setCurrentIndex(panel->accessoryIndex);
    label->setBuddy(popUp);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(popUp, row, 1);
    QObject::connect(popUp, &QComboBox::currentIndexChanged, &dialog, [panel](int index) {
        panel->accessoryIndex = index;
        if (panel->delegate)
            panel->delegate->panelAccessoryPopUpChanged(panel, index);
    });
}

// The caller's accessory view, in a row of its own across the dialog.
void AddAccessoryView(QFileDialog& dialog, NSSavePanelObject* panel)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!panel->accessoryView || !grid)
        return;
    grid->addWidget(panel->accessoryView, grid->rowCount(), 0, 1, grid->columnCount());
    panel->accessoryView->show();
}

// The view goes back to its owner before the dialog, its parent while it
// ran, is destroyed with it.
void TakeBackAccessoryView(NSSavePanelObject* panel)
{
    if (!panel->accessoryView)
        return;
    panel->accessoryView->hide();
    panel->accessoryView->setParent(nullptr);
}

QString PanelNameFilter(const std::vector<std::string>& types)
{
    QStringList patterns;
    for (const std::string& type : types)
        patterns << QStringLiteral("*.") + QString::fromStdString(type);
    return QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

QFileDialog* QtFilePanels_dialog(NSSavePanelRef panel)
{
    return panel ? panel->dialog.data() : nullptr;
}

NSSavePanelRef NSSavePanel_sharedOpenPanel() { return &SharedFilePanel(true); }
NSSavePanelRef NSSavePanel_sharedSavePanel() { return &SharedFilePanel(false); }
void NSSavePanel_retain(NSSavePanelRef panel) { ++panel->references; }
void NSSavePanel_release(NSSavePanelRef panel) { --panel->references; }
int NSSavePanel_retainCount(NSSavePanelRef panel) { return panel->references; }
bool NSSavePanel_isOpenPanel(NSSavePanelRef panel) { return panel->openPanel; }
NSFilePanelDelegate* NSSavePanel_delegate(NSSavePanelRef panel) { return panel->delegate; }
void NSSavePanel_setDelegate(NSSavePanelRef panel, NSFilePanelDelegate* delegate) { panel->delegate = delegate; }
void NSSavePanel_setAllowsMultipleSelection(NSSavePanelRef panel, bool flag) { panel->multiple = flag; }
void NSSavePanel_setCanChooseFiles(NSSavePanelRef panel, bool flag) { panel->canChooseFiles = flag; }
void NSSavePanel_setCanChooseDirectories(NSSavePanelRef panel, bool flag) { panel->canChooseDirectories = flag; }
void NSSavePanel_setTreatsFilePackagesAsDirectories(NSSavePanelRef panel, bool flag) { panel->packagesAsFolders = flag; }
bool NSSavePanel_treatsFilePackagesAsDirectories(NSSavePanelRef panel) { return panel->packagesAsFolders; }
void NSSavePanel_setRecentDocuments(NSSavePanelRef panel, const std::vector<std::string>& paths)
{
    panel->recentDocuments = paths;
}
void NSSavePanel_setRequiredFileType(NSSavePanelRef panel, const std::optional<std::string>& type)
{
    panel->requiredType = type;
    // A type chosen while the panel runs (an export format picked in its
    // accessory) names the file from then on.
    if (QFileDialog* dialog = panel->dialog.data(); dialog && !panel->openPanel)
        dialog->setDefaultSuffix(type ? QString::fromStdString(*type) : QString());
}
void NSSavePanel_setTitle(NSSavePanelRef panel, const std::string& title) { panel->title = title; }
void NSSavePanel_setFrameAutosaveName(NSSavePanelRef panel, const std::string& name) { panel->frameName = name; }
void NSSavePanel_setPrompt(NSSavePanelRef panel, const std::string& prompt) { panel->prompt = prompt; }

namespace {

std::string PanelFrameKey(const std::string& name) { return "NSWindow Frame " + name; }

void RestorePanelFrame(QFileDialog& dialog, const std::string& name)
{
    if (name.empty())
        return;
    const std::optional<std::string> text = NSUserDefaultsRef::standardUserDefaults().stringForKey(PanelFrameKey(name));
    if (const std::optional<QRect> stored = text ? QtWindowGeometry::rectFromText(*text) : std::nullopt)
        QtWindowGeometry::placeClient(&dialog, *stored);
}

void SavePanelFrame(const QFileDialog& dialog, const std::string& name)
{
    if (name.empty())
        return;
    const QRect frame = dialog.geometry();
    std::ostringstream text;
    text << frame.x() << ' ' << frame.y() << ' ' << frame.width() << ' ' << frame.height();
    NSUserDefaultsRef::standardUserDefaults().setObject(PlistValue(text.str()), PanelFrameKey(name));
}

} // namespace

bool NSSavePanel_runModal(NSSavePanelRef panel, const std::string& folder, const std::string& name,
                          const std::optional<std::vector<std::string>>& types)
{
    PanelDialog dialog(panel);
    panel->dialog = &dialog;
    panel->filenames.clear();
    dialog.setAcceptMode(panel->openPanel ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (panel->openPanel)
        dialog.setFileMode(panel->canChooseDirectories && !panel->canChooseFiles ? QFileDialog::Directory
                           : panel->multiple                                    ? QFileDialog::ExistingFiles
                                                                                : QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    if (types && !types->empty())
        dialog.setNameFilter(PanelNameFilter(*types));
    if (!panel->openPanel && panel->requiredType && !panel->requiredType->empty())
        dialog.setDefaultSuffix(QString::fromStdString(*panel->requiredType));
    if (!panel->title.empty())
        dialog.setWindowTitle(QString::fromStdString(panel->title));
    if (!panel->prompt.empty())
        dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(panel->prompt));
    dialog.setDirectory(QString::fromStdString(folder));
    OfferRecentDocuments(dialog, panel->recentDocuments);
    AddAccessoryPopUp(dialog, panel);
    AddAccessoryView(dialog, panel);
    if (!name.empty())
        dialog.selectFile(QString::fromStdString(name));
    RestorePanelFrame(dialog, panel->frameName);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    SavePanelFrame(dialog, panel->frameName);
    TakeBackAccessoryView(panel);
    panel->dialog = nullptr;
    if (!confirmed)
        return false;
    panel->filenames = dialog.chosen;
    panel->directory = dialog.directory().absolutePath().toStdString();
    return true;
}

void NSSavePanel_setAccessoryPopUp(NSSavePanelRef panel, const std::string& label,
                                   const std::vector<std::string>& items, int selected)
{
    panel->accessoryLabel = label;
    panel->accessoryItems = items;
    panel->accessoryIndex = items.empty() ? -1 : std::clamp(selected, 0, int(items.size()) - 1);
}

int NSSavePanel_accessoryPopUpIndex(NSSavePanelRef panel) { return panel->accessoryIndex; }

void NSSavePanel_setAccessoryView(NSSavePanelRef panel, NSViewRef view)
{
    panel->accessoryView = QtViewWidget(view);
}

NSViewRef NSSavePanel_accessoryView(NSSavePanelRef panel) { return QtViewRef(panel->accessoryView.data()); }

void NSSavePanel_reloadListing(NSSavePanelRef panel)
{
    if (QFileDialog* dialog = panel->dialog.data())
        if (QAbstractProxyModel* filter = dialog->proxyModel())
            if (auto* sorting = qobject_cast<QSortFilterProxyModel*>(filter))
                sorting->invalidate();
}

const std::vector<std::string>& NSSavePanel_filenames(NSSavePanelRef panel) { return panel->filenames; }
std::string NSSavePanel_directory(NSSavePanelRef panel) { return panel->directory; }

void NSSavePanel_beginAlertSheet(NSSavePanelRef panel, const std::string& title, const std::string& message,
                                 const std::string& button)
{
    // Window-modal on the panel, like a sheet: the panel stays open behind it.
    auto* sheet = new QMessageBox(QMessageBox::Warning, QString::fromStdString(title),
                                  QString::fromStdString(message), QMessageBox::NoButton, panel->dialog);
    sheet->addButton(QString::fromStdString(button), QMessageBox::AcceptRole);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}
