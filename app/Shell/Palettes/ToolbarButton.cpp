/*
 * Draws an image button for palettes and toolbars that sends a named action to a target through
 * the application. While it has a parent it listens for the toolbar update notification. On each
 * one, when auto-enabling and visible, it validates itself against its target and resets its state
 * to off unless validation set it. Images given from outside are recorded and shown again on
 * enabling, and a repeated identical image causes no repaint.
 */
#include "Shell/Palettes/ToolbarButton.h"

#include "Shell/Palettes/PaletteResources.h"
#include "Shell/ZVApplication.h"

#include "Notifications/NSNotificationCenterRef.h"
#include "Responder/NSApplicationRef.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kToolbarButtonDefaultSide = 32;
// How a disabled button's image is dimmed (the disabled image is kept for
// subclasses, not drawn here).
constexpr double kToolbarButtonDisabledOpacity = 0.35;

} // namespace

ToolbarButton::ToolbarButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(kToolbarButtonDefaultSide, kToolbarButtonDefaultSide);
    // m_isenabled is a snapshot taken here and on each parent change; later setEnabled calls leave
    // it alone.
    m_isenabled = isEnabled();
    connect(this, &QAbstractButton::clicked, this, [this] { sendAction(); });
    if (parent)
        viewDidMoveToWindow();
}

ToolbarButton::~ToolbarButton()
{
    removeUpdateNotification();
}

ToolbarButton* ToolbarButton::fromDictionary(const PlistValue* item, QWidget* parent)
{
    auto* button = new ToolbarButton(parent);
    button->initWithDictionary(item);
    return button;
}

void ToolbarButton::initWithDictionary(const PlistValue* item)
{
    resize(kToolbarButtonDefaultSide, kToolbarButtonDefaultSide);
    if (!item)
        return;
    const auto image = [&](const char* key) {
        const std::string* name = PaletteResources_string(*item, key);
        return name ? PaletteResources_image(*name) : QPixmap();
    };
    setEnabled(false);
    setEnabled(true);
    setImage(image("image_name"));
    setAlternateImage(image("alt_image_name"));
    setDisabledImage(image("disabled_image_name"));
    if (const std::string* key = PaletteResources_string(*item, "help_tag"))
        setToolTip(PaletteResources_toolTip(*key));
    setContextHelpTag(PaletteResources_integer(*item, "context_help_tag"));
    if (const std::string* selector = PaletteResources_string(*item, "action"))
        setAction(*selector);
    setTarget(PaletteResources_target(*item));

    const std::optional<double> width = PaletteResources_number(*item, "width");
    const std::optional<double> height = PaletteResources_number(*item, "height");
    // A single given side keeps the default for the other, so width 48 alone gives 48 by 32; with
    // neither, the button takes its image's size.
    if (width || height)
        resize(width ? static_cast<int>(*width) : kToolbarButtonDefaultSide,
               height ? static_cast<int>(*height) : kToolbarButtonDefaultSide);
    else
        resize(sizeHint());
}

QSize ToolbarButton::sizeHint() const
{
    // Sized to fit its image; a button without one keeps the default size.
    if (!m_shownImage.isNull())
        return m_shownImage.size() / m_shownImage.devicePixelRatio();
    return QSize(kToolbarButtonDefaultSide, kToolbarButtonDefaultSide);
}

void ToolbarButton::setImage(const QPixmap& image)
{
    // Calls from setEnabled show the recorded image without recording it again.
    if (!m_doNotRecordImage)
        m_onImage = image;
    // Every update cycle sets the images again: a repaint of an unchanged
    // button would recompose its whole window, OpenGL views included.
    if (m_shownImage.cacheKey() == image.cacheKey())
        return;
    m_shownImage = image;
    update();
}

void ToolbarButton::setAlternateImage(const QPixmap& image)
{
    if (!m_doNotRecordImage)
        m_offImage = image;
    if (m_shownAlternateImage.cacheKey() == image.cacheKey())
        return;
    m_shownAlternateImage = image;
    update();
}

