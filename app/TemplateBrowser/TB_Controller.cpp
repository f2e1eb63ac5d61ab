/*
 * Drives the template window: TB_Window stacks the column browser over an outline tree, and
 * TB_Controller fills the browser as its delegate. Column 0 holds the template manager's roots and
 * column 1 the selected root's children. Any deeper column holds either a catalog's children or
 * two info rows for a non-catalog node. Commands come from the context menu's actions or from the
 * responder chain through TB_ControllerResponder, and validateTag enables both by tag.
 * windowDidLoad must run first: it finds the browser, becomes its delegate, builds the menu and
 * installs the responder. The manager's reports arrive through the free functions and reload the
 * browser while keeping its path.
 */
#include "TemplateBrowser/TB_Controller.h"

#include "TemplateBrowser/TB_OutlineModel.h"
#include "TemplateBrowser/TB_PropertyController.h"

#include "Bridges/TB_Bridges.h"
#include "Bridges/TB_PropertyBridge.h"
#include "Commands/TB_BaseCommand.h"
#include "Shell/ClassRegistry.h"
#include "Nodes/TB_CatalogNode.h"
#include "QtResponderChain.h"
#include "Responder/NSResponder.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "Window/TB_WindowOperations.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Engine strings become Qt strings through UTF-8; EngineText below does the reverse.
QString ControllerText(const UT_String& text) { return QString::fromUtf8(text.c_str()); }

UT_String EngineText(const QString& text) { return UT_String(text.toUtf8().toStdString()); }

QString LocalizedKey(const char* key) { return ControllerText(UT_String::Localized(key)); }

} // namespace

// The window's commands in the responder chain, standing for the controller;
// the controller may go first, so it is forgotten rather than pointed to.
class TB_ControllerResponder : public NSResponder {
public:
    // The pointer is not owned, and forget() clears it so that every answer below becomes false.
    explicit TB_ControllerResponder(TB_Controller* controller) : m_controller(controller) {}

    void forget() { m_controller = nullptr; }
    // The action list itself is static; the controller only adds the check that it has not been
    // forgotten.
    bool respondsToAction(const std::string& action) const override
    {
        return m_controller && TB_Controller::respondsToAction(action);
    }
    bool performAction(const std::string& action, NSValidatedUserInterfaceItem* sender) override
    {
        return m_controller && m_controller->performAction(action, sender);
    }
    bool respondsToValidation() const override { return true; }
    // Enables an item only while the controller lives and the item is given, judging it by its tag
    // alone.
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override
    {
        return m_controller && item && m_controller->validateTag(item->tag());
    }
    std::string className() const override { return "TB_Controller"; }

private:
    TB_Controller* m_controller;
};

TB_Window::TB_Window(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TemplateBrowserWindow"));
    // The column browser above, the outline of every node with its
    // properties below.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_browser = new TB_Browser(splitter);
    m_outlineModel = new TB_OutlineModel(this);
    m_outline = new QTreeView(splitter);
    m_outline->setObjectName(QStringLiteral("TB_Outline"));
    m_outline->setModel(m_outlineModel);
    m_outline->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_outline->setUniformRowHeights(true);
    splitter->addWidget(m_browser);
    splitter->addWidget(m_outline);
    // The stretch factors 2:1 give the browser two thirds of any extra height, after starting at
    // 340 and 180 pixels.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({340, 180});
    setCentralWidget(splitter);
    setWindowFlag(Qt::Tool, true);
    // Three browser columns wide plus 4 pixels, and 520 high.
    resize(TB_Browser::kColumnWidth * 3 + 4, 520);
    setSizeIncrement(2, 1);
}

