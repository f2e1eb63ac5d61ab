#pragma once

#include "Shell/Preferences/PrefTabView.h"

#include <cstdint>

class AcceleratorTable;
class AcceleratorTextField;
class QComboBox;
class QLabel;
class QTableView;
class UICategory;
class UICommand;

// The keyboard shortcuts of every bound command: a category menu, the
// category's commands, the selected command's description and shortcut, a
// field that records a new combination, and buttons that assign it (unless
// another command holds it, which is then named), remove the shortcut and
// restore the defaults. Edits reach the program only when the window is
// confirmed (the binder's apply); loading reverts the binder.
class AcceleratorPrefTabView : public PrefTabView {
    Q_OBJECT
public:
    explicit AcceleratorPrefTabView(QWidget* parent = nullptr);
    ~AcceleratorPrefTabView() override;

    void initTabViewControls(const PlistValue::Dictionary& initData) override;
    void storePreferences(NSUserDefaultsRef& defaults) override;
    void loadPreferences(NSUserDefaultsRef& defaults) override;

    void updateControlsToPreferences();
    void onChangeCurrentCategory();
    UICategory* currentCategory() const;
    UICommand* selectedCommand() const;
    void refreshToCurrentCommand();
    void setShortcut();
    void removeShortcut();
    void restoreDefaults();

    QComboBox* categoryName() const { return m_categoryName; }
    QTableView* commandsList() const { return m_commandsList; }
    QLabel* commandDescription() const { return m_commandDescription; }
    QLabel* currentKey() const { return m_currentKey; }
    AcceleratorTextField* newShortcut() const { return m_newShortcut; }
    QLabel* currentAssigned() const { return m_currentAssigned; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AcceleratorTable* m_dataSource = nullptr;
    QComboBox* m_categoryName = nullptr;
    QTableView* m_commandsList = nullptr;
    QLabel* m_commandDescription = nullptr;
    QLabel* m_currentKey = nullptr;
    AcceleratorTextField* m_newShortcut = nullptr;
    QLabel* m_currentAssigned = nullptr;
    std::uint64_t m_contentObserver = 0;
};
