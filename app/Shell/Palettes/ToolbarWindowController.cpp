/*
 * Builds a palette's controls from its entry in the palette list and lays them out in one row or
 * column. applyInitialSettings fixes the orientation, then reconstructToolbar clears the panel,
 * resets the used area to the start offset and feeds each item through processToolbarItem. Each
 * separator only grows the used area, while each control records its origin at the area's current
 * far end and then grows it by its size and the gap. stopToolbarConstruction then sizes the panel,
 * centres each control across the line, parents it to the panel and places it. Origins stay in
 * y-up coordinates in m_origins, matched by index to m_controls, and placeControl flips y only
 * when moving the widget.
 */
#include "Shell/Palettes/ToolbarWindowController.h"

#include "Shell/BundleLists.h"
#include "Shell/KivoHelpManager.h"
#include "Shell/Palettes/CameraList.h"
#include "Shell/Palettes/PaletteResources.h"
#include "Shell/Palettes/ToolbarButton.h"
#include "Shell/Palettes/ToolbarPopupButton.h"

#include <QWidget>

#include <cmath>
#include <utility>

namespace {

// Spacings in pixels: padding at the start and end of the line, the gap after each control and the
// extra length of a separator.
constexpr double kPaletteStartOffset = 2;
constexpr double kPaletteEndOffset = 2;
constexpr double kPaletteInterControlAlong = 2;
constexpr double kPaletteSeparationAlong = 8;
constexpr double kPaletteDefaultControlSide = 32;

enum PaletteItemKind { kPaletteIgnored = 0, kPaletteSeparator, kPaletteButton, kPalettePopup, kPaletteCameraList };

// Rounds halves away from zero: 36.5 becomes 37.
int PaletteWholePixels(double v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

ToolbarWindowController::ToolbarWindowController(QObject* parent) : KivoWindowController(parent) {}

void ToolbarWindowController::applyInitialSettings(const PlistValue& dictionary)
{
    KivoWindowController::applyInitialSettings(dictionary);
    // Present with any value, even "NO": a column.
    m_vertical = dictionary.Find("vertical") != nullptr;
    // Every palette shares this class, so its help page is named by its entry.
    if (const int tag = PaletteResources_integer(dictionary, "context_help_tag"))
        ContextHelp_setTag(window(), tag);
    // Runs last because the layout reads the orientation just set.
    reconstructToolbar();
}

QWidget* ToolbarWindowController::contentView()
{
    return window();
}

void ToolbarWindowController::reconstructToolbar()
{
    PlistValue::Array items;
    const std::string name = descriptionName();
    // An empty internal name builds an empty palette that is still sized: a row gets just the
    // start and end padding, 4 by 4.
    if (!name.empty())
        items = fetchInfoArray(name, "KivoToolbars");
    removeContents();
    startToolbarConstruction();
    realizeToolbarDescription(items);
    stopToolbarConstruction();
}

void ToolbarWindowController::removeContents()
{
    QWidget* content = contentView();
    // Deletes every direct child widget of the panel, not only the recorded controls; the vectors
    // are cleared so no deleted pointer stays in them.
    const QList<QWidget*> children = content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        delete child;
    m_controls.clear();
    m_origins.clear();
}

QSizeF ToolbarWindowController::sizeOriented(QSizeF size, int orientation)
{
    // A column swaps the axes, so a separator's (8, 0) becomes (0, 8).
    return orientation == 0 ? size.transposed() : size;
}

QPointF ToolbarWindowController::pointOriented(QPointF point, int orientation)
{
    return orientation == 0 ? QPointF(point.y(), point.x()) : point;
}

QRectF ToolbarWindowController::initialUsedArea() const
{
    // The start offset is the same on both axes, so the orientation leaves (2, 2) unchanged.
    return QRectF(pointOriented(QPointF(kPaletteStartOffset, kPaletteStartOffset), toolbarOrientation()), QSizeF(0, 0));
}

void ToolbarWindowController::startToolbarConstruction()
{
    m_usedArea = initialUsedArea();
}

void ToolbarWindowController::realizeToolbarDescription(const PlistValue::Array& items)
{
    // A column is built from its last item up, so the first ends at the top.
    if (toolbarOrientation() == 1) {
        for (const PlistValue& item : items)
            processToolbarItem(item);
    } else {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            processToolbarItem(*it);
    }
}

int ToolbarWindowController::toolbarItemKind(const PlistValue& item)
{
    const PlistValue* kind = item.Find("item_kind");
    // An item without "item_kind" is a separator; a kind that is not a string or not known is
    // skipped.
    if (!kind)
        return kPaletteSeparator;
    const std::string* text = kind->AsString();
    if (!text)
        return kPaletteIgnored;
    if (*text == "separator")
        return kPaletteSeparator;
    if (*text == "button")
        return kPaletteButton;
    if (*text == "popup")
        return kPalettePopup;
    if (*text == "camera_list")
        return kPaletteCameraList;
    return kPaletteIgnored;
}

void ToolbarWindowController::processToolbarItem(const PlistValue& item)
{
    switch (toolbarItemKind(item)) {
    case kPaletteSeparator:
        addSeparator();
        break;
    case kPaletteButton:
        // The factories create controls without a parent; stopToolbarConstruction parents them to
        // the panel.
        addControl(ToolbarButton::fromDictionary(&item));
        break;
    case kPalettePopup:
        addControl(ToolbarPopupButton::fromDictionary(&item));
        break;
    case kPaletteCameraList:
        addControl(CameraList::fromDictionary(&item));
        break;
    default:
        break;
    }
}

void ToolbarWindowController::enlargeUsedAreaBySize(QSizeF size)
{
    // In a row widths add up and the height is the tallest so far; in a column heights add up and
    // the width is the widest so far.
    if (toolbarOrientation() == 1) {
        m_usedArea.setWidth(m_usedArea.width() + size.width());
        m_usedArea.setHeight(std::max(m_usedArea.height(), size.height()));
    } else {
        m_usedArea.setWidth(std::max(m_usedArea.width(), size.width()));
        m_usedArea.setHeight(m_usedArea.height() + size.height());
    }
}

void ToolbarWindowController::addSeparator()
{
    enlargeUsedAreaBySize(sizeOriented(QSizeF(kPaletteSeparationAlong, 0), toolbarOrientation()));
}

void ToolbarWindowController::addControl(QWidget* control)
{
    // Row example: the first 32-wide button starts at (2, 2); the used width becomes 32 plus the
    // gap of 2, so the next control starts at x = 36.
    const QPointF origin = toolbarOrientation() == 1 ? QPointF(m_usedArea.x() + m_usedArea.width(), m_usedArea.y())
                                                     : QPointF(m_usedArea.x(), m_usedArea.y() + m_usedArea.height());
    m_controls.push_back(control);
    m_origins.push_back(origin);
    const QSize size = control->size();
    enlargeUsedAreaBySize(QSizeF(size.width(), size.height()));
    // The gap follows every control, the last included, so the line ends with gap plus end
    // padding.
    enlargeUsedAreaBySize(sizeOriented(QSizeF(kPaletteInterControlAlong, 0), toolbarOrientation()));
}

QSizeF ToolbarWindowController::finalContentSizeFromUsedArea(const QRectF& used) const
{
    const QSizeF end = sizeOriented(QSizeF(kPaletteEndOffset, kPaletteEndOffset), toolbarOrientation());
    // A row with one 32 by 32 button has used area (2, 2, 34, 32), giving a content size of 38 by
    // 36.
    return QSizeF(used.x() + used.width() + end.width(), used.y() + used.height() + end.height());
}

void ToolbarWindowController::stopToolbarConstruction()
{
    const QSizeF s = finalContentSizeFromUsedArea(m_usedArea);
    double centringWidth = s.width();
    // A column's panel is 3 wider and 3 shorter than the computed size, and its controls are
    // centred across a width 2 wider: one 32 by 32 button gives s = 36 by 38, a panel of 39 by 35
    // and x = 3.
    if (toolbarOrientation() == 0) {
        centringWidth = s.width() + 2;
        m_contentSize = QSizeF(s.width() + 3, s.height() - 3);
    } else {
        m_contentSize = s;
    }
    QWidget* content = contentView();
    content->setFixedSize(PaletteWholePixels(m_contentSize.width()), PaletteWholePixels(m_contentSize.height()));
    for (size_t i = 0; i < m_controls.size(); ++i) {
        QWidget* control = m_controls[i];
        const double w = control->width();
        const double h = control->height();
        // Both centred values pass through float precision before use.
        const double centredX = static_cast<float>((centringWidth - w) * 0.5);
        const double centredY = static_cast<float>((s.height() - h) * 0.5);
        QPointF origin = m_origins[i];
        // Only the coordinate across the line is centred; the one along it keeps its accumulated
        // value.
        if (toolbarOrientation() == 0)
            origin.setX(centredX);
        else
            origin.setY(centredY);
        m_origins[i] = origin;
        control->setParent(content);
        placeControl(control, origin);
        // Children added to a widget that is already shown stay hidden until shown explicitly.
        control->show();
        // Only the first control that accepts focus gets it, and only when the panel has no focus
        // widget yet.
        if (!content->focusWidget() && control->focusPolicy() != Qt::NoFocus)
            control->setFocus();
    }
}

void ToolbarWindowController::placeControl(QWidget* control, QPointF origin)
{
    // Qt counts y downwards from the top of the content.
    const double top = m_contentSize.height() - (origin.y() + control->height());
    control->move(static_cast<int>(std::floor(origin.x())), static_cast<int>(std::floor(top)));
}

QRectF ToolbarWindowController::frameOfControl(const QWidget* control) const
{
    // A control not built by this controller gives an empty rectangle.
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i] == control)
            return QRectF(m_origins[i], QSizeF(control->width(), control->height()));
    }
    return {};
}

void ToolbarWindowController::putWindowFront(QObject* sender, bool display)
{
    // The next interface update enables what may act now.
    for (QWidget* child : contentView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A child whose "dontWantToBeDisabled" property is true stays enabled.
        if (child->property("dontWantToBeDisabled").toBool())
            continue;
        // QWidget::setEnabled is not virtual, so the cast is needed for ToolbarButton's own
        // enabling and its image handling to run.
        if (auto* button = qobject_cast<ToolbarButton*>(child))
            button->setEnabled(false);
        else
            child->setEnabled(false);
    }
    KivoWindowController::putWindowFront(sender, display);
}

void ToolbarWindowController::adoptNamedState(const PlistValue::Dictionary& state)
{
    // Only the position comes from the stored state; the size is the
    // palette's own.
    QWidget* panel = window();
    // The size is kept before the stored state is adopted and put back if that state changed it.
    const QSize size = panel->size();
    KivoWindowController::adoptNamedState(state);
    if (panel->size() != size) {
        panel->resize(size);
    }
    // A repaint is requested only when determineVisibleState answers true.
    if (determineVisibleState())
        panel->update();
}
