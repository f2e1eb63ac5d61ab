#pragma once

#include <QWidget>

// The strip that holds the column headers: it shows an empty header
// background where no header is, so the part right of the last column looks
// like the header and not like the window.
class HeaderClipView : public QWidget {
public:
    explicit HeaderClipView(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