TB_Controller::TB_Controller(QObject* parent)
    : KivoWindowController(parent), m_responder(new TB_ControllerResponder(this))
{
    // The frame is created with the controller and is deleted first in the destructor.
    m_frame = TB_Frame_create(this);
    // Each kind lists its extensions in both lower and upper case, so either spelling matches
    // where the panel's filter is case-sensitive.
    m_extensions[kImportImages] = {"bmp", "tga", "jpg", "jpeg", "tif", "tiff", "gif",
                                   "BMP", "TGA", "JPG", "JPEG", "TIF", "TIFF", "GIF"};
    m_extensions[kImportMovies] = {"swf", "SWF"};
    m_extensions[kImportSounds] = {"wav", "mp3", "pcm", "aiff", "aif", "WAV", "MP3", "PCM", "AIFF", "AIF"};
    m_extensions[kImportTemplates] = {"zvx", "ZVX"};
    // kImportAll is the four lists joined, so it has to be filled after them.
    m_extensions[kImportAll] = m_extensions[kImportImages] + m_extensions[kImportMovies] +
                               m_extensions[kImportSounds] + m_extensions[kImportTemplates];
}

TB_Controller::~TB_Controller()
{
    TB_Frame_delete(m_frame);
    m_frame = nullptr;
    m_propertyController.reset();
    // The window's chain stops reaching the responder before the responder is forgotten and
    // released. If it is still held elsewhere after release, it then answers false to everything.
    if (isWindowLoaded())
        QtResponderChain_setWindowController(window(), nullptr);
    static_cast<TB_ControllerResponder*>(m_responder)->forget();
    m_responder->release();
    // The browser and the commands' shared browser are told to let go, so neither calls this
    // controller after it is gone.
    if (m_browser) {
        m_browser->setDelegate(nullptr);
        TB_BaseCommand::SetCurrentBrowser(nullptr);
    }
}

void TB_Controller::windowDidLoad()
{
    auto* templateWindow = qobject_cast<TB_Window*>(window());
    // Takes TB_Window's browser, or else the first TB_Browser found among the window's children;
    // there may be none.
    m_browser = templateWindow ? templateWindow->browser() : window()->findChild<TB_Browser*>();
    if (m_browser) {
        TB_BaseCommand::SetCurrentBrowser(m_browser);
        // The delegate is set before reloadData at the end, so the cells come from this
        // controller.
        m_browser->setDelegate(this);
    }
    // Owned by the controller alone, not by the window as a child too.
    m_propertyController = std::make_unique<TB_PropertyController>();
    m_recentImportFolder = QStringLiteral("/");
    // The menu is built after m_browser is known, so that buildMenu can hand the menu to the
    // browser.
    buildMenu();
    QtResponderChain_setWindowController(window(), m_responder);
    // Watches the window for deactivation, which ends any rename in progress.
    window()->installEventFilter(this);
    KivoWindowController::windowDidLoad();
    if (m_browser)
        reloadData();
}

void TB_Controller::buildMenu()
{
    m_menu = new QMenu(window());
    m_menu->setObjectName(QStringLiteral("TB_ContextMenu"));
    struct Item {
        const char* key;
        int tag;
    };
    // A null key marks a separator; its tag of -1 is never used.
    const Item items[] = {
        {"TB_MENU_RENAME", kRename},
        {"TB_MENU_DELETE", kDelete},
        {"TB_MENU_NEW_CATALOG", kNewCatalog},
        {"TB_MENU_PROPERTIES", kProperties},
        {nullptr, -1},
        {"TB_MENU_IMPORT_IMAGES", kImportImages},
        {"TB_MENU_IMPORT_MOVIES", kImportMovies},
        {"TB_MENU_IMPORT_SOUNDS", kImportSounds},
        {"TB_MENU_IMPORT_TEMPLATES", kImportTemplates},
        {"TB_MENU_IMPORT_ALL", kImportAll},
    };
    for (const Item& item : items) {
        if (!item.key) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(LocalizedKey(item.key));
        // The tag stored in the action is what the aboutToShow check reads back.
        action->setData(item.tag);
        const int tag = item.tag;
        connect(action, &QAction::triggered, this, [this, tag] {
            switch (tag) {
            case kRename: onRenameFile(); break;
            case kDelete: onDeleteFile(); break;
            case kNewCatalog: onNewCatalog(); break;
            case kProperties: onTemplateProperties(); break;
            // The default branch covers the import tags 0 to 4.
            default: onImportFile(tag); break;
            }
        });
    }
    // Validated by tag each time it shows.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        // Every non-separator action is enabled or disabled against the current selection just
        // before the menu opens.
        for (QAction* action : m_menu->actions()) {
            if (!action->isSeparator())
                action->setEnabled(validateTag(action->data().toInt()));
        }
    });
    if (m_browser)
        m_browser->setMenu(m_menu);
}

