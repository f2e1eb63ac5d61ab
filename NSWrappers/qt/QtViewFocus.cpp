#include "QtViewFocus.h"

#include "QtViewHandles.h"

#include <QEvent>
#include <QPainter>
#include <cairo.h>

namespace {

constexpr char kFocusObjectName[] = "QuenloViewFocus";

// The graphics context of a view's window: a Cairo context over the view's
// backing, made again whenever the backing was replaced.
class WindowGraphicsContext final : public NSGraphicsContext {
public:
    explicit WindowGraphicsContext(NSFocusTarget* owner) : m_owner(owner) {}
    ~WindowGraphicsContext() override
    {
        if (m_port)
            cairo_destroy(m_port);
    }
    cairo_t* graphicsPort() const override
    {
        cairo_surface_t* surface = m_owner->FocusSurface();
        if (surface != m_surface) {
            if (m_port)
                cairo_destroy(m_port);
            m_port = surface ? cairo_create(surface) : nullptr;
            m_surface = surface;
        }
        return m_port;
    }

private:
    NSFocusTarget* m_owner;
    mutable cairo_t* m_port = nullptr;
    mutable cairo_surface_t* m_surface = nullptr;
};

} // namespace

QtViewFocus* QtViewFocus::Existing(QWidget* widget)
{
    return widget ? widget->findChild<QtViewFocus*>(kFocusObjectName, Qt::FindDirectChildrenOnly) : nullptr;
}

QtViewFocus* QtViewFocus::Of(QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (QtViewFocus* existing = Existing(widget))
        return existing;
    return new QtViewFocus(widget);
}

QtViewFocus::QtViewFocus(QWidget* widget) : QObject(widget), m_widget(widget)
{
    setObjectName(kFocusObjectName);
    widget->installEventFilter(this);
}

QtViewFocus::~QtViewFocus()
{
    m_windowContext.reset();
    // Leave the focus stack before the surface goes.
    while (NSFocusStack_focusTarget() == this)
        NSFocusStack_unlock(this);
    DropSurface();
}

NSExplicitFocusFlags* QtViewFocus::Flags()
{
    if (auto* own = dynamic_cast<NSExplicitFocusFlags*>(m_widget.data()))
        return own;
    return this;
}

bool QtViewFocus::CanDraw() const
{
    return m_widget && m_widget->isVisible() && m_widget->width() > 0 && m_widget->height() > 0;
}

NSRect QtViewFocus::FocusBounds() const
{
    if (!m_widget)
        return {0, 0, 0, 0};
    return {0, 0, float(m_widget->width()), float(m_widget->height())};
}

void QtViewFocus::DropSurface()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_surface = nullptr;
}

cairo_surface_t* QtViewFocus::FocusSurface()
{
    if (!m_widget || m_widget->width() <= 0 || m_widget->height() <= 0)
        return nullptr;
    // A backing in use by the innermost focus keeps its size until released.
    if (m_backing.size() != m_widget->size() && !(m_surface && NSFocusStack_focusTarget() == this)) {
        QImage resized(m_widget->size(), QImage::Format_ARGB32_Premultiplied);
        resized.fill(Qt::transparent);
        if (!m_backing.isNull()) {
            QPainter painter(&resized);
            painter.drawImage(0, 0, m_backing);
        }
        DropSurface();
        m_backing = std::move(resized);
        m_needsDraw = true;
    }
    if (!m_surface)
        m_surface = cairo_image_surface_create_for_data(m_backing.bits(), CAIRO_FORMAT_ARGB32, m_backing.width(),
                                                        m_backing.height(), int(m_backing.bytesPerLine()));
    m_shown = true;
    return m_surface;
}

void QtViewFocus::FocusFlushed()
{
    m_needsDraw = false;
    if (m_widget)
        m_widget->update();
}

void QtViewFocus::Invalidate(QWidget* widget)
{
    if (QtViewFocus* focus = Existing(widget))
        focus->m_needsDraw = true;
}

NSGraphicsContextRef QtViewFocus::WindowContext()
{
    if (!m_windowContext)
        m_windowContext = std::make_unique<WindowGraphicsContext>(this);
    return m_windowContext.get();
}

bool QtViewFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::Paint && m_shown && !m_backing.isNull()) {
        if (m_surface)
            cairo_surface_flush(m_surface);
        QPainter painter(m_widget);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Cairo draws into the backing's pixels behind QImage's back, so its
        // cache key never changes and an OpenGL paint engine would show the
        // texture it uploaded first. A fresh image over the same pixels has a
        // key of its own; its texture goes with it.
        const QImage shown(m_backing.constBits(), m_backing.width(), m_backing.height(), m_backing.bytesPerLine(),
                           m_backing.format());
        painter.drawImage(0, 0, shown);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
