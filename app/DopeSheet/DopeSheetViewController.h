#pragma once

#include "DopeSheet/CheckNameExistProtocol.h"
#include "Shell/KivoWindowController.h"

#ifndef Q_MOC_RUN
#include "Bridge/DopeSheetViewControllerInterface.h"
#endif
#include "CPelmoGrid.h"

#include <functional>
#include <map>
#include <string>

class CStaticLightMatrix;
class DS_DopeSheetViewImpl;
class DopeSheetDrawer;
class NSResponder;
class NSValidatedUserInterfaceItem;
class PopupButton;
class QAbstractButton;
class QColor;
class QScrollArea;
class QTimer;
class ZVMatrix;
struct NSNotification;

// The exposure-sheet window: the current scene's grid, a drawer with the
// element list and one with the static light table (never both open), the
// scene button and a second tool button. The engine of the sheet reads the
// document and fills the window back through the window requests; the
// controller holds the views, keeps the scene menu and the title, runs the
// sheet's commands with their validation and refreshes thumbnails on a timer
// through the idle queue.
class DopeSheetViewController : public KivoWindowController,
                                public DopeSheetViewControllerInterface,
                                public CheckNameExistProtocol {
    Q_OBJECT
public:
    // Grid rows while thumbnails are hidden (and after the document died),
    // and while they are shown.
    static constexpr int kPlainRowHeight = 22;
    static constexpr int kThumbnailRowHeight = 80;
    // The grid after the document died.
    static constexpr int kEmptyGridRows = 100;
    static constexpr int kRefreshIntervalMs = 1000;
    static constexpr const char* kIdleNotification = "DS_IdleNotification";

    Q_INVOKABLE explicit DopeSheetViewController(QObject* parent = nullptr);
    ~DopeSheetViewController() override;

    // Documents.
    void setDocument(ShellDocument* document) override;

    // The views (null until the window is made).
    CPelmoGrid* pelmoGrid() const { return m_pelmoGrid; }
    ZVMatrix* elementList() const { return m_ZVMatrix; }
    CStaticLightMatrix* staticLightMatrix() const { return m_SLTMatrix; }
    DopeSheetDrawer* listDrawer() const { return m_drawerList; }
    DopeSheetDrawer* lightTableDrawer() const { return m_drawerSLT; }
    PopupButton* sceneButton() const { return m_toolButton1; }
    QAbstractButton* secondToolButton() const { return m_toolButton2; }
    // The sheet's engine while a document lives, else null.
    DS_DopeSheetViewImpl* impl() const { return m_pImpl; }
    // The held refresh timer, null while stopped.
    QTimer* refreshTimer() const { return m_timer; }
    // The window's commands in the responder chain.
    NSResponder* responder() const;

    // Window, drawers and notifications.
    void windowDidResize();
    void windowDidResignKey();
    void windowDidUpdateNotification();
    void onSelectSound();
    void onHideZVXListBox();
    void onHideStaticLigthTable();
    bool onUpdateHideZVXListBox(NSValidatedUserInterfaceItem* item);
    void drawerDidOpen();
    void drawerDidClose();
    void onTimeOut();
    void onIdle();

    // Scenes, title and element colour.
    void onSelectScene(int index);
    void onColorUIChange();
    void changeColorUI(const QColor& color);
    void onDefaultElementColor();
    // Thumbnails on and off.
    void onDopeSheetShowBmp();

    // Commands. Each action may have an update operation, which sets the
    // item's state or title and answers whether it is enabled.
    using Perform = std::function<void(NSValidatedUserInterfaceItem* sender)>;
    using Update = std::function<bool(NSValidatedUserInterfaceItem* item)>;
    void addCommand(const std::string& selector, Perform perform, Update update = {});
    bool respondsToAction(const std::string& selector) const;
    bool performAction(const std::string& selector, NSValidatedUserInterfaceItem* sender);
    // Refused while the application is modal; otherwise the update
    // operation's answer, or enabled when the action has none.
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item);

    // The window requests of the sheet's engine.
    void setNumberOfRows(int rows) override;
    int numberOfRows() override;
    void setNumberOfColumns(int columns) override;
    int numberOfColumns() override;
    void addColumnWithIdentifier(const char* identifier) override;
    void removeColumnAtIndex(int column) override;
    void resetContentForColumn(int column) override;
    void setColumnType(int column, int type) override;
    void setTitleForColumnAtIndex(const UT_String& title, int column) override;
    void setLabelForColumn(const UT_String& label, int column) override;
    void changeColumnColor(int column, const DS_WindowColor& color) override;
    void setAnnotStatusForColumn(bool status, int column) override;
    void setTextImageForCell(const UT_String* text, NSImageRef image, POINT cell) override;
    void setSoundDataForColumnRow(const _SoundCellData& data, int column, int row) override;
    void setAnnotStatusForColumnRow(bool status, int column, int row) override;
    void setLockForColumnRow(bool lock, int column, int row) override;
    bool isCellLocked(POINT cell) const;
    void redrawCellAtColumnRow(int column, int row) override;
    POINT currentCell() override;
    RECT selection() override;
    void setSelection(RECT selection) override;
    void setCellToolTip(const UT_String& text) override;
    void setShowToolTips(bool show) override;
    void changeTimingAsBar() override;
    void changeDisplayLevelName() override;
    void listResetContent() override;
    void listAddLevelVisible(const UT_String& name, bool visible) override;
    void listResetLevelVisible(int index, bool visible) override;
    void updateWindowTitle(int sceneIndex) override;
    bool askForNewLevelName(UT_String& answer, const UT_String& title, const UT_String& oldName) override;
    bool askForNewCellName(UT_String& answer, const UT_String& oldName) override;
    bool askForExposure(int& exposure, int oldExposure) override;

    bool checkLevelName(const QString& name) override;
    bool isColumnVisible(int column) const { return true; }
    void setFocusToGrid() {}
    void pushRefreshTimer();
    void popRefreshTimer();
    void dopeSheetListReorder(int from, int toColumn);

protected:
    void windowDidLoad() override;
    void documentDidBorn(ShellDocument* document) override;
    void documentDidDie(ShellDocument* document) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's own commands (drawers, scenes, colour, thumbnails).
    void registerWindowCommands();
    // The sheet's commands with their update operations
    // (DopeSheetViewControllerCommands.cpp); registered after the window's
    // own, so a command registered there replaces one of the same name.
    void registerCommands();
    // The grid's contextual menus, made once with the window
    // (DopeSheetViewControllerCommands.cpp).
    CPelmoGrid::Menus makeGridMenus();

    void attachImpl();
    void detachImpl();
    void startRefreshTimer();
    void stopRefreshTimer();
    void rebuildSceneMenu();

    struct Command {
        Perform perform;
        Update update;
    };

    CPelmoGrid* m_pelmoGrid = nullptr;
    ZVMatrix* m_ZVMatrix = nullptr;
    CStaticLightMatrix* m_SLTMatrix = nullptr;
    QScrollArea* m_scrollView = nullptr;
    PopupButton* m_toolButton1 = nullptr;
    QAbstractButton* m_toolButton2 = nullptr;
    DopeSheetDrawer* m_drawerList = nullptr;
    DopeSheetDrawer* m_drawerSLT = nullptr;
    DS_DopeSheetViewImpl* m_pImpl = nullptr;
    QTimer* m_timer = nullptr;

    NSResponder* m_responder = nullptr;
    std::map<std::string, Command, std::less<>> m_commands;
    bool m_observingDocumentNotifications = false;
};

// Registers the window and its controller under the names the window list
// gives them.
void DopeSheetViewController_register();