void ToolbarButton::setEnabled(bool enabled)
{
    m_doNotRecordImage = true;
    // Disabling leaves the shown images as they are; only enabling shows the recorded ones again.
    if (enabled) {
        setImage(m_onImage);
        setAlternateImage(m_offImage);
    }
    m_doNotRecordImage = false;
    QWidget::setEnabled(enabled);
}

NSResponder* ToolbarButton::target() const
{
    // During validation m_returnAction exposes the target and action even for a button captured as
    // disabled; otherwise such a button reports none.
    return m_isenabled || m_returnAction ? m_target : nullptr;
}

std::string ToolbarButton::action() const
{
    return m_isenabled || m_returnAction ? m_action : std::string();
}

bool ToolbarButton::setState(int state)
{
    m_stateChanged = true;
    // Any state other than off or mixed is shown as on, so 5 becomes NSOnState, and the flag tells
    // the update cycle that validation set a state.
    const int shown = state == NSOffState ? NSOffState : state == NSMixedState ? NSMixedState : NSOnState;
    if (shown == m_state)
        return true;
    m_state = shown;
    update();
    return true;
}

bool ToolbarButton::setTitle(const std::string& title)
{
    setToolTip(QString::fromStdString(title));
    return true;
}

void ToolbarButton::installUpdateNotification()
{
    if (m_updateObserver)
        return;
    m_updateObserver = NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification&) { windowDidUpdateNotification(); }, "ToolbarUpdateNotification",
        static_cast<const void*>(ZVApplication::shared()));
}

void ToolbarButton::removeUpdateNotification()
{
    if (!m_updateObserver)
        return;
    NSNotificationCenterRef::defaultCenter().removeObserver(m_updateObserver);
    m_updateObserver = 0;
}

void ToolbarButton::windowDidUpdateNotification()
{
    if (!m_autoenabling || !window()->isVisible())
        return;
    // The flags bracket validation: m_returnAction lets target() answer while the validator runs,
    // and m_stateChanged records whether the validator called setState.
    m_returnAction = true;
    m_stateChanged = false;
    ZVApplication* application = ZVApplication::shared();
    if (application && application->inModalMode())
        setEnabled(false);
    else
        setEnabled(NSValidatedUserInterfaceItemRef_validate(this, target()));
    m_returnAction = false;
    // A validator that sets no state leaves the button off.
    if (!m_stateChanged)
        setState(NSOffState);
    m_stateChanged = false;
}

void ToolbarButton::sendAction()
{
    const std::string selector = action();
    if (selector.empty())
        return;
    // The shared application dispatches when there is one; otherwise the plain application
    // reference does.
    if (ZVApplication* application = ZVApplication::shared())
        application->sendAction(selector, target(), this);
    else
        NSApplicationRef_sendAction(selector, target(), this);
}

void ToolbarButton::mousePressEvent(QMouseEvent* event)
{
    // A button captured as disabled ignores the press, which passes it on to the parent widget.
    if (!m_isenabled) {
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void ToolbarButton::viewDidMoveToWindow()
{
    m_isenabled = isEnabled();
    // Without a parent the observer is removed, so a detached button stops validating.
    if (parentWidget())
        installUpdateNotification();
    else
        removeUpdateNotification();
}

bool ToolbarButton::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        viewDidMoveToWindow();
    return QAbstractButton::event(event);
}

void ToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The alternate image shows while the button is enabled and either pressed or in a non-off
    // state, falling back to the main image when there is none.
    const bool showsAlternate = isEnabled() && (isDown() || m_state != NSOffState);
    const QPixmap& pixmap =
        showsAlternate && !m_shownAlternateImage.isNull() ? m_shownAlternateImage : m_shownImage;
    // A disabled button draws its main image dimmed.
    if (!isEnabled())
        painter.setOpacity(kToolbarButtonDisabledOpacity);
    if (!pixmap.isNull()) {
        const QSize size = pixmap.size() / pixmap.devicePixelRatio();
        painter.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, pixmap);
    }
}
