#include "ColorUI/CUI_ColorCell.h"

#include "ColorUI/CUI_CairoPainting.h"
#include "ColorUI/CUI_ColorMatrix.h"

#include "Swatches/CUI_ColorMatrixImp.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>

CUI_ColorCell::CUI_ColorCell(CUI_ColorMatrix* matrix) : QWidget(matrix), m_matrix(matrix)
{
    // Presses, drags and double clicks are the matrix's.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CUI_ColorCell::paintEvent(QPaintEvent*)
{
    int row = 0;
    int column = 0;
    const int index = m_matrix->getIndexForCell(this);
    if (index < 0 || !m_matrix->findCell(this, row, column))
        return;
    const bool bezeled = m_matrix->isSelected(row, column) || m_matrix->isHighlighted(row, column);
    // While a swatch is dragged the matrix moves the cells to the places
    // the drop would give them: each still shows its own colour.
    const CM_BaseColorObj* color = m_matrix->colorAt(index);
    QPainter painter(this);
    const QRect frame = rect();
    QRect swatch = frame;
    if (m_matrix->isShowText())
        swatch.setWidth(CUI_ColorMatrix::kListSwatchWidth);
    // The matrix runs downwards: the swatch goes with its rows reversed,
    // so that the opaque half of a solid colour shows on top.
    painter.drawImage(swatch.topLeft(), CUI_PaintWithCairo(swatch.size(), [&](NSGraphicsContext* context) {
                          CUI_ColorMatrixImp_drawSwatch(m_matrix->impRef(), 0, swatch.height(), swatch.width(),
                                                        -swatch.height(), context, color);
                      }));
    if (m_matrix->isShowText()) {
        QRect text = frame;
        text.setLeft(swatch.right() + 1);
        if (bezeled)
            painter.fillRect(text, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(bezeled ? QPalette::HighlightedText : QPalette::Text));
        QFont font = QApplication::font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        painter.setFont(font);
        const char* name = CUI_ColorMatrixImp_colorName(color);
        painter.drawText(text.adjusted(CUI_ColorMatrix::kNameInset, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::fromUtf8(name ? name : ""));
    }
    painter.setPen(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f));
    painter.drawLine(swatch.right(), swatch.top(), swatch.right(), swatch.bottom());
    painter.drawLine(frame.left(), frame.bottom(), frame.right() - 1, frame.bottom());
    if (!m_matrix->isShowText() && bezeled) {
        const QRect shortened = swatch.adjusted(0, 0, -1, -1);
        painter.setPen(Qt::white);
        painter.drawRect(shortened.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawRect(shortened.adjusted(1, 1, -2, -2));
    }
}
