#pragma once

#include <QImage>
#include <QWidget>

// The eye symbol over the outline's visibility column: the open eye while the
// pointer is outside the window, the other one inside; a single click posts
// "TL_EyesDoubleClicked".
class TL_EyesView : public QWidget {
public:
    explicit TL_EyesView(QWidget* parent = nullptr);

    void OnIdle(bool state);
    bool EyeState() const { return m_eyeState; }
    void StartIdler();
    void StopIdler() { m_runIdler = false; }
    bool RunsIdler() const { return m_runIdler; }
    // Where both images are drawn: centred by the up image's size.
    QPoint ImageOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage m_upEyes;
    QImage m_downEyes;
    bool m_eyeState = false;
    bool m_runIdler = false;
};
