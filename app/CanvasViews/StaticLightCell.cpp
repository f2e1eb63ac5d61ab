/*
 * Builds and paints one cell of the static light table from CStaticLightMatrix. A checkbox and a
 * checkable tool button sit over the top strip, with the element's thumbnail and name painted
 * below them. A click on either button first makes this cell the matrix selection through
 * selectSelf, then runs the matching matrix command. setOnOff and setOverlay push the model's
 * state back into the buttons without emitting signals. setHasElement hides the buttons and stops
 * the bezel painting for cells past the last entry.
 */
#include "CanvasViews/StaticLightCell.h"

#include "CanvasViews/CStaticLightMatrix.h"
#include "Shell/ShellNamedImage.h"

#include "Controls/DS_SLTViewImplEntryPoints.h"
#include "QtImage.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// The toggle's two faces, the bundle's images: the pinned drawing below
// the edited one, and above it while the toggle is on.
QIcon StaticLightCellOverlayIcon()
{
    // If an image is missing, that button state has no pixmap; the Off face shows while the toggle
    // is unchecked and the On face while it is checked.
    QIcon icon;
    if (const std::optional<QImage> under = ShellNamedImage("slt_underlay"))
        icon.addPixmap(QPixmap::fromImage(*under), QIcon::Normal, QIcon::Off);
    if (const std::optional<QImage> over = ShellNamedImage("slt_overlay"))
        icon.addPixmap(QPixmap::fromImage(*over), QIcon::Normal, QIcon::On);
    return icon;
}

void StaticLightCellBezel(QPainter& painter, const QRect& box)
{
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one on the right and bottom, so the one-pixel outline stays
    // inside the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

} // namespace

StaticLightCell::StaticLightCell(CStaticLightMatrix* matrix)
    : m_matrix(matrix), m_onOff(new QCheckBox(this)), m_overlay(new QToolButton(this))
{
    m_overlay->setCheckable(true);
    m_overlay->setAutoRaise(true);
    m_overlay->setIcon(StaticLightCellOverlayIcon());
    m_overlay->setIconSize(QSize(16, 16));
    // F is the frame inset by 2; the hit areas are the switch box inset by 4
    // and the toggle box inset by 1.
    const QRect switchBox(2, 2, kSwitchWidth, kStripHeight);
    const QRect overlayBox(2 + kSwitchWidth, 2, CStaticLightMatrix::kCellWidth - 4 - kSwitchWidth, kStripHeight);
    // With kSwitchWidth 35 and kStripHeight 20, the switch box is (2,2,35,20) and the checkbox
    // lands at (6,6,27,12).
    m_onOff->setGeometry(switchBox.adjusted(4, 4, -4, -4));
    m_overlay->setGeometry(overlayBox.adjusted(1, 1, -1, -1));
    QObject::connect(m_onOff, &QAbstractButton::clicked, m_onOff, [this] { checkOnOff(); });
    QObject::connect(m_overlay, &QAbstractButton::clicked, m_overlay, [this] { checkOverlay(); });
    // A new cell starts empty, with both buttons hidden, until the matrix marks it as holding an
    // element.
    setHasElement(false);
}

void StaticLightCell::setOnOff(bool on)
{
    // Blocking signals keeps a state set from the model from reaching the button's listeners as if
    // the user had changed it.
    const QSignalBlocker blocker(m_onOff);
    m_onOff->setChecked(on);
}

void StaticLightCell::setOverlay(bool overlay)
{
    const QSignalBlocker blocker(m_overlay);
    m_overlay->setChecked(overlay);
}

void StaticLightCell::setHasElement(bool flag)
{
    m_hasElement = flag;
    m_onOff->setVisible(flag);
    m_overlay->setVisible(flag);
    update();
}

QRect StaticLightCell::titleRectForBounds(const QRect& bounds) const
{
    // The title area is the bounds less the 20-pixel button strip along the top.
    return bounds.adjusted(0, kStripHeight, 0, 0);
}

bool StaticLightCell::selectSelf()
{
    int row = 0;
    int column = 0;
    // A cell the matrix does not find is not selected, and the caller then skips its command.
    if (!m_matrix->findCell(this, row, column))
        return false;
    // The sequence highlight on, select, highlight off mirrors a click on the cell; syncSelection
    // then passes the new selection on.
    m_matrix->highlightCell(true, row, column);
    m_matrix->selectCell(row, column);
    m_matrix->highlightCell(false, row, column);
    m_matrix->syncSelection();
    return true;
}

// The command re-lays the matrix out, which deletes this cell: nothing of it
// is touched afterwards.
void StaticLightCell::checkOnOff()
{
    if (selectSelf())
        m_matrix->onShowHideElement();
}

void StaticLightCell::checkOverlay()
{
    if (selectSelf())
        m_matrix->onOverlayUnderlay();
}

void StaticLightCell::paintEvent(QPaintEvent*)
{
    int row = 0;
    int column = 0;
    m_matrix->findCell(this, row, column);
    QPainter painter(this);
    const QRect frame = rect();
    // A selected or highlighted cell gets a one-pixel white frame, with the window colour filling
    // its inside.
    if (m_matrix->isSelected(row, column) || m_matrix->isHighlighted(row, column)) {
        painter.fillRect(frame, Qt::white);
        painter.fillRect(frame.adjusted(1, 1, -1, -1), palette().color(QPalette::Window));
    }
    const DS_StaticLightTableElement* element = m_matrix->getElementForCell(this);
    if (!m_hasElement || !element)
        return;
    // f is the frame inset by 2: the strip takes its top 20 pixels, the thumbnail the next 70, and
    // the name the rest.
    const QRect f = frame.adjusted(2, 2, -2, -2);
    const QRect switchBox(f.x(), f.y(), kSwitchWidth, kStripHeight);
    const QRect overlayBox(f.x() + kSwitchWidth, f.y(), f.width() - kSwitchWidth, kStripHeight);
    const QRect thumbnailBox(f.x(), f.y() + 20, f.width(), 70);
    const QRect nameBox(f.x(), f.y() + 90, f.width(), f.height() - 90);
    for (const QRect& box : {switchBox, overlayBox, thumbnailBox, nameBox})
        StaticLightCellBezel(painter, box);
    if (QtImage* image = QtImage_from(DS_StaticLightTableElement_getThumbnail(element))) {
        const QImage bitmap = image->PreferredBitmap();
        if (!bitmap.isNull()) {
            const QRect inner = thumbnailBox.adjusted(2, 2, -2, -2);
            const QSize size = image->GetSize().toSize();
            painter.save();
            painter.setClipRect(inner);
            // The image is drawn at its own size, pinned to the inner box's bottom-left corner and
            // clipped. With the frame at y 0, the inner box spans y 24 to 89, so a 40-pixel-high
            // image is drawn from y 50.
            const QRect target(inner.left(), inner.bottom() + 1 - size.height(), size.width(), size.height());
            painter.fillRect(target, Qt::white);
            painter.drawImage(target, bitmap);
            painter.restore();
        }
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    // The name rectangle is one text line high and spans the full inner width at the top of the
    // name box; the text is centred in it.
    const QRect nameRect(nameBox.x(), nameBox.y(), f.width(), painter.fontMetrics().height());
    painter.drawText(nameRect, Qt::AlignCenter, QString::fromUtf8(DS_StaticLightTableElement_getName(element)));
}
