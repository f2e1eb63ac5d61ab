#pragma once

#include "Shell/SortableItem.h"

// moc cannot read the property-list value's constraints.
#ifndef Q_MOC_RUN
#include "Notifications/NSNotificationCenterRef.h"
#include "PropertyList/PlistValue.h"
#endif

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NSValidatedUserInterfaceItem;
class QAction;
class QWidget;
class ShellDocument;
class KivoWindowControllerOwner;
class ToolbarController;
struct __CCanvasViewOpaqueType;

// Drives one window of the program, built from one dictionary of the window
// list: in which modes the window exists, its entries in the window menus,
// whether it belongs to the document, whether its frame and visibility are
// kept per mode. The window is made on first use from the class that
// "nib_name" names in the class registry.
class KivoWindowController : public QObject, public SortableItem {
    Q_OBJECT
public:
    explicit KivoWindowController(QObject* parent = nullptr);
    ~KivoWindowController() override;

    // One controller per dictionary whose "controller_name" names a
    // registered controller class; `created`, when given, sees each one.
    static std::vector<std::unique_ptr<KivoWindowController>> makeWindowsWithArray(
        const PlistValue::Array& array, const std::function<void(KivoWindowController*)>& created = {});

    // False when the dictionary names no window ("nib_name").
    bool initWithDictionary(const PlistValue& dictionary);

    // Identity and properties read from the dictionary.
    const std::string& internalName() const { return m_internalName; }
    QString localizedName() const;
    QString localizedCommandName() const { return localizedName(); }
    const std::vector<std::string>& modeNames() const { return m_modeNames; }
    bool isValidForModeNamed(std::string_view modeName) const;
    int sortingHint() const override { return m_sortingHint; }
    bool isMainWindow() const { return m_isMainWindow; }
    bool hasStorableState() const { return m_hasStorableState; }
    bool isDocumentAdoptable() const { return m_documentAdoptable; }
    bool wantsInitialVisibility() const { return m_wantsInitiallyBeVisible; }
    bool bindable() const { return !m_commandGroupName.empty(); }
    const std::string& commandCategoryName() const { return m_commandGroupName; }
    const std::optional<QString>& localizedCommandDescription() const { return m_localizedCommandDescription; }
    bool supportsFullScreenMode() const { return m_fullScreenMode; }
    bool needsRootWindow() const { return m_wantRootWindow; }
    bool removesAllButCloseButton() const { return m_shouldRemoveAllButCloseButton; }

    // The window, made on first use.
    QWidget* window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    bool isWindowVisible() const;
    void showWindow(QObject* sender);
    void orderOut(QObject* sender);

    // Document attachment.
    ShellDocument* document() const { return m_document; }
    virtual void setDocument(ShellDocument* document);
    bool shouldCloseDocument() const;
    // Shows or clears the edited mark in the title: only a window that
    // shows the mark, and only while it has a document.
    void setDocumentEdited(bool edited);
    // Whether the window's title carries the document's edited mark: a main
    // window of the document does; a tool window never does.
    virtual bool showsDocumentEdited() const { return m_isMainWindow; }
    virtual QString windowTitleForDocumentDisplayName(const QString& displayName) const;
    void synchronizeWindowTitleWithDocumentName();
    static int attachedMainWindowCount();

    // Visibility.
    bool determineVisibleState() const;
    virtual void putWindowFront(QObject* sender, bool display);
    void putWindowOut(QObject* sender, bool display);
    void bringWindowToFront(QObject* sender);
    void toggleWindowState(QObject* sender);

    // Mode processing, called by the owner.
    void processModeWillSet(KivoWindowControllerOwner* owner);
    void processModeDidSet(KivoWindowControllerOwner* owner);
    void postprocessModeDidSet(KivoWindowControllerOwner* owner);

    // Stored states per mode.
    bool isStorableNow() const;
    void populateState(PlistValue::Dictionary& settings);
    void adoptState(const PlistValue::Dictionary& settings);
    virtual void populateNamedState(PlistValue::Dictionary& state);
    virtual void adoptNamedState(const PlistValue::Dictionary& state);

    // Window-menu items.
    bool needsMenuItemForMenuNamed(std::string_view menuName, std::string_view modeName) const override;
    void processMenuItemBeforeInstantiating(QAction* item, std::string_view menuName, std::string_view modeName);
    void menuItemAction(NSValidatedUserInterfaceItem* item);
    bool validateMenuItemAction(NSValidatedUserInterfaceItem* item);
    const PlistValue::Dictionary& descriptionForSender(const NSValidatedUserInterfaceItem* item) const;
    std::string actionNameForSender(const NSValidatedUserInterfaceItem* item) const;
    int menuItemTogglingStyleForSender(const NSValidatedUserInterfaceItem* item) const;
    std::string shownPrefixStringForSender(const NSValidatedUserInterfaceItem* item) const;
    std::string hiddenPrefixStringForSender(const NSValidatedUserInterfaceItem* item) const;
    QString localizedShownPrefixStringForSender(const NSValidatedUserInterfaceItem* item) const;
    QString localizedHiddenPrefixStringForSender(const NSValidatedUserInterfaceItem* item) const;
    void applyTogglingStyleToMenuItem(NSValidatedUserInterfaceItem* item);
    // The tag that ties an item to its menu's description.
    static int tagForMenuName(std::string_view menuName);

    // Title bar with the close button only.
    void removeAllButCloseButton();

    // The window toolbar, for controllers whose window has one: made with
    // the controller from the toolbar dictionary it names, put on the
    // window when the window is made.
    virtual bool isToolbarSupported() const { return false; }
    virtual std::optional<std::string> toolbarDictionaryName() const { return std::nullopt; }
    virtual std::optional<std::string> toolbarIdentifier() const { return std::nullopt; }
    ToolbarController* toolbarController() const { return m_toolbarController.get(); }

    // The engine view behind the window's canvas, for the controllers of
    // canvas windows once their window is made; null for every other.
    virtual __CCanvasViewOpaqueType* attachedEngineView() const { return nullptr; }

protected:
    virtual void populateControllerInfo(const PlistValue& dictionary);
    virtual void applyInitialSettings(const PlistValue& dictionary);
    // Finishes a newly made window.
    virtual void windowDidLoad();

    // Hooks for subclasses.
    virtual void documentDidBorn(ShellDocument* document) {}
    virtual void documentDidDie(ShellDocument* document) {}
    virtual void modeWillSet(const std::string& modeName) {}
    virtual void modeDidSet(const std::string& modeName) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void observeNotifications();

    std::string m_nibName;
    std::string m_internalName;
    std::vector<std::string> m_modeNames;
    PlistValue::Dictionary m_instantiableMenus;
    int m_sortingHint = 0;
    bool m_isMainWindow = false;
    bool m_hasStorableState = false;
    bool m_documentAdoptable = false;
    bool m_wantsInitiallyBeVisible = false;
    std::string m_commandGroupName;
    std::optional<QString> m_localizedCommandDescription;
    bool m_fullScreenMode = false;
    bool m_wantRootWindow = false;
    bool m_shouldRemoveAllButCloseButton = false;

    std::unique_ptr<ToolbarController> m_toolbarController;
    QWidget* m_window = nullptr;
    ShellDocument* m_document = nullptr;
    bool m_observing = false;
};
