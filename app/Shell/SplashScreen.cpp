/*
 * Shows the bundle's splash image in a frameless, always-on-top window centred on the primary
 * screen. It closes half a second after the launch-finished notification and then deletes itself,
 * so the pointer showDuringLaunch returns is not usable after that.
 */
#include "Shell/SplashScreen.h"

#include "Bundle/NSBundleRef.h"
#include "Notifications/NSNotificationCenterRef.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

SplashScreen::SplashScreen()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("SplashScreen"));
    // Closing the splash never counts toward quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(10, 10);
}

SplashScreen::~SplashScreen()
{
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
}

void SplashScreen::showSplashImage(const QImage& image)
{
    m_image = image;
    // The window takes the image's size exactly, so the image fills it with no border.
    setFixedSize(image.size());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), image.size());
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    // The observer is removed both when the splash ends and in the destructor, so a late
    // notification cannot reach a deleted window.
    NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification&) { QTimer::singleShot(500, this, [this] { terminateSplash(); }); },
        "NSApplicationDidFinishLaunchingNotification");
}

void SplashScreen::terminateSplash()
{
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
    close();
    deleteLater();
}

SplashScreen* SplashScreen::showDuringLaunch()
{
    const std::filesystem::path path = NSBundle_pathForResource("SplashScreen", "png");
    QImage image;
    // A missing or unreadable image gives no splash and null.
    if (path.empty() || !image.load(QString::fromStdString(path.string())))
        return nullptr;
    auto* splash = new SplashScreen;
    splash->showSplashImage(image);
    // Painted now: the event loop starts only once launching is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return splash;
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode copies the image's pixels, alpha included, instead of blending them over what is
    // there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), m_image);
}
