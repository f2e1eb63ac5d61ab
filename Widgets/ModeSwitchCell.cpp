/*
 * Implements one segment of a mode switch control. The cell holds its icon and flags, but its
 * selection, highlight and enabled state are read from and written to the control it was last
 * drawn in. Drawing takes two passes: calcDrawInfoForFrame renders the icon once into a cached
 * image the size of the drawing rectangle, then drawWithFrame paints the frame images for the
 * cell's kind and look and puts the cached icon on top. Frame images load by name from Qt
 * resources into a cache shared by all cells, which is freed when the last cell goes. Settings
 * round-trip through a versioned QDataStream record, and copy uses the same path.
 */
#include "ModeSwitchCell.h"

#include "ModeSwitchCoding.h"
#include "ModeSwitchControl.h"
#include "ModeSwitchEnvironment.h"
#include "ModeSwitchGeometry.h"

#include <QBuffer>
#include <QDataStream>
#include <QPainter>

#include <map>

const QString ModeSwitchCellImageName_First = QStringLiteral("first");
const QString ModeSwitchCellImageName_Middle = QStringLiteral("middle");
const QString ModeSwitchCellImageName_Last = QStringLiteral("last");
const QString ModeSwitchCellImageName_Separator = QStringLiteral("separator");

namespace {

// The frame images, shared by every cell and dropped with the last cell.
struct ModeSwitchCellImageCache {
    // Keyed by the full image name; only images that loaded are stored.
    std::map<QString, QImage> images;
};
ModeSwitchCellImageCache* g_modeSwitchCellImageCache = nullptr;
// Number of live cells; when it falls to zero the cache is deleted.
int g_modeSwitchCellCount = 0;

void ModeSwitchCellCreated()
{
    ++g_modeSwitchCellCount;
}

// Sets the count back to 0 and frees the cache; imageWithName builds a new one on the next lookup.
void ModeSwitchCellDealloced()
{
    if (--g_modeSwitchCellCount > 0)
        return;
    g_modeSwitchCellCount = 0;
    delete g_modeSwitchCellImageCache;
    g_modeSwitchCellImageCache = nullptr;
}

// Replaces %1 in `format` with `part`: "ModeSwitchCell_%1_normal_off" with "first" gives
// "ModeSwitchCell_first_normal_off".
QString ModeSwitchCellImageName(const char* format, const QString& part)
{
    return QString::fromLatin1(format).arg(part);
}

} // namespace

ModeSwitchCell::ModeSwitchCell(const QImage& image)
{
    setImage(image);
    ModeSwitchCellCreated();
}

ModeSwitchCell::~ModeSwitchCell()
{
    ModeSwitchCellDealloced();
}

void ModeSwitchCell::setImage(const QImage& image)
{
    // Compares Qt cache keys, so passing the held image again (or a copy sharing its data) changes
    // nothing. Any other image, even one with equal pixels, marks the cell changed.
    const bool changed = image.cacheKey() != m_image.cacheKey();
    m_image = image;
    if (changed)
        cellChanged();
}

void ModeSwitchCell::setKeepsImageAspect(bool flag)
{
    if (flag == m_keepsImageAspect)
        return;
    m_keepsImageAspect = flag;
    cellChanged();
}

void ModeSwitchCell::setSizesImageToFit(bool flag)
{
    if (flag == m_sizesImageToFit)
        return;
    m_sizesImageToFit = flag;
    cellChanged();
}

// State through the control

int ModeSwitchCell::state() const
{
    // Answers 1 only when the control's selected cell is this one, and 0 when there is no control.
    return m_control && m_control->selectedCell() == this ? 1 : 0;
}

// Any state other than 1 deselects, but only if this cell is the selected one, so turning off an
// unselected cell leaves the control's selection alone.
void ModeSwitchCell::setState(int state)
{
    if (!m_control)
        return;
    if (state == 1)
        m_control->selectCell(this);
    else if (m_control->selectedCell() == this)
        m_control->selectCellAtIndex(-1);
}