bool TB_Controller::eventFilter(QObject* watched, QEvent* event)
{
    // The event still goes on to the base class afterwards; the filter never consumes it.
    if (isWindowLoaded() && watched == window() && event->type() == QEvent::WindowDeactivate)
        windowDidResignKey();
    return KivoWindowController::eventFilter(watched, event);
}

void TB_Controller::setDocument(ShellDocument* document)
{
    KivoWindowController::setDocument(document);
    // Losing the document hides the property panel.
    if (!document && m_propertyController)
        m_propertyController->hide();
}

QString TB_Controller::windowTitleForDocumentDisplayName(const QString&) const
{
    const QStringList path = m_browser ? m_browser->path() : QStringList();
    // With nothing selected, the title is the localized name alone. Otherwise a path such as
    // ["Global", "Sprites"] gives "<name> - Global/Sprites".
    if (path.isEmpty())
        return localizedName();
    const UT_String name = EngineText(localizedName());
    const UT_String joined = EngineText(path.join(QLatin1Char('/')));
    return ControllerText(UT_String::Formatted("%@ - %@", &name, &joined));
}

void TB_Controller::synchronizeLocal(const char* folder)
{
    // The local root is going (the project closed): its tree is deleted
    // right after this report, so no cell may keep a node of it, and the
    // browser is filled again without it (the local root is root 0 while it
    // is there).
    auto* templateWindow = isWindowLoaded() ? qobject_cast<TB_Window*>(window()) : nullptr;
    // A folder means the local root is there, so the outline and the browser are simply refilled.
    if (folder) {
        if (templateWindow)
            templateWindow->outlineModel()->reset();
        reloadData();
        return;
    }
    // Cells drop their nodes before the reload, since none may point into the tree that is about
    // to be deleted.
    if (m_browser)
        m_browser->dropNodes();
    // While this is 1, column 0 counts one root fewer and starts at root 1. With 3 roots it shows
    // 2 rows, roots 1 and 2.
    m_skippedRoots = 1;
    reloadData();
    m_skippedRoots = 0;
    if (templateWindow) {
        // The outline's items go too; the going root is left out until it
        // is gone.
        templateWindow->outlineModel()->reset(true);
        // The second reset runs once control returns to the event loop. It runs only if the model
        // still exists, which the QPointer and the timer's context object both check.
        QPointer<TB_OutlineModel> model = templateWindow->outlineModel();
        QTimer::singleShot(0, model, [model] {
            if (model)
                model->reset();
        });
    }
}

void TB_Controller::synchronizeGlobal(const char*)
{
    // The folder is ignored; the outline and the browser are always refilled.
    if (auto* templateWindow = isWindowLoaded() ? qobject_cast<TB_Window*>(window()) : nullptr)
        templateWindow->outlineModel()->reset();
    reloadData();
}

void TB_Controller::reloadData()
{
    if (!m_browser)
        return;
    // The path is saved before loadColumnZero rebuilds the columns, then selected again.
    // sendAction then reaches browserAction, which updates the title and the panel.
    const QStringList path = m_browser->path();
    m_browser->loadColumnZero();
    if (!path.isEmpty())
        m_browser->setPath(path);
    m_browser->sendAction();
}

TB_Node* TB_Controller::parentNode(int column) const
{
    // The parent of a column is the node of the cell selected in the column to its left; it is
    // null when nothing is selected there.
    TB_Column* previous = m_browser ? m_browser->matrixInColumn(column - 1) : nullptr;
    TB_Cell* cell = previous ? previous->selectedCell() : nullptr;
    return cell ? cell->node() : nullptr;
}

