/*
 * Implements a segmented control that owns a row of cells, lays them out one point apart, paints
 * them with separators and routes mouse tracking to them. Layout runs lazily: list changes only
 * set the needs-calc flag, and the next paint or sizeToFit assigns each cell its kind and frame,
 * then fixes the widget's size. Actions and validation go through the one process-wide
 * environment, and a live-control set lets user-default changes trigger a repaint. Coding wraps
 * the settings and cells in one versioned object, which decode reads back in the same order.
 */
#include "ModeSwitchControl.h"

#include "ModeSwitchCell.h"
#include "ModeSwitchCoding.h"
#include "ModeSwitchEnvironment.h"

#include <QDataStream>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

// Not owned; shared by every control and null until the program installs one.
ModeSwitchEnvironment* g_modeSwitchEnvironment = nullptr;
// Every live control, so that a change of the user defaults reaches them
// and a destroyed one is never told.
std::set<ModeSwitchControl*>& ModeSwitchControlsAlive()
{
    // Because the set is a function-local static, it is built on first use, so a control
    // constructed during static initialisation still finds it.
    static std::set<ModeSwitchControl*> controls;
    return controls;
}

} // namespace

ModeSwitchEnvironment::~ModeSwitchEnvironment() = default;

ModeSwitchEnvironment* ModeSwitch_setEnvironment(ModeSwitchEnvironment* environment)
{
    // The previous environment is handed back so that a caller can restore it.
    return std::exchange(g_modeSwitchEnvironment, environment);
}

ModeSwitchEnvironment* ModeSwitch_environment()
{
    return g_modeSwitchEnvironment;
}

void ModeSwitch_userDefaultsDidChange()
{
    // preferencesChanged only schedules a repaint, so the set is not modified while it is being
    // iterated.
    for (ModeSwitchControl* control : ModeSwitchControlsAlive())
        control->preferencesChanged();
}

ModeSwitchControl::ModeSwitchControl(QWidget* parent) : QWidget(parent)
{
    // This ends by setting the needs-calc flag, so the first paint lays out the cells.
    applyInitialSettings();
    ModeSwitchControlsAlive().insert(this);
}

ModeSwitchControl::~ModeSwitchControl()
{
    ModeSwitchControlsAlive().erase(this);
}

void ModeSwitchControl::applyInitialSettings()
{
    selectCellAtIndex(-1);
    highlightCellAtIndex(-1);
    setEnabled(true);
    setShowsInactiveState(false);
    setTrackingContinuously(true);
    setAction({});
    setTarget(nullptr);
    setTag(-1);
    setNeedsCalcSize(true);
}

// The cell list

ModeSwitchCell* ModeSwitchControl::cellAtIndex(int index) const
{
    return index >= 0 && index < cellCount() ? m_cells[index].get() : nullptr;
}

int ModeSwitchControl::indexOfCell(const ModeSwitchCell* cell) const
{
    const auto found = std::find_if(m_cells.begin(), m_cells.end(), [cell](const auto& c) { return c.get() == cell; });
    return found == m_cells.end() ? -1 : static_cast<int>(found - m_cells.begin());
}

void ModeSwitchControl::addCell(std::unique_ptr<ModeSwitchCell> cell)
{
    insertCell(std::move(cell), -1);
}

void ModeSwitchControl::insertCell(std::unique_ptr<ModeSwitchCell> cell, int index)
{
    // A null cell is ignored and leaves the layout untouched.
    if (!cell)
        return;
    // With three cells, an index of -1 or 7 both become 3, which appends the cell.
    if (index < 0)
        index = cellCount();
    index = std::min(index, cellCount());
    m_cells.insert(m_cells.begin() + index, std::move(cell));
    // Kinds and frames are now stale; calcSize recomputes them on the next paint or sizeToFit.
    setNeedsCalcSize(true);
    update();
}

