/*
 * Builds one about window and hands it out through sharedAboutBox. The constructor records itself
 * in g_sharedAboutBox and the destructor clears it, so a later call makes a new one. The window
 * has a credits tab and a version tab, with texts from the bundle's string table and Info.plist.
 * showWindow, tabSelected and hideEvent together keep the credits timer running only while the
 * window is visible and the credits tab is current.
 */
#include "Shell/AboutController.h"

#include "Shell/KivoHelpManager.h"
#include "Shell/CCorvaneApp.h"
#include "Shell/CreditsView.h"
#include "Shell/WelcomePage.h"
#include "Shell/Workspace.h"

#include "Bundle/NSBundleRef.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The live instance, or null when none exists.
AboutController* g_sharedAboutBox = nullptr;

// The maker's address: the key is the address itself, so it is used as it
// stands when the string table has no entry for it.
const char* const kAboutHomeURL = "https://quenlo.org/";

QString AboutInfoText(const char* key)
{
    const std::optional<PlistValue> value = NSBundle_objectForInfoDictionaryKey(key);
    // Empty when the key is missing or its value is not a string. The callers then keep the
    // label's default text.
    return value && value->AsString() ? QString::fromStdString(*value->AsString()) : QString();
}

QString AboutLocalized(const char* key)
{
    return QString::fromStdString(NSBundle_localizedString(key));
}

} // namespace

AboutController* AboutController::sharedAboutBox()
{
    if (!g_sharedAboutBox)
        new AboutController();
    return g_sharedAboutBox;
}

AboutController::AboutController()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    g_sharedAboutBox = this;
    setObjectName(QStringLiteral("AboutPanel"));
    setWindowTitle(AboutLocalized("AboutPanelTitle"));
    // Closing this window never counts toward quitting the application when it is the last one
    // open.
    setAttribute(Qt::WA_QuitOnClose, false);
    ContextHelp_setTag(this, -88);

    m_tabControl = new QTabWidget(this);
    // Made without a parent; addTab in constructTabViewContents hands it to the tab widget.
    m_creditsView = new QWidget;
    m_credits = new CreditsView(m_creditsView);
    auto* creditsLayout = new QVBoxLayout(m_creditsView);
    creditsLayout->setContentsMargins(0, 0, 0, 0);
    creditsLayout->addWidget(m_credits);

    m_macVersionView = new QWidget;
    m_productName = new QLabel(QStringLiteral("Quenlo"), m_macVersionView);
    m_macVersion = new QLabel(AboutLocalized("AboutVersionUnknown"), m_macVersionView);
    m_homePageButton = new QPushButton(AboutLocalized("AboutHomePage"), m_macVersionView);
    auto* welcome = new QPushButton(AboutLocalized("AboutWelcomePage"), m_macVersionView);
    auto* versionLayout = new QVBoxLayout(m_macVersionView);
    for (QWidget* widget : {static_cast<QWidget*>(m_productName), static_cast<QWidget*>(m_macVersion),
                            static_cast<QWidget*>(m_homePageButton), static_cast<QWidget*>(welcome)})
        versionLayout->addWidget(widget);
    versionLayout->addStretch();
    connect(m_homePageButton, &QPushButton::clicked, this, &AboutController::lauchHomeURL);
    connect(welcome, &QPushButton::clicked, this, &AboutController::gotoWebInfoPage);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabControl);
    // The currentChanged connection is made after the tabs are added, so the change to the first
    // tab while building does not reach tabSelected.
    constructTabViewContents();
    connect(m_tabControl, &QTabWidget::currentChanged, this, &AboutController::tabSelected);
}

AboutController::~AboutController()
{
    if (g_sharedAboutBox == this)
        g_sharedAboutBox = nullptr;
}

void AboutController::constructTabViewContents()
{
    m_tabControl->addTab(m_creditsView, AboutLocalized("AboutCreditsTab"));
    m_tabControl->addTab(m_macVersionView, AboutLocalized("AboutVersionTab"));
    if (const QString version = AboutInfoText("CFBundleVersion"); !version.isEmpty())
        m_macVersion->setText(QStringLiteral("Version:%1").arg(version));
    if (const QString name = AboutInfoText("CFBundleName"); !name.isEmpty())
        m_productName->setText(name);
    const std::filesystem::path credits = NSBundle_pathForResource("Credits", "png");
    QImage image;
    if (!credits.empty())
        image.load(QString::fromStdString(credits.string()));
    m_credits->setImage(image);
    m_credits->setScrollAmount(1.0f);
    m_credits->setDelay(0.02);
    m_credits->resetPosition();
    // An image of 400×1200 gives a minimum of 400×600. Without an image the minimum is 300×200.
    m_credits->setMinimumSize(image.isNull() ? QSize(300, 200) : QSize(image.width(), image.height() / 2));
}

void AboutController::showWindow(bool center)
{
    // Sized and centred on the primary screen's available area only when asked or when hidden;
    // showing an already visible window without center leaves it where it is.
    if (center || !isVisible()) {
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
    // The timer follows the current tab, since the window may reopen on the version tab.
    if (m_tabControl->currentWidget() == m_creditsView)
        m_credits->startTimer();
    else
        m_credits->stopTimer();
}

void AboutController::tabSelected(int index)
{
    // The visibility check keeps a tab switch in a hidden window from starting the timer.
    if (m_tabControl->widget(index) == m_creditsView && isVisible())
        m_credits->startTimer();
    else
        m_credits->stopTimer();
}

void AboutController::hideEvent(QHideEvent* event)
{
    // Every hide stops the timer, whichever tab is current.
    m_credits->stopTimer();
    QWidget::hideEvent(event);
}

void AboutController::lauchHomeURL()
{
    // The address serves as its own lookup key, so a localized table can point elsewhere and the
    // constant is the fallback.
    Workspace_openURL(NSBundle_lookUpLocalizedString(kAboutHomeURL).value_or(kAboutHomeURL));
}

void AboutController::gotoWebInfoPage()
{
    // Nothing happens when no application object exists.
    if (CCorvaneApp* app = CCorvaneApp::theApp())
        app->welcomePage().open();
}
