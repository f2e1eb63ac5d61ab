/*
 * A QScrollArea for the curve view. It keeps its two rulers in the viewport's margins and its two
 * zoom sliders in the scroll bars' widget areas. tile sizes the margins from each ruler's
 * requiredThickness and sets the rulers against the viewport, and it runs on every resize and
 * whenever the document view changes. The curve view gets the sliders and the ruler sizes, and its
 * rulersNeedDisplay signal repaints the rulers it names.
 */
#include "ColorUI/SplineScrollView.h"

#include "ColorUI/EditorView.h"
#include "ColorUI/SplineRulerView.h"
#include "ColorUI/VerticalCaption.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>

#include <cmath>

SplineScrollView::SplineScrollView(QWidget* parent)
    : QScrollArea(parent), m_hZoomer(new QSlider(Qt::Horizontal)), m_vZoomer(new QSlider(Qt::Vertical)),
      m_hTitle(new QLabel), m_vTitle(new VerticalCaption),
      m_hRuler(new SplineRulerView(SplineRuler::kHorizontal, this)),
      m_vRuler(new SplineRulerView(SplineRuler::kVertical, this))
{
    // Both scroll bars stay on, so the zoom sliders beside them stay visible whatever the view's
    // size.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The view keeps the size it sets for itself; tile only ever grows it to fill the viewport.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    m_hTitle->setAlignment(Qt::AlignCenter);
    m_vTitle->setAlignment(Qt::AlignCenter);
    // Both sliders run 0 to 100 and take no focus, so the keyboard stays in the curve view.
    for (QSlider* slider : {m_hZoomer, m_vZoomer}) {
        slider->setRange(0, 100);
        slider->setFocusPolicy(Qt::NoFocus);
    }
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Each slider's thin side is the scroll bar's thickness, so it fits in the bar's row.
    m_hZoomer->setFixedSize(100, extent);
    m_vZoomer->setFixedSize(extent, 100);
    addScrollBarWidget(sliderHolder(m_hZoomer, Qt::Horizontal), Qt::AlignLeft);
    addScrollBarWidget(sliderHolder(m_vZoomer, Qt::Vertical), Qt::AlignBottom);
    // The frame title's band is the label's natural height.
    m_hRuler->setAccessoryView(m_hTitle, m_hTitle->sizeHint().height());
    // The vertical title keeps its unturned height as its width.
    m_vRuler->setAccessoryView(m_vTitle, kVerticalTitleThickness);
    m_vRuler->setRuleThickness(kVerticalRuleThickness);
}

QWidget* SplineScrollView::sliderHolder(QSlider* slider, Qt::Orientation orientation)
{
    // The slider sits a little apart from the scroll bar's arrows, on the
    // window's background.
    auto* holder = new QWidget;
    holder->setAutoFillBackground(true);
    holder->setBackgroundRole(QPalette::Window);
    // The box runs along the slider's own direction, and the inset goes at both ends along it.
    auto* layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                                  holder);
    if (orientation == Qt::Horizontal)
        layout->setContentsMargins(kSliderInset, 0, kSliderInset, 0);
    else
        layout->setContentsMargins(0, kSliderInset, 0, kSliderInset);
    layout->setSpacing(0);
    layout->addWidget(slider);
    holder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return holder;
}

void SplineScrollView::setDocumentView(EditorView* view)
{
    m_view = view;
    setWidget(view);
    for (SplineRulerView* ruler : {m_hRuler, m_vRuler})
        ruler->setClientView(view);
    if (view) {
        // Rounded up so that ticks and labels fit: a tick of 4 and a font of 10.5 give 15 pixels.
        m_hRuler->setRuleThickness(int(std::ceil(view->axisTickSize() + view->axisFontSize())));
        view->setZoomers(m_hZoomer, m_vZoomer);
        view->setRulerFades(kVerticalRuleThickness, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        // Each flag repaints just its own ruler.
        connect(view, &EditorView::rulersNeedDisplay, this, [this](bool horizontal, bool vertical) {
            if (horizontal)
                m_hRuler->update();
            if (vertical)
                m_vRuler->update();
        });
    }
    tile();
}

void SplineScrollView::tile()
{
    const int top = m_hRuler->requiredThickness();
    const int left = m_vRuler->requiredThickness();
    // Margins are set only when they differ, so tile calls that change nothing do not reset them.
    if (viewportMargins() != QMargins(left, top, 0, 0))
        setViewportMargins(left, top, 0, 0);
    const QRect port = viewport()->geometry();
    // The rulers are set against the viewport's top and left edges. With margins of 90 and 20, a
    // viewport at (90, 20) puts the frame ruler at (90, 0) with a height of 20 and the value ruler
    // at (0, 20) with a width of 90.
    m_hRuler->setGeometry(port.x(), port.y() - top, port.width(), top);
    m_vRuler->setGeometry(port.x() - left, port.y(), left, port.height());
    // The curve view covers at least the visible area: a zoom only makes
    // it larger.
    if (m_view) {
        // Grows each side separately: a view of 600×200 in a port of 500×300 becomes 600×300.
        const QSize size = m_view->size().expandedTo(port.size());
        if (size != m_view->size())
            m_view->setFrameSize(size);
    }
    m_hRuler->update();
    m_vRuler->update();
}

void SplineScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    tile();
}