std::unique_ptr<ModeSwitchCell> ModeSwitchControl::removeCell(ModeSwitchCell* cell)
{
    const int index = indexOfCell(cell);
    if (index < 0)
        return nullptr;
    // A tracking loop never outlives its cell.
    if (m_firstCell == cell || m_currentCell == cell) {
        // Clearing both pointers keeps later mouse events from reaching a cell that the caller now
        // owns.
        m_tracking = Tracking::None;
        m_firstCell = m_currentCell = nullptr;
    }
    std::unique_ptr<ModeSwitchCell> removed = std::move(m_cells[index]);
    m_cells.erase(m_cells.begin() + index);
    setNeedsCalcSize(true);
    update();
    return removed;
}

std::unique_ptr<ModeSwitchCell> ModeSwitchControl::removeCellAtIndex(int index)
{
    // On an empty list this gives -1, and the check below throws.
    if (index < 0)
        index = cellCount() - 1;
    if (index < 0 || index >= cellCount())
        throw std::out_of_range("ModeSwitchControl::removeCellAtIndex: index beyond the cells");
    return removeCell(m_cells[index].get());
}

ModeSwitchCell* ModeSwitchControl::addCellWithImage(const QImage& image)
{
    return insertCellWithImage(image, -1);
}

ModeSwitchCell* ModeSwitchControl::insertCellWithImage(const QImage& image, int index)
{
    auto cell = std::make_unique<ModeSwitchCell>(image);
    // The pointer is taken before the move; the cell is owned by the control and stays valid until
    // it is removed.
    ModeSwitchCell* made = cell.get();
    insertCell(std::move(cell), index);
    return made;
}

// Selection and highlight

void ModeSwitchControl::selectCellAtIndex(int index)
{
    // The index is not checked against the count; selectedCell reads an out-of-range index back as
    // null.
    m_selectedCell = index;
    update();
}

void ModeSwitchControl::selectCell(const ModeSwitchCell* cell)
{
    selectCellAtIndex(indexOfCell(cell));
}

void ModeSwitchControl::highlightCellAtIndex(int index)
{
    m_highlightedCell = index;
    update();
}

void ModeSwitchControl::highlightCell(const ModeSwitchCell* cell)
{
    highlightCellAtIndex(indexOfCell(cell));
}

void ModeSwitchControl::setShowsInactiveState(bool flag)
{
    if (flag == m_showsInactiveState)
        return;
    m_showsInactiveState = flag;
    update();
}

void ModeSwitchControl::setTrackingContinuously(bool flag)
{
    if (flag == m_trackingContinuously)
        return;
    m_trackingContinuously = flag;
    update();
}

bool ModeSwitchControl::inactive() const
{
    return !window()->isActiveWindow();
}

// Validation and action

void ModeSwitchControl::validate()
{
    ModeSwitchEnvironment* environment = ModeSwitch_environment();
    // No cell is set in the sender, so the environment judges the control's own action.
    const ModeSwitchSender sender{m_action, m_target, m_tag, this, nullptr};
    // Without an environment, the control ends disabled.
    setEnabled(environment && environment->validateAction(sender));
    for (const auto& cell : m_cells)
        cell->validate();
}

bool ModeSwitchControl::sendAction(const std::string& action, void* target, ModeSwitchCell* cell)
{
    ModeSwitchEnvironment* environment = ModeSwitch_environment();
    if (!environment)
        return false;
    ModeSwitchSender sender{action.empty() ? m_action : action, target ? target : m_target, m_tag, this, cell};
    // When a cell sends, its tag replaces the control's tag.
    if (cell)
        sender.tag = cell->tag();
    return environment->sendAction(sender);
}

// Redisplay

void ModeSwitchControl::updateCell(const ModeSwitchCell* cell)
{
    // The bounds are y-up, so they are flipped first; the aligned rectangle covers fractional
    // edges.
    update(rectToWidget(boundsForCell(cell)).toAlignedRect());
}

void ModeSwitchControl::cellChanged(const ModeSwitchCell* cell)
{
    updateCell(cell);
    // A changed cell may need a new frame or kind, so the layout is recomputed at the next paint.
    setNeedsCalcSize(true);
}

