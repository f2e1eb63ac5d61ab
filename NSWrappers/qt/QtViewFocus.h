#pragma once

#include "GraphicsContexts/NSFocusStack.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

// What the engine draws into a widget through Cairo: a backing bitmap of the
// widget's size that the widget shows in place of its own painting once
// something was drawn. Made on first use, a child of the widget. Widgets
// that are canvas views keep the explicit-lock flags themselves; for any
// other widget this object keeps them.
class QtViewFocus final : public QObject, public NSFocusTarget, public NSExplicitFocusFlags {
public:
    // The focus of the widget, made when it has none yet.
    static QtViewFocus* Of(QWidget* widget);
    // The focus of the widget; none when nothing focused it yet.
    static QtViewFocus* Existing(QWidget* widget);
    ~QtViewFocus() override;

    bool CanDraw() const override;
    NSRect FocusBounds() const override;
    cairo_surface_t* FocusSurface() override;
    bool IsFlipped() const override { return true; }
    void FocusFlushed() override;

    bool isExplicitlyLocked() const override { return m_explicitlyLocked; }
    void setExplicitlyLocked(bool flag) override { m_explicitlyLocked = flag; }
    bool isNeedFlushOnEndDraw() const override { return false; }
    // The widget's own flags when it keeps them, else these.
    NSExplicitFocusFlags* Flags();

    // Whether the backing is older than what the view should show: the view
    // was invalidated (or resized) since the last flushed pass. A paint
    // asked for by a flush only has to show the backing.
    bool NeedsDraw() const { return m_needsDraw; }
    // The view's content changed: the focus of the widget, if it has one,
    // needs a pass before its backing is shown again.
    static void Invalidate(QWidget* widget);

    QWidget* Widget() const { return m_widget; }
    const QImage& Backing() const { return m_backing; }
    NSGraphicsContextRef WindowContext();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit QtViewFocus(QWidget* widget);
    void DropSurface();

    QPointer<QWidget> m_widget;
    QImage m_backing;
    cairo_surface_t* m_surface = nullptr;
    bool m_shown = false;  // something was drawn: paint the backing
    bool m_needsDraw = true;
    bool m_explicitlyLocked = false;
    std::unique_ptr<NSGraphicsContext> m_windowContext;
};
