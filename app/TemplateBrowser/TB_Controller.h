#pragma once

#include "Shell/KivoWindowController.h"
#include "TemplateBrowser/TB_Browser.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>
#include <string>

class NSResponder;
class NSValidatedUserInterfaceItem;
class QMenu;
class QTreeView;
class TB_OutlineModel;
class TB_Frame;
class TB_PropertyController;

// The template window: the column browser over the global and the
// project's catalogs.
class TB_Window : public QMainWindow {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TB_Window(QWidget* parent = nullptr);
    TB_Browser* browser() const { return m_browser; }
    QTreeView* outline() const { return m_outline; }
    TB_OutlineModel* outlineModel() const { return m_outlineModel; }

private:
    TB_Browser* m_browser;
    QTreeView* m_outline;
    TB_OutlineModel* m_outlineModel;
};

// Drives the template window: fills the browser from the template
// manager's roots, keeps the title, reloads when the manager reports a
// root, and carries the window's commands, told apart and validated by
// the tags of their menu items (0-4 import of a kind, 5 rename, 6 delete,
// 7 new catalog, 8 properties).
class TB_Controller : public KivoWindowController, public TB_BrowserDelegate {
    Q_OBJECT
public:
    enum Tag : int {
        kImportImages = 0,
        kImportMovies = 1,
        kImportSounds = 2,
        kImportTemplates = 3,
        kImportAll = 4,
        kRename = 5,
        kDelete = 6,
        kNewCatalog = 7,
        kProperties = 8,
    };

    Q_INVOKABLE explicit TB_Controller(QObject* parent = nullptr);
    ~TB_Controller() override;

    static void connectToClass() {}

    void setDocument(ShellDocument* document) override;
    QString windowTitleForDocumentDisplayName(const QString& displayName) const override;

    TB_Browser* browser() const { return m_browser; }
    TB_PropertyController* propertyController() const { return m_propertyController.get(); }
    QMenu* contextMenu() const { return m_menu; }
    const QString& recentImportFolder() const { return m_recentImportFolder; }
    // The extensions the import panel offers for a kind (tags 0 to 4).
    const QStringList& importableExtensions(int tag) const { return m_extensions[size_t(tag)]; }

    // The manager reported a root: the browser is filled again. With no
    // folder the local root is gone: no cell keeps a node of it.
    void synchronizeLocal(const char* folder);
    void synchronizeGlobal(const char* folder);
    void reloadData();

    bool validateTag(int tag) const;
    // The window's commands as the responder chain reaches them: the menu
    // items' actions ("onRenameFile:", "onImportFile:", ...), each
    // validated by its item's tag.
    NSResponder* responder() const { return m_responder; }
    static bool respondsToAction(const std::string& action);
    bool performAction(const std::string& action, NSValidatedUserInterfaceItem* sender);
    void onRenameFile();
    void onDeleteFile();
    void onNewCatalog();
    void onTemplateProperties();
    // Opens the import panel (window-modal) for the kind of the tag.
    void onImportFile(int tag);
    // The panel's end: imports each file into the catalog, remembers the
    // folder of the first.
    void importPanelDidEnd(const QStringList& files, bool ok, TB_Node* target);
    // Ends a rename in progress (the window is no longer the key window).
    void windowDidResignKey();

    // TB_BrowserDelegate
    int numberOfRowsInColumn(TB_Browser* browser, int column) override;
    std::unique_ptr<TB_Cell> cellForRow(TB_Browser* browser, int row, int column) override;
    void browserAction(TB_Browser* browser) override;
    void onRenameFile(TB_Browser* browser) override;

protected:
    void windowDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TB_Node* selectedNode() const;
    TB_Node* parentNode(int column) const;
    void buildMenu();

    TB_Frame* m_frame = nullptr;
    TB_Browser* m_browser = nullptr;
    std::unique_ptr<TB_PropertyController> m_propertyController;
    std::array<QStringList, 5> m_extensions;
    QString m_recentImportFolder = QStringLiteral("/");
    QMenu* m_menu = nullptr;
    // Stands for the controller in the responder chain while the window lives.
    NSResponder* m_responder;
    // Roots left out of column 0 while the local root is going.
    int m_skippedRoots = 0;
};

// Registers the window and its controller under the names the window list
// gives them.
void TB_Controller_register();
