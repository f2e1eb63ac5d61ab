#pragma once

#include "Shell/Palettes/ToolbarButton.h"

#include <QPointer>

#include <memory>

class QAction;
class QMenu;
class QTimer;
struct ToolbarMenuItemData;

// A palette button that stands for a group of alternative tools. A short
// click sends the tool shown; holding the button for the popup delay (half
// a second; a drag does not cancel the hold) pops the group's menu at the
// button's corner. The entry chosen becomes the button's tool and its action
// is sent at once; the entries' own targets are never reached from the menu.
// On every update the button shows the checked entry, else the entry whose
// action it already has, else the first enabled one; with none it is off
// and disabled. A modal session does not disable it as a whole: its entries
// are validated as usual.
class ToolbarPopupButton : public ToolbarButton {
    Q_OBJECT
public:
    explicit ToolbarPopupButton(QWidget* parent = nullptr);
    ~ToolbarPopupButton() override;

    // A popup button from one palette item; its "menu" array gives the
    // entries (each with the button's keys and "menu_image").
    static ToolbarPopupButton* fromDictionary(const PlistValue* item, QWidget* parent = nullptr);
    void initWithDictionary(const PlistValue* item);

    // The menu of an entry array: one item per entry titled with the
    // entry's tool tip, showing its menu image (its alternate image when it
    // has none) and holding its ToolbarMenuItemData. `receiver` is kept for
    // the window toolbars' buttons; palettes pass none.
    static QMenu* constructMenuFromArray(const PlistValue::Array* entries, NSResponder* receiver,
                                         QWidget* parent = nullptr);
    // The data of a menu item made by constructMenuFromArray (null otherwise).
    static const ToolbarMenuItemData* itemData(const QAction* item);
    // The receiver the menu was made for (null for palettes).
    static NSResponder* menuItemReceiver(const QAction* item);

    QMenu* popupMenu() const { return m_menu; }
    // The button owns the menu from then on.
    void setPopupMenu(QMenu* menu);
    double menuPopupDelay() const { return m_delaySeconds; }
    void setMenuPopupDelay(double seconds) { m_delaySeconds = seconds; }

    void windowDidUpdateNotification() override;
    // Validates the entries and shows the checked one, else the one whose
    // action the button has, else the first enabled one; with none the
    // button is off and disabled. The update runs it while the window shows.
    void chooseShownEntry();

    // Pops the menu at the button's corner and answers whether an entry was
    // chosen; the chosen entry becomes the button's tool (not sent here).
    bool trackPopupMenu();
    // The chosen entry's target and action become the button's.
    bool handlePopupMenuSelect(int index);

signals:
    // The menu is up (tests and the toolbar subclass watch it).
    void menuWillPopUp(QMenu* menu);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void holdExpired();
    void endPress();
    void takeItemData(const ToolbarMenuItemData& data);

    QMenu* m_menu = nullptr;
    double m_delaySeconds = 0.5;
    QTimer* m_holdTimer = nullptr;
    bool m_pressed = false;
};
