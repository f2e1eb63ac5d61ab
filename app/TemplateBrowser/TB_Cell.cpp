/*
 * Turns template-manager nodes into drawable cells: set-up copies a node's name, icon, thumbnail
 * or properties text into the cell, and drawing later uses only that copy. Pictures come from the
 * window-system image bridge or, for catalogs, from the desktop's folder icons, and are fitted
 * into a box without enlarging. Long names are shortened in the middle by whole grapheme clusters.
 * A rename made in the column's editor ends here: the node is renamed with its extension kept, or
 * the cell falls back to the node's current name.
 */
#include "TemplateBrowser/TB_Cell.h"

#include "Window/TB_WindowOperations.h"

#include "Bridges/TB_Bridges.h"
#include "QtImage.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QWidget>

#include <vector>

namespace {

QString ToQString(const UT_String& text) { return QString::fromUtf8(text.c_str()); }

UT_String ToUTString(const QString& text) { return UT_String(text.toUtf8().toStdString()); }

// The text cut into characters as a reader sees them (grapheme clusters),
// so that no cut ever falls inside one.
std::vector<QString> Characters(const QString& text)
{
    // The finder starts at position 0, so the first boundary it returns ends the first cluster;
    // the `end > start` test keeps empty pieces out.
    std::vector<QString> characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            characters.push_back(text.mid(start, end - start));
        start = end;
    }
    return characters;
}

QString Joined(const std::vector<QString>& characters)
{
    QString text;
    for (const QString& character : characters)
        text += character;
    return text;
}

