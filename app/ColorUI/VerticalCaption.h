#pragma once

#include <QLabel>

// A caption read from bottom to top beside a plot, as a value axis's title
// is: the label's text turned by 90 degrees, its size hints turned with it.
class VerticalCaption : public QLabel {
    Q_OBJECT
public:
    explicit VerticalCaption(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
