#pragma once

#include <QWidget>

// Stands where a curve view will go while a dialog's layout is drawn up: a
// framed box that says what belongs there.
class SplineView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