bool ModeSwitchCell::highlighted() const
{
    return m_control && m_control->highlightedCell() == this;
}

// Works like setState: un-highlighting clears the control's highlight only when this cell holds
// it.
void ModeSwitchCell::highlight(bool flag)
{
    if (!m_control)
        return;
    if (flag)
        m_control->highlightCell(this);
    else if (m_control->highlightedCell() == this)
        m_control->highlightCellAtIndex(-1);
}

bool ModeSwitchCell::isEnabled() const
{
    return m_control && m_control->isEnabled();
}

// The enabled state belongs to the control, so this enables or disables every cell in it.
void ModeSwitchCell::setEnabled(bool flag)
{
    if (m_control)
        m_control->setEnabled(flag);
}

bool ModeSwitchCell::showsInactiveState() const
{
    return m_control && m_control->showsInactiveState();
}

void ModeSwitchCell::validate()
{
    // The sender carries the cell's action, target, tag, control and the cell itself. With no
    // environment the control is disabled.
    ModeSwitchEnvironment* environment = ModeSwitch_environment();
    const ModeSwitchSender sender{m_action, m_target, m_tag, m_control, this};
    setEnabled(environment && environment->validateAction(sender));
}

void ModeSwitchCell::updateCell()
{
    if (m_control)
        m_control->updateCell(this);
}

void ModeSwitchCell::cellChanged()
{
    // The control is told first. Marking the cell changed is what makes the next
    // calcDrawInfoForFrame rebuild the icon.
    if (m_control)
        m_control->cellChanged(this);
    setCellChanged(true);
}

// Private state

void ModeSwitchCell::setCellChanged(bool flag)
{
    // Both true and false drop the cached icon. Because isCellChanged also treats an empty cache
    // as changed, the icon counts as changed until calcDrawInfoForFrame fills it again.
    m_changed = flag;
    m_cachedImage = QImage();
}

int ModeSwitchCell::cellWeight() const
{
    if (highlighted())
        return 3;
    return state() == 1 ? 2 : 1;
}

QRectF ModeSwitchCell::hitRectForBounds(const QRectF& bounds) const
{
    // The hit rectangle depends only on the kind and sits at the bounds' origin. A First cell at
    // (100, 0) is hit for x in [103, 126) and y in [4, 23).
    return minHitRectForCellKind(m_kind).translated(bounds.topLeft());
}

bool ModeSwitchCell::isHit(const QPointF& point) const
{
    if (!m_control)
        return false;
    // Bottom and right edges excluded, as the platform's point test does.
    const QRectF hit = hitRectForBounds(m_control->boundsForCell(this));
    return point.x() >= hit.left() && point.x() < hit.right() && point.y() >= hit.top() && point.y() < hit.bottom();
}

// Geometry (QRectF's "top" is the smaller y, here the bottom edge)

QRectF ModeSwitchCell::drawingRectForBounds(const QRectF& bounds) const
{
    // The kind's fixed 16×16 box is offset into the bounds: a Middle cell at (27, 0) draws in (29,
    // 5, 16, 16).
    return minCellDrawingRectForCellKind(m_kind).translated(bounds.topLeft());
}

QSizeF ModeSwitchCell::minCellSizeForCellKind(int kind)
{
    switch (kind) {
    case First:
    case Last:
        return QSizeF(27, 26);
    case Middle:
        return QSizeF(21, 26);
    // Any other kind gets an empty size. Likewise it gets an empty hit rectangle and a drawing
    // rectangle at the origin.
    default:
        return QSizeF(0, 0);
    }
}

QRectF ModeSwitchCell::minHitRectForCellKind(int kind)
{
    switch (kind) {
    case First:
        return QRectF(3, 4, 23, 19);
    case Middle:
        // One point wider than the cell: it covers the gap to its right.
        return QRectF(0, 4, 22, 19);
    case Last:
        return QRectF(0, 4, 20, 19);
    default:
        return QRectF(0, 0, 0, 0);
    }
}

