#pragma once

#include "PropertyList/PlistValue.h"

#include <QPointer>
#include <QSizeF>
#include <QToolBar>
#include <QWidgetAction>

#include <string>
#include <vector>

class QtToolbar;
class QtToolbarItem;

// A window toolbar whose items are made by identifier by a delegate, which
// also names the default and the allowed items; the user may rearrange the
// items and choose the display mode in a small dialog (the customisation
// palette), and the configuration can be kept in the user defaults under a
// key that holds the toolbar's identifier.

// Identifiers of the items every toolbar makes itself.
extern const char* const QtToolbarSeparatorItemIdentifier;
extern const char* const QtToolbarSpaceItemIdentifier;
extern const char* const QtToolbarFlexibleSpaceItemIdentifier;
extern const char* const QtToolbarShowColorsItemIdentifier;
extern const char* const QtToolbarShowFontsItemIdentifier;
extern const char* const QtToolbarCustomizeToolbarItemIdentifier;
extern const char* const QtToolbarPrintItemIdentifier;

class QtToolbarDelegate {
public:
    virtual ~QtToolbarDelegate() = default;
    // A new item (the toolbar owns it), or null.
    virtual QtToolbarItem* itemForItemIdentifier(QtToolbar* toolbar, const std::string& identifier,
                                                 bool willBeInserted) = 0;
    virtual std::vector<std::string> defaultItemIdentifiers(QtToolbar* toolbar) = 0;
    virtual std::vector<std::string> allowedItemIdentifiers(QtToolbar* toolbar) = 0;
    virtual void toolbarWillAddItem(QtToolbar* toolbar, QtToolbarItem* item) {}
    virtual void toolbarDidRemoveItem(QtToolbar* toolbar, QtToolbarItem* item) {}
};

// One item: a plain item (image, label, an action sent down the responder
// chain) or a view item (a widget of its own, shown with its label).
class QtToolbarItem : public QWidgetAction {
public:
    explicit QtToolbarItem(std::string identifier = {});
    ~QtToolbarItem() override;
    // Made by class name: the identifier comes after construction.
    void initWithItemIdentifier(std::string identifier) { m_identifier = std::move(identifier); }

    const std::string& itemIdentifier() const { return m_identifier; }
    QtToolbar* toolbar() const { return m_toolbar; }

    void setLabel(const QString& label);
    QString label() const { return m_label; }
    void setPaletteLabel(const QString& label) { m_paletteLabel = label; }
    QString paletteLabel() const { return m_paletteLabel; }
    void setItemToolTip(const QString& tip);
    void setImage(const QIcon& image) { setIcon(image); }
    // The selector a plain item sends.
    void setItemAction(const std::string& selector);
    std::string itemAction() const;

    // The item's view; the item owns it.
    void setView(QWidget* view);
    QWidget* view() const { return m_view; }
    void setMinSize(QSizeF size);
    QSizeF minSize() const { return m_minSize; }
    void setMaxSize(QSizeF size);
    QSizeF maxSize() const { return m_maxSize; }

    // What stands for the item in menus: in label-only mode and when the
    // items overflow. Owned; null removes it.
    void setMenuFormRepresentation(QAction* item);
    QAction* menuFormRepresentation() const { return m_menuForm; }

    // A plain item asks the responder chain whether its action is taken; a
    // view item leaves its view alone.
    virtual void validate();

protected:
    QWidget* createWidget(QWidget* parent) override;
    void deleteWidget(QWidget* widget) override;

private:
    friend class QtToolbar;
    struct Shown;
    void refreshShown();
    void applySizes();

    std::string m_identifier;
    QtToolbar* m_toolbar = nullptr;
    QString m_label;
    QString m_paletteLabel;
    QPointer<QWidget> m_view;
    QSizeF m_minSize;
    QSizeF m_maxSize;
    QAction* m_menuForm = nullptr;
    std::vector<QPointer<QWidget>> m_shown;
};

class QtToolbar : public QToolBar {
public:
    enum DisplayMode { DisplayModeDefault = 0, DisplayModeIconAndLabel = 1, DisplayModeIconOnly = 2,
                       DisplayModeLabelOnly = 3 };

    explicit QtToolbar(std::string identifier = {});
    ~QtToolbar() override;
    // Made by class name: the identifier comes after construction.
    void initWithIdentifier(std::string identifier);

    const std::string& identifier() const { return m_identifier; }
    // Not owned.
    void setDelegate(QtToolbarDelegate* delegate) { m_delegate = delegate; }
    QtToolbarDelegate* delegate() const { return m_delegate; }

    void setAllowsUserCustomization(bool flag) { m_allowsUserCustomization = flag; }
    bool allowsUserCustomization() const { return m_allowsUserCustomization; }
    // Turning it on takes the saved configuration when there is one.
    void setAutosavesConfiguration(bool flag);
    bool autosavesConfiguration() const { return m_autosaves; }
    void setDisplayMode(int mode);
    int displayMode() const { return m_displayMode; }
    // Shown or hidden by the program or the user (not by its window).
    void setShown(bool shown);
    bool isShown() const { return !isHidden(); }

    // Puts the toolbar at the top of `window` and fills it: the saved items
    // when it autosaves and a configuration is saved, else the default ones.
    void attachToWindow(QWidget* window);
    QWidget* attachedWindow() const { return m_window; }

    const std::vector<QtToolbarItem*>& items() const { return m_items; }
    // The items shown now (those the toolbar has room for).
    std::vector<QtToolbarItem*> visibleItems() const;
    void insertItemWithItemIdentifier(const std::string& identifier, int index);
    void removeItemAtIndex(int index);
    // Replaces every item by new ones for the identifiers.
    void setItemIdentifiers(const std::vector<std::string>& identifiers);
    std::vector<std::string> itemIdentifiers() const;

    // Validation of the visible items; the routing of the program calls it
    // after input events.
    virtual void validateVisibleItems();

    // The customisation palette: a dialog of the allowed and default items
    // and the display modes, run modally.
    void runCustomizationPalette();
    bool customizationPaletteIsRunning() const { return m_customizing; }

    // {"TB Item Identifiers", "TB Display Mode", "TB Is Shown"}.
    PlistValue::Dictionary configurationDictionary() const;
    void setConfigurationFromDictionary(const PlistValue::Dictionary& configuration);
    // The user-defaults key of a toolbar's saved configuration.
    static std::string defaultsKeyForIdentifier(const std::string& identifier);

private:
    QtToolbarItem* makeItem(const std::string& identifier);
    void saveConfiguration();
    void refreshDisplayMode();

    std::string m_identifier;
    QtToolbarDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_window;
    std::vector<QtToolbarItem*> m_items;
    bool m_allowsUserCustomization = true;
    bool m_autosaves = false;
    int m_displayMode = DisplayModeDefault;
    bool m_customizing = false;
    bool m_loading = false;
};