void ModeSwitchControl::changeEvent(QEvent* event)
{
    // A change of enabled state always repaints; a change of activation repaints only when the
    // inactive look is drawn.
    if (event->type() == QEvent::EnabledChange)
        update();
    else if (event->type() == QEvent::ActivationChange && m_showsInactiveState)
        update();
    QWidget::changeEvent(event);
}

// Geometry

QRectF ModeSwitchControl::rectForCellAtIndex(int index) const
{
    // Each earlier cell adds its width plus a one-point gap; with widths 20 and 18, index 2 starts
    // at x = 21 + 19 = 40. An index past the end gets the total width and an empty size.
    double x = 0;
    for (int j = 0; j < index && j < cellCount(); ++j)
        x += m_cells[j]->cellSize().width() + 1.0;
    const ModeSwitchCell* cell = cellAtIndex(index);
    return QRectF(QPointF(x, 0), cell ? cell->cellSize() : QSizeF());
}

QRectF ModeSwitchControl::boundsForCell(const ModeSwitchCell* cell) const
{
    const int index = indexOfCell(cell);
    return index < 0 ? QRectF() : rectForCellAtIndex(index);
}

void ModeSwitchControl::calcSize()
{
    if (!m_needsCalcSize)
        return;
    const int count = cellCount();
    for (int i = 0; i < count; ++i) {
        ModeSwitchCell* cell = m_cells[i].get();
        // One cell is First; two cells are First and Last; only cells between the ends are Middle.
        cell->setCellKind(i == 0 ? ModeSwitchCell::First : i == count - 1 ? ModeSwitchCell::Last : ModeSwitchCell::Middle);
        cell->calcDrawInfoForFrame(boundsForCell(cell));
    }
    // The flag is cleared before sizeToFit, which calls calcSize again and would otherwise recurse
    // back here.
    setNeedsCalcSize(false);
    sizeToFit();
}

void ModeSwitchControl::sizeToFit()
{
    calcSize();
    if (cellCount() > 0) {
        // The size comes from the minimum sizes by kind, not from the cells' own sizes.
        const QSize size = controlSizeForCellCount(cellCount()).toSize();
        setFixedSize(size);
        resize(size);
        updateGeometry();
    }
}

QSize ModeSwitchControl::sizeHint() const
{
    return cellCount() > 0 ? controlSizeForCellCount(cellCount()).toSize() : QWidget::sizeHint();
}

QSizeF ModeSwitchControl::controlSizeForCellCount(int count)
{
    if (count <= 0)
        return QSizeF(0, 0);
    const QSizeF first = ModeSwitchCell::minCellSizeForCellKind(ModeSwitchCell::First);
    const QSizeF middle = ModeSwitchCell::minCellSizeForCellKind(ModeSwitchCell::Middle);
    const QSizeF last = ModeSwitchCell::minCellSizeForCellKind(ModeSwitchCell::Last);
    // If First, Middle and Last were 20, 18 and 22 wide, three cells give 21 + 22 + 19 = 62. A
    // single cell still counts its trailing gap.
    double width = first.width() + 1.0;
    double height = first.height();
    if (count >= 2) {
        width += last.width();
        height = std::max(height, last.height());
    }
    if (count >= 3) {
        width += (middle.width() + 1.0) * (count - 2);
        height = std::max(height, middle.height());
    }
    return QSizeF(width, height);
}

int ModeSwitchControl::cellCountForControlSize(const QSizeF& size)
{
    const QSizeF first = ModeSwitchCell::minCellSizeForCellKind(ModeSwitchCell::First);
    const QSizeF middle = ModeSwitchCell::minCellSizeForCellKind(ModeSwitchCell::Middle);
    const QSizeF last = ModeSwitchCell::minCellSizeForCellKind(ModeSwitchCell::Last);
    double width = size.width();
    int count = 0;
    // This inverts the size computation: with the widths above, 62 minus 21 leaves 41, minus 22
    // leaves 19, and 19 divided by 19 adds one, giving 3. Any remainder is truncated.
    if (width >= first.width() + 1.0) {
        width -= first.width() + 1.0;
        ++count;
    }
    if (width >= last.width()) {
        width -= last.width();
        ++count;
    }
    return count + static_cast<int>(width / (middle.width() + 1.0));
}