// The catalog's icon: the desktop's icon of its folder, or of a folder when
// the folder is gone (a new catalog before the save), at `side` points.
QImage CatalogIcon(TB_Node* node, int side)
{
    // An empty disk path or a folder not yet on disk both fall back to the generic folder icon.
    const QString path = ToQString(TB_Node_diskPath(node));
    QFileIconProvider provider;
    const QIcon icon = !path.isEmpty() && QFileInfo::exists(path) ? provider.icon(QFileInfo(path))
                                                                   : provider.icon(QFileIconProvider::Folder);
    // The pixmap can come back smaller than asked, or at another shape, so it is scaled to fit
    // `side` x `side` with its proportions kept.
    QImage bitmap = icon.pixmap(side, side).toImage();
    if (bitmap.isNull())
        return bitmap;
    return bitmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage TB_CellImageOf(NSImageRef image)
{
    // The preferred bitmap may have more pixels than the image's size in points; it is scaled to
    // that size, ignoring aspect, so a 32 x 32 bitmap of a 16 x 16 image comes back as 16 x 16.
    QtImage* qtImage = QtImage_from(image);
    if (!qtImage)
        return {};
    const QImage bitmap = qtImage->PreferredBitmap();
    const QSize size = qtImage->GetSize().toSize();
    if (bitmap.isNull() || size.isEmpty())
        return {};
    if (bitmap.size() == size)
        return bitmap;
    return bitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

NSImageRef TB_CellNewImage(const QImage& bitmap)
{
    // The new image is sized in points equal to the bitmap's pixels and holds that one bitmap; the
    // caller gets its single reference.
    if (bitmap.isNull())
        return nullptr;
    auto* image = new QtImage(QSizeF(bitmap.size()));
    image->AddRepresentation(bitmap);
    return image;
}

TB_Cell::TB_Cell(TB_Node* node) : m_node(node) {}

TB_Cell::~TB_Cell() = default;

std::unique_ptr<TB_Cell> TB_Cell::cellWithNode(TB_Node* node) { return std::make_unique<TB_Cell>(node); }

void TB_Cell::setAttributesFromNode(TB_Node* node, int32_t type)
{
    if (!node) {
        m_string = QStringLiteral("???");
        m_image = QImage();
        m_enabled = false;
        m_leaf = true;
        return;
    }
    m_node = node;
    m_type = type;
    switch (type) {
    case kEntry:
        m_string = ToQString(TB_Node_fileName(node));
        m_image = smallIcon();
        m_enabled = true;
        m_leaf = false;
        break;
    case kThumbnail:
        m_string.clear();
        m_image = thumbnailOfSize(QSizeF(kThumbnailWidth, kThumbnailHeight));
        m_enabled = false;
        m_leaf = true;
        break;
    case kProperties:
        m_string = stringProperties();
        m_image = QImage();
        m_enabled = false;
        m_leaf = true;
        break;
    // An unknown type stores the node and type and leaves the text, picture and flags as they
    // were.
    default:
        break;
    }
}

QString TB_Cell::stringProperties() const
{
    if (!m_node)
        return {};
    // A missing column text becomes an empty string, so the format always gets its full set of
    // arguments.
    const auto column = [this](int index) { return TB_Node_columnText(m_node, index).value_or(UT_String()); };
    const UT_String type = column(1);
    const UT_String size = column(6);
    const UT_String date = TB_Bridges_formatDate(UT_String::Localized("DATE_FORMAT"), TB_Node_modificationDate(m_node));
    UT_String text;
    if (TB_Node_isTemplate(m_node)) {
        const UT_String version = column(2);
        const UT_String artist = column(3);
        const UT_String copyright = column(4);
        text.FormatLocalized("PROPERTY_FORMAT_EX", &type, &size, &date, &version, &artist, &copyright);
    } else {
        text.FormatLocalized("PROPERTY_FORMAT", &type, &size, &date);
    }
    return ToQString(text);
}

QFont TB_Cell::stringAttributes(int32_t type)
{
    // Made once and shared by every cell. The browser's sizes are in logical
    // pixels (rows of 18, information rows of 138), so the cells' text is 12
    // of those too: 12 typographic points are 16 pixels at the desktop's 96
    // dots per inch and cut the properties text off at the row's foot.
    static const QFont small = [] {
        // Static locals: the first call reads the application font once, and later changes to that
        // font never reach the cells.
        QFont font = QApplication::font();
        font.setPixelSize(12);
        return font;
    }();
    static const QFont standard = QApplication::font();
    return type >= kEntry && type <= kProperties ? small : standard;
}

QSizeF TB_Cell::fittedSize(QSizeF size, QSizeF box)
{
    qreal w = size.width();
    qreal h = size.height();
    // Height is fitted first, then width. Example: 256 x 192 into 128 x 144 becomes 192 x 144,
    // then 128 x 96. A size already inside the box is returned unchanged.
    if (h > box.height()) {
        w = w * box.height() / h;
        h = box.height();
    }
    if (w > box.width()) {
        h = h * box.width() / w;
        w = box.width();
    }
    return {w, h};
}

QImage TB_Cell::thumbnailOfSize(QSizeF box, TB_Node* node, bool small)
{
    if (!node)
        return {};
    QImage picture;
    QSizeF size;
    if (TB_Node_isCatalog(node)) {
        // The engine composes no small picture for a catalog: both sizes
        // are the desktop's folder icon.
        const qreal side = small ? kSmallIconSide : kCatalogIconSide;
        // The catalog picture's size is taken as the square side asked for, not as the bitmap's
        // actual size.
        picture = CatalogIcon(node, int(side));
        size = QSizeF(side, side);
    } else {
        // The small icon is the node's own; the large picture is new.
        NSImageRef icon = TB_Node_icon(node, small);
        picture = TB_CellImageOf(icon);
        // Only the large picture is released after it is copied into the QImage; the small icon
        // stays the node's own.
        if (!small)
            BM_NSObjectRelease(icon);
        size = QSizeF(picture.size());
    }
    if (picture.isNull())
        return picture;
    const QSize fitted = fittedSize(size, box).toSize();
    // A box so small that the fitted size rounds to zero yields no picture.
    if (fitted.isEmpty())
        return {};
    if (picture.size() == fitted)
        return picture;
    return picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage TB_Cell::smallIcon() const
{
    return thumbnailOfSize(QSizeF(kSmallIconSide, kSmallIconSide), m_node, true);
}

QImage TB_Cell::thumbnailOfSize(QSizeF box) const { return thumbnailOfSize(box, m_node, false); }

QString TB_Cell::filenameFittedInWidth(const QString& text, qreal width, const TextWidth& measure)
{
    if (measure(text) <= width)
        return text;
    // Each round cuts three characters at p and puts one ellipsis there, then moves p one left, so
    // the next cut swallows the previous ellipsis. Example, ten characters "abcdefghij": p=5 gives
    // "abcde…ij", p=4 gives "abcd…j", and then p=3 with six characters left ends the loop. The
    // first and last characters are never reached.
    std::vector<QString> m = Characters(text);
    size_t p = m.size() / 2;
    while (p != 0 && p + 3 < m.size()) {
        // The text is measured before each cut; the loop ends as soon as it fits or too few
        // characters remain after p.
        if (measure(Joined(m)) <= width)
            break;
        m.erase(m.begin() + qsizetype(p), m.begin() + qsizetype(p) + 3);
        m.insert(m.begin() + qsizetype(p), QString(QChar(0x2026)));
        --p;
    }
    return Joined(m);
}

QString TB_Cell::filenameFittedInWidth(const QString& text, qreal width, const QFont& font)
{
    const QFontMetricsF metrics(font);
    return filenameFittedInWidth(text, width, [&metrics](const QString& t) { return metrics.horizontalAdvance(t); });
}

void TB_Cell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* view) const
{
    const QPalette palette = view ? view->palette() : QApplication::palette();
    painter.save();
    painter.setFont(stringAttributes());
    switch (m_type) {
    case kEntry: {
        // The name is fitted to the frame width less 28 (2 + 12 on each side), which is narrower
        // than the text rectangle it is drawn in.
        const QRectF r1 = frame.adjusted(kTextInset, 0, -kTextInset, 0);
        // Shown while drawing; the full name stays the cell's value.
        const QString fitted = filenameFittedInWidth(m_string, frame.width() - 2 * (kTextInset + kFitInset),
                                                     stringAttributes());
        qreal x = r1.left();
        if (!m_image.isNull()) {
            const QSizeF icon = m_image.size();
            painter.drawImage(QRectF(QPointF(x, r1.top() + (r1.height() - icon.height()) / 2), icon), m_image);
            // The text starts after a fixed 16-point slot whatever the icon's real width, so names
            // line up across rows.
            x += kSmallIconSide + kTextInset;
        }
        const QPalette::ColorGroup group = m_enabled ? QPalette::Active : QPalette::Disabled;
        painter.setPen(palette.color(group, m_highlighted ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(QRectF(x, r1.top(), r1.right() - x, r1.height()), Qt::AlignLeft | Qt::AlignVCenter, fitted);
        break;
    }
    case kThumbnail: {
        // The scroll bar's width is taken out of the centring. Example: frame 200, image 128, bar
        // 15 gives an inset of (200 − 128 + 10 − 15) / 2 = 33.5 on each side.
        const int scroller = (view ? view->style() : QApplication::style())->pixelMetric(QStyle::PM_ScrollBarExtent);
        const qreal inset = (frame.width() - m_image.width() + 10 - scroller) / 2;
        const QRectF r = frame.translated(0, kThumbnailDrop).adjusted(inset, 0, -inset, 0);
        if (!m_image.isNull())
            painter.drawImage(QRectF(r.topLeft(), QSizeF(m_image.size())), m_image);
        break;
    }
    case kProperties: {
        // Drawn as if enabled, so that the text is not dimmed.
        const QRectF r = frame.translated(0, kPropertiesDrop)
                             .adjusted(kPropertiesInset, 0, -kPropertiesInset, 0);
        painter.setPen(palette.color(QPalette::Active, QPalette::Text));
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_string);
        break;
    }
    default: {
        painter.setPen(palette.color(m_enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        qreal x = frame.left();
        if (!m_image.isNull()) {
            painter.drawImage(QPointF(x, frame.top() + (frame.height() - m_image.height()) / 2), m_image);
            x += m_image.width() + kTextInset;
        }
        painter.drawText(QRectF(x, frame.top(), frame.right() - x, frame.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         m_string);
        break;
    }
    }
    // The saved painter state is restored so that the font and pen set here do not leak to the
    // column's drawing.
    painter.restore();
}

// Every plain cell is one fixed row high and as wide as the bounds; the info cell overrides only
// the height.
QSizeF TB_Cell::cellSizeForBounds(const QRectF& bounds) const { return {bounds.width(), kRowHeight}; }

QSizeF TB_InfoCell::cellSizeForBounds(const QRectF& bounds) const
{
    return {bounds.width(), TB_InfoCell::kRowHeight};
}

QRectF TB_Cell::editingFrame(const QRectF& frame) const { return frame.adjusted(kTextInset, 0, -kTextInset, 0); }

bool TB_Cell::endEditing(const QString& text)
{
    // The editable flag is cleared before any check, so even a cell without a node leaves edit
    // mode.
    m_editable = false;
    if (!m_node)
        return false;
    // The extension is kept whatever was typed; an empty result or a refused rename restores the
    // node's current file name as the cell's text.
    const UT_String name = TB_Node_nameKeepingExtension(m_node, ToUTString(text));
    if (!name.IsEmpty() && TB_Node_rename(m_node, name, false)) {
        m_string = ToQString(name);
        return true;
    }
    m_string = ToQString(TB_Node_fileName(m_node));
    return false;
}
