/*
 * Builds the one preferences window and drives its pages. The constructor makes the switch
 * buttons, the six pages and the Help, Cancel and OK buttons, stacks the pages in m_pages order
 * and fills their menus once. Each showing reloads every page from the standard user defaults,
 * measures the playback figures again and re-selects the checked page, which also moves the
 * keyboard focus into it. OK and Cancel both first require every enabled text field to accept its
 * text; OK then stores all pages and synchronises, while Cancel reloads them. The button ids, the
 * title list and m_pages all follow the order of the Page enum.
 */
#include "Shell/Preferences/PreferencesController.h"

#include "Shell/KivoHelpManager.h"
#include "Shell/Preferences/AcceleratorPrefTabView.h"
#include "Shell/Preferences/InterfacePrefTabView.h"
#include "Shell/Preferences/PlaybackPrefTabView.h"
#include "Shell/Preferences/RendererPrefTabView.h"
#include "Shell/Preferences/ScenePrefTabView.h"
#include "Shell/Preferences/TemplatePrefTabView.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Preferences/PR_InitData.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_ReloadAllPreferences.h"
#include "UIBinder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Made by the first sharedPreferencesController call and cleared by the destructor, so a call
// after releaseShared builds a fresh window.
PreferencesController* g_sharedPreferences = nullptr;

// One title key per switch button, in the order of the Page enum and of m_pages; the index here
// becomes the button's id.
const char* const kPreferencesPageTitles[] = {"PR_TemplatesPage", "PR_InterfacePage", "PR_PlaybackPage",
                                              "PR_ShortcutsPage", "PR_ScenePage",     "PR_RenderingPage"};

QString PreferencesLocalized(const char* key)
{
    return QString::fromStdString(NSBundle_localizedString(key));
}

} // namespace

PreferencesController* PreferencesController::sharedPreferencesController()
{
    if (!g_sharedPreferences)
        g_sharedPreferences = new PreferencesController();
    return g_sharedPreferences;
}

void PreferencesController::releaseShared()
{
    delete g_sharedPreferences;
}

PreferencesController::PreferencesController()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Preferences"));
    setWindowTitle(PreferencesLocalized("PR_WindowTitle"));
    // Closing this window never counts toward quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The pages carry their own pages; this one covers the switches and buttons.
    ContextHelp_setTag(this, -77);

    m_tabSwitch = new QButtonGroup(this);
    auto* switches = new QHBoxLayout;
    for (int i = 0; i < kPageCount; ++i) {
        auto* button = new QToolButton(this);
        button->setText(PreferencesLocalized(kPreferencesPageTitles[i]));
        button->setCheckable(true);
        // The id is the page index, so checkedId can go straight to the stack.
        m_tabSwitch->addButton(button, i);
        switches->addWidget(button);
    }
    switches->addStretch();
    // Page 0 starts checked, so the onTabSwitch at the end of the constructor shows the templates
    // page.
    m_tabSwitch->button(0)->setChecked(true);

    m_tabView = new QStackedWidget(this);
    // Made without a parent; connectToTabs puts them in the stack, which then owns them.
    m_templateTabView = new TemplatePrefTabView;
    m_interfaceTabView = new InterfacePrefTabView;
    m_playbackTabView = new PlaybackPrefTabView;
    m_acceleratorTabView = new AcceleratorPrefTabView;
    m_sceneTabView = new ScenePrefTabView;
    m_renderingTabView = new RendererPrefTabView;
    m_helpButton = new QPushButton(PreferencesLocalized("HelpButton"), this);
    m_cancelButton = new QPushButton(PreferencesLocalized("CancelButton"), this);
    m_okButton = new QPushButton(PreferencesLocalized("OKButton"), this);
    m_okButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_helpButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(switches);
    layout->addWidget(m_tabView, 1);
    layout->addLayout(buttons);

    connect(m_tabSwitch, &QButtonGroup::idClicked, this, [this](int) { onTabSwitch(); });
    connect(m_okButton, &QPushButton::clicked, this, &PreferencesController::onOk);
    connect(m_cancelButton, &QPushButton::clicked, this, &PreferencesController::onCancel);
    connect(m_helpButton, &QPushButton::clicked, this, &PreferencesController::onHelp);

    // connectToTabs must run first because it fills m_pages, which page() in onTabSwitch reads.
    // The window is not visible yet, so onTabSwitch only selects the page and sets the focus,
    // without resizing.
    connectToTabs();
    initTabViewControls();
    onTabSwitch();
}

PreferencesController::~PreferencesController()
{
    if (g_sharedPreferences == this)
        g_sharedPreferences = nullptr;
}

void PreferencesController::connectToTabs()
{
    m_pages = {m_templateTabView, m_interfaceTabView, m_playbackTabView,
               m_acceleratorTabView, m_sceneTabView,  m_renderingTabView};
    QSize common;
    for (PrefTabView* page : m_pages) {
        m_tabView->addWidget(page);
        // Width and height grow separately: pages of 300×200 and 250×400 give every page 300×400.
        common = common.expandedTo(page->minimalSize());
    }
    // One size for all: a window that changed its height with every page
    // would jump under the pointer while the user looks through them.
    for (PrefTabView* page : m_pages)
        page->setMinimalSize(common);
}