ModeSwitchCell* ModeSwitchControl::hitCell(const QPointF& point) const
{
    for (const auto& cell : m_cells) {
        const QRectF bounds = boundsForCell(cell.get());
        // Right and bottom edges are excluded, so a point in the one-point gap between cells hits
        // no cell.
        if (point.x() >= bounds.left() && point.x() < bounds.right() && point.y() >= bounds.top() &&
            point.y() < bounds.bottom())
            return cell.get();
    }
    return nullptr;
}

ModeSwitchCell* ModeSwitchControl::separatorCellBefore(int index) const
{
    ModeSwitchCell* cell = cellAtIndex(index);
    ModeSwitchCell* previous = cellAtIndex(index - 1);
    if (!cell || !previous)
        return nullptr;
    // On equal weights, the cell itself supplies the separator.
    return cell->cellWeight() < previous->cellWeight() ? previous : cell;
}

QPointF ModeSwitchControl::pointFromWidget(const QPointF& point) const
{
    // With a height of 24, a widget y of 4 becomes 20 from the bottom.
    return QPointF(point.x(), height() - point.y());
}

QRectF ModeSwitchControl::rectToWidget(const QRectF& rect) const
{
    return QRectF(rect.x(), height() - (rect.y() + rect.height()), rect.width(), rect.height());
}

// Drawing

void ModeSwitchControl::paintEvent(QPaintEvent*)
{
    // Layout runs before painting, so kinds and frames match the current list.
    calcSize();
    QPainter painter(this);
    for (int i = 0; i < cellCount(); ++i) {
        drawCell(painter, m_cells[i].get());
        // Each separator is drawn after the cell on its right, into the gap on that cell's left.
        drawSeparatorBeforeCell(painter, i);
    }
}

void ModeSwitchControl::drawCell(QPainter& painter, ModeSwitchCell* cell)
{
    cell->drawWithFrame(painter, boundsForCell(cell), this);
}

void ModeSwitchControl::drawSeparatorBeforeCell(QPainter& painter, int index)
{
    ModeSwitchCell* source = separatorCellBefore(index);
    if (!source)
        return;
    const QImage separator = source->separatorImage();
    if (separator.isNull())
        return;
    const QRectF bounds = rectForCellAtIndex(index);
    // The painter is shared with the cells' drawing, so the separator is set to be drawn opaque
    // over whatever lies beneath.
    painter.setOpacity(1.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The destination is the one-point-wide strip left of the cell at full cell height, converted
    // to widget coordinates.
    painter.drawImage(rectToWidget(QRectF(bounds.x() - 1.0, bounds.y(), 1.0, bounds.height())), separator,
                      QRectF(QPointF(0, 0), separator.size()));
}

// Mouse tracking: the pressed cell tracks while the pointer stays in its hit
// rectangle; once it leaves, the cell under the pointer takes over (only
// the pressed one again without continuous tracking). A release while a
// cell tracks chooses it; one while none does chooses nothing.

void ModeSwitchControl::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = pointFromWidget(event->position());
    ModeSwitchCell* cell = hitCell(point);
    // Other buttons, a disabled control or a press outside every cell fall through to QWidget with
    // no tracking started.
    if (event->button() != Qt::LeftButton || !isEnabled() || !cell) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_firstCell = m_currentCell = cell;
    m_tracking = Tracking::Cell;
    cell->startTrackingAt(point, this);
}

void ModeSwitchControl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_tracking == Tracking::None || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF point = pointFromWidget(event->position());
    if (m_tracking == Tracking::Cell) {
        // While the pointer stays inside its cell, the current cell keeps tracking and nothing
        // changes.
        if (m_currentCell->isHit(point))
            return;
        // False: leaving a cell does not choose it.
        m_currentCell->stopTrackingAt(point, this, false);
    }
    findAgain(point);
}