int TB_Controller::numberOfRowsInColumn(TB_Browser*, int column)
{
    // Clamped at 0, so skipping a root when there are no roots still gives an empty column.
    if (column == 0)
        return std::max(0, TB_TemplateMgr_rootCount() - m_skippedRoots);
    TB_Node* parent = parentNode(column);
    if (!parent)
        return 0;
    // Past column 1, a non-catalog node gets exactly two rows: its thumbnail and its properties.
    if (column > 1 && !TB_Node_isCatalog(parent))
        return 2;
    return TB_Node_childCount(parent);
}

std::unique_ptr<TB_Cell> TB_Controller::cellForRow(TB_Browser*, int row, int column)
{
    if (column == 0) {
        // The row is offset by the skipped roots, so row 0 shows root 1 while the local root is
        // going.
        TB_Node* root = TB_TemplateMgr_root(row + m_skippedRoots);
        auto cell = TB_Cell::cellWithNode(root);
        cell->setAttributesFromNode(root, TB_Cell::kEntry);
        cell->setToolTip(cell->stringValue());
        return cell;
    }
    TB_Node* parent = parentNode(column);
    // This test matches the one in numberOfRowsInColumn, so the rows asked for here exist.
    if (column == 1 || TB_Node_isCatalog(parent)) {
        TB_Node* child = TB_Node_childAt(parent, row);
        auto cell = TB_Cell::cellWithNode(child);
        cell->setAttributesFromNode(child, TB_Cell::kEntry);
        cell->setToolTip(cell->stringValue());
        return cell;
    }
    auto cell = std::make_unique<TB_InfoCell>(parent);
    // Info cells get no tool tip; row 0 is the thumbnail and row 1 the properties.
    cell->setAttributesFromNode(parent, row == 0 ? TB_Cell::kThumbnail : TB_Cell::kProperties);
    return cell;
}

void TB_Controller::browserAction(TB_Browser*)
{
    if (isWindowLoaded())
        window()->setWindowTitle(windowTitleForDocumentDisplayName(QString()));
    // A hidden panel is not refilled; onTemplateProperties fills it when it is shown.
    if (m_propertyController && m_propertyController->isVisible())
        TB_PropertyController_fill(m_propertyController.get(), selectedNode(),
                                   EngineText(m_browser->path().join(QLatin1Char('/'))));
}

// A rename the browser asks for takes the same path as the menu's.
void TB_Controller::onRenameFile(TB_Browser*) { onRenameFile(); }

TB_Node* TB_Controller::selectedNode() const
{
    TB_Cell* cell = m_browser ? m_browser->selectedCell() : nullptr;
    return cell ? cell->node() : nullptr;
}

bool TB_Controller::validateTag(int tag) const
{
    TB_Cell* cell = m_browser ? m_browser->selectedCell() : nullptr;
    TB_Node* node = cell ? cell->node() : nullptr;
    // With no node, or a disabled cell, every command is off.
    if (!node || !cell->isEnabled())
        return false;
    if (TB_Node_isCatalog(node)) {
        // In column 0 (the roots), a catalog cannot be renamed or deleted but still accepts
        // imports, new catalogs and properties.
        if (m_browser->selectedColumn() != 0)
            return true;
        return tag != kRename && tag != kDelete;
    }
    // A non-catalog node allows only rename, delete and properties, so kImportImages or
    // kNewCatalog is off.
    return tag == kRename || tag == kDelete || tag == kProperties;
}

bool TB_Controller::respondsToAction(const std::string& action)
{
    // The selector names keep their trailing colon.
    return action == "onRenameFile:" || action == "onDeleteFile:" || action == "onNewCatalog:" ||
           action == "onTemplateProperties:" || action == "onImportFile:";
}

bool TB_Controller::performAction(const std::string& action, NSValidatedUserInterfaceItem* sender)
{
    if (action == "onRenameFile:")
        onRenameFile();
    else if (action == "onDeleteFile:")
        onDeleteFile();
    else if (action == "onNewCatalog:")
        onNewCatalog();
    else if (action == "onTemplateProperties:")
        onTemplateProperties();
    else if (action == "onImportFile:")
        // The kind is the sender's tag; an item without one imports nothing.
        onImportFile(sender ? sender->tag() : -1);
    else
        return false;
    // True means the action was recognised, even when the command then did nothing.
    return true;
}