void PreferencesController::initTabViewControls()
{
    // A missing or broken list leaves the menus as they are.
    const std::optional<PlistValue::Dictionary> initData = PR_InitData();
    if (!initData)
        return;
    // Every page gets the same dictionary; a page with no menus keeps the base class's empty
    // initTabViewControls.
    for (PrefTabView* page : {static_cast<PrefTabView*>(m_acceleratorTabView), static_cast<PrefTabView*>(m_interfaceTabView),
                              static_cast<PrefTabView*>(m_playbackTabView), static_cast<PrefTabView*>(m_sceneTabView),
                              static_cast<PrefTabView*>(m_templateTabView), static_cast<PrefTabView*>(m_renderingTabView)})
        page->initTabViewControls(*initData);
}

int PreferencesController::selectedPage() const
{
    return m_tabView->currentIndex();
}

void PreferencesController::showWindow()
{
    // Read before show(): only a window that was hidden is fitted to its layout and centred on the
    // primary screen's free area, while an open one keeps its place and size.
    const bool wasVisible = isVisible();
    // Unconfirmed edits are replaced by the stored values each time the window is shown.
    loadPreferences();
    if (!wasVisible) {
        adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    show();
    raise();
    activateWindow();
    // Free memory and disk space change while the program runs, so they are measured again at each
    // showing.
    m_playbackTabView->updateFigures();
    // Runs while the window is visible, so it also brings the window to the current page's height
    // and focuses that page's first control.
    onTabSwitch();
}

void PreferencesController::loadPreferences()
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    for (PrefTabView* page : m_pages)
        page->loadPreferences(defaults);
}

void PreferencesController::storePreferences()
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    for (PrefTabView* page : m_pages)
        page->storePreferences(defaults);
    defaults.synchronize();
}

void PreferencesController::onTabSwitch()
{
    // checkedId is -1 when no button is checked, and that case falls back to page 0.
    const int index = std::max(m_tabSwitch->checkedId(), 0);
    updateSizeAndSelectPage(index);
    // The keyboard focus goes to the page's first control.
    PrefTabView* current = page(index);
    // The focus chain is walked from the page until it comes back round. The first enabled
    // descendant that takes Tab focus gets the focus, and a page without one leaves the focus
    // where it was.
    for (QWidget* next = current->nextInFocusChain(); next && next != current; next = next->nextInFocusChain()) {
        if (current->isAncestorOf(next) && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus();
            break;
        }
    }
}

void PreferencesController::selectPage(int index)
{
    // An index without a button, below 0 or at least kPageCount, changes nothing.
    if (QAbstractButton* button = m_tabSwitch->button(index)) {
        button->setChecked(true);
        onTabSwitch();
    }
}

void PreferencesController::updateSizeAndSelectPage(int index)
{
    m_tabView->setCurrentIndex(index);
    // A hidden window is sized later by showWindow's adjustSize, so only the page changes here.
    if (!isVisible())
        return;
    // The window grows or shrinks below its top edge until the page area has
    // the page's height; its width stays.
    const int diff = page(index)->minimalSize().height() - m_tabView->height();
    if (diff == 0)
        return;
    const QRect frame = geometry();
    // For example, a page asking for 400 in a page area 350 high gives diff 50, and a 500-high
    // window becomes 550. The height never drops below the layout's minimum.
    setGeometry(frame.x(), frame.y(), frame.width(), std::max(frame.height() + diff, minimumSizeHint().height()));
}

bool PreferencesController::endEditing()
{
    // Every QLineEdit in the window is checked, on all pages, hidden ones included. A field with
    // no validator or mask always passes. The first enabled field that fails takes the focus and a
    // beep, and closing is refused.
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        if (field->isEnabled() && !field->hasAcceptableInput()) {
            field->setFocus();
            QApplication::beep();
            return false;
        }
    }
    return true;
}

void PreferencesController::onOk()
{
    if (!endEditing())
        return;
    // The defaults are written and synchronised before the reload and the notification, so both
    // run after the new values are stored.
    storePreferences();
    PR_ReloadAllPreferences();
    NSNotificationCenterRef::defaultCenter().postNotificationName(kPreferencesChangedNotification, this);
    hide();
}

void PreferencesController::onCancel()
{
    // A rejected field holds back Cancel just as it holds back OK.
    if (!endEditing())
        return;
    // Reloading from the defaults throws away every page's unconfirmed edits.
    loadPreferences();
    // The binder may not exist, and the revert runs only when it does.
    if (UIBinder* binder = UIBinder::sharedBinder())
        binder->revert();
    hide();
}

void PreferencesController::keyPressEvent(QKeyEvent* event)
{
    // What the focused control leaves of Escape cancels, as in a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        onCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreferencesController::onHelp()
{
    // Help neither stores nor closes anything; it only turns on context help mode.
    KivoHelpManager::shared().activateContextHelpMode();
}