QRectF ModeSwitchCell::minCellDrawingRectForCellKind(int kind)
{
    const QSizeF size = minDrawingSizeForCellKind(kind);
    switch (kind) {
    case First:
        return QRectF(QPointF(8, 5), size);
    case Middle:
    case Last:
        return QRectF(QPointF(2, 5), size);
    default:
        return QRectF(QPointF(0, 0), size);
    }
}

QSizeF ModeSwitchCell::minDrawingSizeForCellKind(int)
{
    // Every kind uses the same 16×16 icon size.
    return QSizeF(16, 16);
}

// Frame images

QString ModeSwitchCell::frameImageName(const QString& part) const
{
    // The checks run in priority order: disabled beats pressed, pressed beats inactive, and
    // inactive beats normal. Each name also depends on whether the cell is on.
    const int cellState = state();
    if (!isEnabled())
        return disabledImageName(part, cellState);
    if (highlighted())
        return pressedImageName(part, cellState);
    // inactive() is reached only when showsInactiveState is true, and that needs a control, so
    // m_control is not null here.
    if (showsInactiveState() && m_control->inactive())
        return inactiveImageName(part, cellState);
    return normalImageName(part, cellState);
}

QImage ModeSwitchCell::frameImage(const QString& part) const
{
    return imageWithName(frameImageName(part));
}

QString ModeSwitchCell::normalImageName(const QString& part, int state)
{
    // Every off cell uses one name; an on cell picks one of two names from the environment's
    // colour variant.
    if (state != 1)
        return ModeSwitchCellImageName("ModeSwitchCell_%1_normal_off", part);
    return ModeSwitchCellImageName(appleAquaColorVariant() == 6 ? "ModeSwitchCell_%1_normal_graphite"
                                                                 : "ModeSwitchCell_%1_normal_blue",
                                   part);
}

QString ModeSwitchCell::pressedImageName(const QString& part, int state)
{
    if (state != 1)
        return ModeSwitchCellImageName("ModeSwitchCell_%1_pressed_off", part);
    return ModeSwitchCellImageName(appleAquaColorVariant() == 6 ? "ModeSwitchCell_%1_pressed_graphite"
                                                                 : "ModeSwitchCell_%1_pressed_blue",
                                   part);
}

QString ModeSwitchCell::disabledImageName(const QString& part, int state)
{
    return ModeSwitchCellImageName(state == 1 ? "ModeSwitchCell_%1_disabled_on" : "ModeSwitchCell_%1_disabled_off",
                                   part);
}

QString ModeSwitchCell::inactiveImageName(const QString& part, int state)
{
    // An inactive cell that is off reuses the normal off image.
    return ModeSwitchCellImageName(state == 1 ? "ModeSwitchCell_%1_inactive" : "ModeSwitchCell_%1_normal_off", part);
}

QImage ModeSwitchCell::imageWithName(const QString& name)
{
    // The cache is created on the first lookup, even when no cell exists yet.
    if (!g_modeSwitchCellImageCache)
        g_modeSwitchCellImageCache = new ModeSwitchCellImageCache;
    auto& images = g_modeSwitchCellImageCache->images;
    const auto found = images.find(name);
    if (found != images.end())
        return found->second;
    // Loads :/ModeSwitchCell/<name>.png from Qt resources. A missing image is not cached, so each
    // later request tries again and returns a null image.
    QImage image(QStringLiteral(":/ModeSwitchCell/%1.png").arg(name));
    if (!image.isNull())
        images.emplace(name, image);
    return image;
}

int ModeSwitchCell::appleAquaColorVariant()
{
    ModeSwitchEnvironment* environment = ModeSwitch_environment();
    // Returns 0 when there is no environment.
    return environment ? environment->colorVariant() : 0;
}

int ModeSwitchCell::cachedImageCount()
{
    return g_modeSwitchCellImageCache ? static_cast<int>(g_modeSwitchCellImageCache->images.size()) : 0;
}

// Drawing

