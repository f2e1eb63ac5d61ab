#pragma once

#include "QtToolbar.h"

#include "PropertyList/PlistValue.h"

#include <QPointer>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

// Builds a window's toolbar from a toolbar dictionary of the bundle (a
// resource of type "toolbar") and serves as its delegate: it makes the
// items by identifier from the dictionary's item infos, names the default
// and allowed items, and applies the dictionary's configuration unless the
// user defaults already hold one for the toolbar.
class ToolbarController : public QtToolbarDelegate {
public:
    ToolbarController(std::optional<std::string> dictionaryName, std::optional<std::string> identifier);
    ~ToolbarController() override;
    ToolbarController(const ToolbarController&) = delete;
    ToolbarController& operator=(const ToolbarController&) = delete;

    // Makes the toolbar and puts it on `window`; nothing without a readable
    // dictionary, a window or an identifier.
    void setupToolbarToWindow(QWidget* window);

    // The toolbar dictionary, read on first use; null when unreadable.
    const PlistValue* toolbarSpec();
    const std::optional<std::string>& toolbarDictionaryName() const { return m_dictionaryName; }
    const std::optional<std::string>& toolbarIdentifier() const { return m_identifier; }
    QtToolbar* toolbar() const { return m_toolbar; }
    QWidget* window() const { return m_window; }

    // Whether any user-defaults key contains the toolbar identifier.
    bool writtenInUserDefaults() const;
    void setupToolbarConfiguration();
    // Fills the item from its info; false when the dictionary has none.
    bool setupToobarItem(QtToolbarItem* item, const std::string& identifier);

    QtToolbarItem* itemForItemIdentifier(QtToolbar* toolbar, const std::string& identifier,
                                         bool willBeInserted) override;
    std::vector<std::string> defaultItemIdentifiers(QtToolbar* toolbar) override;
    std::vector<std::string> allowedItemIdentifiers(QtToolbar* toolbar) override;
    void toolbarWillAddItem(QtToolbar* toolbar, QtToolbarItem* item) override;
    void toolbarDidRemoveItem(QtToolbar* toolbar, QtToolbarItem* item) override;

    // The standard items' names in dictionaries and the toolbar's
    // identifiers for them, in the order they are substituted.
    static const std::vector<std::pair<std::string, std::string>>& sharedSubstitutionArray();
    static void mergeArrayWithSub(std::vector<std::string>* identifiers);

private:
    std::vector<std::string> identifierList(const char* key);

    QPointer<QtToolbar> m_toolbar;
    std::optional<PlistValue> m_toolbarSpec;
    bool m_specRead = false;
    std::optional<std::string> m_dictionaryName;
    std::optional<std::string> m_identifier;
    QPointer<QWidget> m_window;
};
