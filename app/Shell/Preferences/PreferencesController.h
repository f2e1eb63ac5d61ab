#pragma once

#include <QWidget>

#include <array>

class AcceleratorPrefTabView;
class InterfacePrefTabView;
class PlaybackPrefTabView;
class PrefTabView;
class QButtonGroup;
class QPushButton;
class QStackedWidget;
class RendererPrefTabView;
class ScenePrefTabView;
class TemplatePrefTabView;

// The one preferences window: six pages (templates, interface, playback,
// shortcuts, scene, rendering) switched by a row of buttons. Showing the
// window reloads every page from the user defaults; OK stores every page,
// makes the engine's preference groups reload and posts one
// "PreferencesChangedNotification"; Cancel, or Escape, reloads the pages and
// reverts the command binder. Every page is made at the size of the largest,
// so switching pages keeps the window as it is; a window the user resized
// goes back to that size below its top edge.
class PreferencesController : public QWidget {
    Q_OBJECT
public:
    // The page indices.
    enum Page : int { kTemplates = 0, kInterface, kPlayback, kShortcuts, kScene, kRendering, kPageCount };

    // Made on first use; lives until the application ends.
    static PreferencesController* sharedPreferencesController();
    // Deletes the shared window (the end of the program, tests).
    static void releaseShared();
    ~PreferencesController() override;

    // Centres the window unless it is visible, reloads every page and
    // shows the selected one.
    void showWindow();
    void onTabSwitch();
    void selectPage(int index);
    void onOk();
    void onCancel();
    void onHelp();
    void loadPreferences();
    void storePreferences();

    PrefTabView* page(int index) const { return m_pages[static_cast<std::size_t>(index)]; }
    TemplatePrefTabView* templateTabView() const { return m_templateTabView; }
    InterfacePrefTabView* interfaceTabView() const { return m_interfaceTabView; }
    PlaybackPrefTabView* playbackTabView() const { return m_playbackTabView; }
    AcceleratorPrefTabView* acceleratorTabView() const { return m_acceleratorTabView; }
    ScenePrefTabView* sceneTabView() const { return m_sceneTabView; }
    RendererPrefTabView* renderingTabView() const { return m_renderingTabView; }
    int selectedPage() const;
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PreferencesController();
    void connectToTabs();
    void initTabViewControls();
    void updateSizeAndSelectPage(int index);
    // Whether every field accepts its text, so editing may end.
    bool endEditing();

    QButtonGroup* m_tabSwitch = nullptr;
    QStackedWidget* m_tabView = nullptr;
    TemplatePrefTabView* m_templateTabView = nullptr;
    InterfacePrefTabView* m_interfaceTabView = nullptr;
    PlaybackPrefTabView* m_playbackTabView = nullptr;
    AcceleratorPrefTabView* m_acceleratorTabView = nullptr;
    ScenePrefTabView* m_sceneTabView = nullptr;
    RendererPrefTabView* m_renderingTabView = nullptr;
    std::array<PrefTabView*, kPageCount> m_pages{};
    QPushButton* m_helpButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
