#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractItemView;

// The header above the layer outline: a press in it clears the outline's
// selection.
class TL_HeaderView : public QWidget {
public:
    explicit TL_HeaderView(QWidget* parent = nullptr);

    void SetOutlineView(QAbstractItemView* outline) { m_outline = outline; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<QAbstractItemView> m_outline;
};