void TB_Controller::onRenameFile()
{
    const int column = m_browser ? m_browser->selectedColumn() : -1;
    // Roots in column 0, or having no selection, give no rename.
    if (column <= 0)
        return;
    const int row = m_browser->matrixInColumn(column)->selectedRow();
    const bool may = TB_Node_mayRename(selectedNode());
    // Passes along whether the node allows renaming, as the engine reports it.
    m_browser->selectRow(row, column, may, false);
}

void TB_Controller::onDeleteFile()
{
    // Deleting is refused in column 0, just as validateTag refuses it for roots.
    if (m_browser && m_browser->selectedColumn() > 0)
        TB_Node_delete(selectedNode());
}

void TB_Controller::onNewCatalog()
{
    TB_Node* catalog = selectedNode();
    if (!catalog)
        return;
    // When the engine returns the new catalog's name, the browser selects that node.
    if (std::optional<UT_String> name = TB_Node_newCatalog(catalog))
        TB_Browser_selectNodeNamed(m_browser, *name, true);
}

void TB_Controller::onTemplateProperties()
{
    if (!m_propertyController)
        return;
    // The panel is filled before it is shown, because browserAction skips filling it while it is
    // hidden.
    TB_PropertyController_fill(m_propertyController.get(), selectedNode(),
                               EngineText(m_browser->path().join(QLatin1Char('/'))));
    m_propertyController->show();
    m_propertyController->raise();
}

void TB_Controller::onImportFile(int tag)
{
    // Tags outside 0..4, including the -1 of an item with no tag, open nothing.
    if (tag < 0 || tag > kImportAll || !isWindowLoaded())
        return;
    // The target is taken when the panel opens, so files go into the node that was selected then,
    // even if the selection changes.
    TB_Node* target = selectedNode();
    auto* panel = new QFileDialog(window(), LocalizedKey("Import"), m_recentImportFolder);
    panel->setObjectName(QStringLiteral("TB_ImportPanel"));
    panel->setOption(QFileDialog::DontUseNativeDialog, true);
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setLabelText(QFileDialog::Accept, LocalizedKey("Import"));
    QStringList patterns;
    // For example, kImportMovies gives the filter "*.swf *.SWF".
    for (const QString& extension : m_extensions[size_t(tag)])
        patterns << QStringLiteral("*.") + extension;
    panel->setNameFilter(patterns.join(QLatin1Char(' ')));
    panel->setWindowModality(Qt::WindowModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    connect(panel, &QFileDialog::finished, this, [this, panel, target](int result) {
        importPanelDidEnd(panel->selectedFiles(), result == QDialog::Accepted, target);
    });
    panel->open();
}

void TB_Controller::importPanelDidEnd(const QStringList& files, bool ok, TB_Node* target)
{
    // A cancelled panel, or one with no files, imports nothing and leaves the remembered folder as
    // it was.
    if (!ok || files.isEmpty())
        return;
    for (const QString& file : files)
        TB_Node_importFile(target, EngineText(file));
    // The next panel opens in the folder of the first file chosen.
    m_recentImportFolder = QFileInfo(files.front()).absolutePath();
}

void TB_Controller::windowDidResignKey()
{
    if (!m_browser || m_browser->selectedColumn() < 0)
        return;
    if (TB_Column* matrix = m_browser->selectedMatrix()) {
        // The selected column's rename ends as textDidEndEditing ends it, and the column is
        // repainted.
        matrix->textDidEndEditing();
        matrix->update();
    }
}

// The manager's reports reach the controller through these.

void TB_Controller_synchronizeLocal(void* controller, const char* folder)
{
    // The pointer must be a TB_Controller; it is cast without any check.
    static_cast<TB_Controller*>(controller)->synchronizeLocal(folder);
}

void TB_Controller_synchronizeGlobal(void* controller, const char* folder)
{
    static_cast<TB_Controller*>(controller)->synchronizeGlobal(folder);
}

void TB_Controller_register()
{
    ClassRegistry_add<TB_Controller>("TB_Controller");
    // This name matches the object name the window gives itself in its constructor.
    ClassRegistry_add<TB_Window>("TemplateBrowserWindow");
}