void ModeSwitchControl::findAgain(const QPointF& point)
{
    ModeSwitchCell* cell = hitCell(point);
    // Without continuous tracking, only the pressed cell may take over again.
    if (!m_trackingContinuously && cell != m_firstCell)
        cell = nullptr;
    m_currentCell = cell;
    // In Waiting, each later move calls this again until a cell is under the pointer.
    m_tracking = cell ? Tracking::Cell : Tracking::Waiting;
    if (cell)
        cell->startTrackingAt(point, this);
}

void ModeSwitchControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_tracking == Tracking::None || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A release while waiting chooses nothing.
    ModeSwitchCell* cell = m_tracking == Tracking::Cell ? m_currentCell : nullptr;
    m_tracking = Tracking::None;
    // State is cleared before calling into the cell, so if the cell is removed during its stop,
    // there is nothing left to clear.
    m_firstCell = m_currentCell = nullptr;
    if (cell)
        cell->stopTrackingAt(pointFromWidget(event->position()), this, true);
}

// Coding

void ModeSwitchControl::encodeWithCoder(QDataStream& stream) const
{
    QByteArray fields;
    {
        QDataStream out(&fields, QIODevice::WriteOnly);
        // The inner stream takes the outer stream's version, and decode sets the same version on
        // its reader.
        out.setVersion(stream.version());
        // The control's own settings first, then the list and the fields.
        out << static_cast<qint32>(m_tag) << isEnabled();
        out << static_cast<qint32>(cellCount());
        for (const auto& cell : m_cells)
            cell->encodeWithCoder(out);
        out << static_cast<qint32>(m_selectedCell) << static_cast<qint8>(m_showsInactiveState)
            << static_cast<qint8>(m_trackingContinuously);
        ModeSwitchCoding_writeAction(out, m_action);
        ModeSwitchCoding_writeConditionalTarget(out, m_target);
    }
    ModeSwitchCoding_writeObject(stream, "ModeSwitchControl", currentVersion(), fields);
}

std::unique_ptr<ModeSwitchControl> ModeSwitchControl::decode(QDataStream& stream, QWidget* parent)
{
    const auto object = ModeSwitchCoding_readObject(stream, "ModeSwitchControl");
    if (!object)
        return nullptr;
    auto control = std::make_unique<ModeSwitchControl>(parent);
    // readObject has already consumed the whole fields block, so the stream sits after this object
    // and the control keeps its initial settings.
    if (object->version != currentVersion())
        return control;
    QDataStream in(object->fields);
    in.setVersion(stream.version());
    qint32 tag = -1;
    bool enabled = true;
    qint32 count = 0;
    in >> tag >> enabled >> count;
    // Each cell takes more than one byte: a count beyond the bytes left is
    // a damaged stream.
    if (in.status() != QDataStream::Ok || count < 0 || count > in.device()->bytesAvailable())
        return nullptr;
    // Cells are collected aside and assigned only after every read succeeds; on failure, the
    // half-built control is destroyed and leaves the live set.
    std::vector<std::unique_ptr<ModeSwitchCell>> cells;
    for (qint32 i = 0; i < count; ++i) {
        auto cell = ModeSwitchCell::decode(in);
        if (!cell)
            return nullptr;
        cells.push_back(std::move(cell));
    }
    qint32 selected = -1;
    qint8 showsInactive = 0;
    qint8 continuously = 1;
    in >> selected >> showsInactive >> continuously;
    const std::string action = ModeSwitchCoding_readAction(in);
    void* target = ModeSwitchCoding_readConditionalTarget(in);
    if (in.status() != QDataStream::Ok)
        return nullptr;
    // This direct assignment bypasses insertCell, so the needs-calc flag is set by hand.
    control->m_cells = std::move(cells);
    control->setNeedsCalcSize(true);
    control->selectCellAtIndex(selected);
    control->setShowsInactiveState(showsInactive != 0);
    control->setTrackingContinuously(continuously != 0);
    control->setAction(action);
    control->setTarget(target);
    return control;
}