void ModeSwitchCell::drawWithFrame(QPainter& painter, const QRectF& frame, ModeSwitchControl* view)
{
    // The drawing rectangle comes from the unchanged frame. The control is recorded before
    // painting, so the state queries in both passes answer for this view.
    const QRectF drawing = drawingRectForBounds(frame);
    setControlView(view);
    drawExteriorWithFrame(painter, frame, view);
    drawInteriorWithFrame(painter, drawing, view);
}

void ModeSwitchCell::drawExteriorWithFrame(QPainter& painter, const QRectF& frame, ModeSwitchControl* view)
{
    // Draws at full opacity in source-over mode, whatever state the painter was left in.
    painter.setOpacity(1.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Null images are skipped, so a missing frame part leaves a gap. Each image is drawn whole,
    // scaled into its rectangle after mapping to widget coordinates.
    const auto draw = [&](const QImage& image, const QRectF& rect) {
        if (!image.isNull())
            painter.drawImage(view->rectToWidget(rect), image, QRectF(QPointF(0, 0), image.size()));
    };
    const QImage middle = frameImage(ModeSwitchCellImageName_Middle);
    // A Middle cell stretches one image over the frame. A First cell puts its end cap on the left
    // at natural size and stretches the middle over the rest; a Last cell mirrors this. With a
    // 27-wide First frame and an 8-wide cap, the middle covers x + 8 with width 19.
    if (m_kind == Middle) {
        draw(middle, frame);
        return;
    }
    const QImage end = frameImage(m_kind == First ? ModeSwitchCellImageName_First : ModeSwitchCellImageName_Last);
    const QSizeF e = end.size();
    if (m_kind == First) {
        draw(end, QRectF(frame.x(), frame.y(), e.width(), e.height()));
        draw(middle, QRectF(frame.x() + e.width(), frame.y(), frame.width() - e.width(), e.height()));
    } else {
        draw(end, QRectF(frame.x() + frame.width() - e.width(), frame.y(), e.width(), e.height()));
        draw(middle, QRectF(frame.x(), frame.y(), frame.width() - e.width(), e.height()));
    }
}

void ModeSwitchCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, ModeSwitchControl* view)
{
    // There is nothing to draw until calcDrawInfoForFrame has made the icon.
    if (m_cachedImage.isNull())
        return;
    // Fades subtract: 0.3 for disabled and 0.4 for inactive, so both together leave 0.3.
    double opacity = 1.0;
    if (!isEnabled())
        opacity -= 0.3;
    if (showsInactiveState() && view->inactive())
        opacity -= 0.4;
    painter.setOpacity(opacity);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(view->rectToWidget(frame), m_cachedImage, QRectF(QPointF(0, 0), m_cachedImage.size()));
    // Restores full opacity for whatever the painter draws next.
    painter.setOpacity(1.0);
}

