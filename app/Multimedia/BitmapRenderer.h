#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class MMX_FrameImage;

// The picture view of document playback: draws the frame from the frame
// cache scaled into its bounds, or white when there is none. The frame image
// belongs to the video engine, which refills the same image for every frame,
// so the view takes a copy of the pixels when it is given the frame.
class BitmapRenderer : public QWidget {
    Q_OBJECT
public:
    explicit BitmapRenderer(QWidget* parent = nullptr);

    // Null shows white.
    void setFrameImage(const MMX_FrameImage* image);
    const QImage& frameImage() const { return m_image; }

    // Sees every finished draw (measurements of when a frame reached the
    // screen); empty by default.
    static void setDrawObserver(std::function<void(const BitmapRenderer&)> observer);

    // The frame's pixels as an image of Qt's (a null image for a null or
    // empty frame).
    static QImage imageFromFrame(const MMX_FrameImage& frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