void ModeSwitchCell::calcDrawInfoForFrame(const QRectF& frame)
{
    // With no image the cache stays empty, so isCellChanged keeps answering true and each call
    // ends at the null check below.
    if (!isCellChanged())
        return;
    setCellChanged(false);
    if (m_image.isNull())
        return;
    const QRectF drawing = drawingRectForBounds(frame);
    const QSizeF imageSize = m_image.size();
    QRectF source(QPointF(0, 0), imageSize);
    QRectF placed;
    // Without sizing to fit, ModeSwitch_placeSizeInRect places the image at natural size in the
    // drawing rectangle and, with the sizes swapped, crops the source to the drawing size. With
    // sizing to fit, the image is fitted when the aspect is kept and stretched over the whole
    // rectangle otherwise.
    if (!m_sizesImageToFit) {
        placed = ModeSwitch_placeSizeInRect(imageSize, drawing);
        source = ModeSwitch_placeSizeInRect(drawing.size(), source);
    } else if (m_keepsImageAspect) {
        placed = ModeSwitch_fitSizeInRect(imageSize, drawing);
    } else {
        placed = drawing;
    }
    // Moves the placed rectangle into icon-local coordinates, with the drawing rectangle's corner
    // as the origin.
    placed.translate(-drawing.x(), -drawing.y());

    // Both rectangles count y from the bottom; the images' rows from the top.
    const QSize size = drawing.size().toSize();
    QImage icon(size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    // Source mode copies pixels and alpha unchanged over the transparent fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Flips y: a placed rectangle at y 2 with height 10 in a 16-high icon lands at row 16 - 12 =
    // 4. The source rectangle is flipped the same way against the image height.
    const QRectF target(placed.x(), size.height() - (placed.y() + placed.height()), placed.width(), placed.height());
    const QRectF from(source.x(), imageSize.height() - (source.y() + source.height()), source.width(), source.height());
    painter.drawImage(target, m_image, from);
    painter.end();
    m_cachedImage = icon;
}

// Tracking

bool ModeSwitchCell::startTrackingAt(const QPointF&, ModeSwitchControl*)
{
    // Only highlights the cell; the point and view are not used.
    highlight(true);
    return false;
}

void ModeSwitchCell::stopTrackingAt(const QPointF&, ModeSwitchControl* view, bool mouseIsUp)
{
    // When the mouse is up, the cell is selected and its action sent before the highlight is
    // dropped; otherwise the highlight is only dropped.
    if (mouseIsUp) {
        setState(1);
        if (view)
            view->sendAction(m_action, m_target, this);
    }
    highlight(false);
}

// Coding

void ModeSwitchCell::encodeWithCoder(QDataStream& stream) const
{
    // Fields go into a separate buffer using the outer stream's version, then are wrapped with the
    // class name and currentVersion. The write order here must match the read order in decode.
    QByteArray fields;
    {
        QDataStream out(&fields, QIODevice::WriteOnly);
        out.setVersion(stream.version());
        // A presence flag comes first, so a null image writes no image data.
        out << !m_image.isNull();
        if (!m_image.isNull())
            out << m_image;
        out << m_representedObject << static_cast<qint32>(m_tag) << static_cast<qint8>(m_sizesImageToFit)
            << static_cast<qint8>(m_keepsImageAspect);
        ModeSwitchCoding_writeAction(out, m_action);
        ModeSwitchCoding_writeConditionalTarget(out, m_target);
    }
    ModeSwitchCoding_writeObject(stream, "ModeSwitchCell", currentVersion(), fields);
}

std::unique_ptr<ModeSwitchCell> ModeSwitchCell::decode(QDataStream& stream)
{
    const auto object = ModeSwitchCoding_readObject(stream, "ModeSwitchCell");
    if (!object)
        return nullptr;
    auto cell = std::make_unique<ModeSwitchCell>();
    if (object->version != currentVersion())
        return cell;
    QDataStream in(object->fields);
    in.setVersion(stream.version());
    bool hasImage = false;
    QImage image;
    QVariant represented;
    // These defaults match the members' initial values, and a successful read overwrites all of
    // them.
    qint32 tag = -1;
    qint8 sizesToFit = 1;
    qint8 keepsAspect = 1;
    in >> hasImage;
    if (hasImage)
        in >> image;
    in >> represented >> tag >> sizesToFit >> keepsAspect;
    const std::string action = ModeSwitchCoding_readAction(in);
    void* target = ModeSwitchCoding_readConditionalTarget(in);
    // Any read failure discards the cell instead of applying only some of its settings.
    if (in.status() != QDataStream::Ok)
        return nullptr;
    // Settings go through the setters, so the image and flag setters mark the cell changed when
    // the value differs.
    cell->setImage(image);
    cell->setRepresentedObject(represented);
    cell->setTag(tag);
    cell->setSizesImageToFit(sizesToFit != 0);
    cell->setKeepsImageAspect(keepsAspect != 0);
    cell->setAction(action);
    cell->setTarget(target);
    return cell;
}

std::unique_ptr<ModeSwitchCell> ModeSwitchCell::copy() const
{
    // Both streams use the default version, so the version written matches the one read. The
    // result is null if decode fails.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        encodeWithCoder(out);
    }
    QDataStream in(bytes);
    return decode(in);
}
