/*
 * Converts the video engine's frame into a Qt image the moment it is handed over, and paints that
 * copy stretched over the widget on white. 16-bit frames are read as four nibbles per pixel and
 * any other depth as four bytes. One observer, shared by every renderer, is told after each
 * finished paint.
 */
#include "Multimedia/BitmapRenderer.h"

#include "Playback/MMX_FrameImage.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstdint>

namespace {

std::function<void(const BitmapRenderer&)>& BitmapRendererDrawObserver()
{
    // A function-local static: one observer for all renderers, made on first use.
    static std::function<void(const BitmapRenderer&)> observer;
    return observer;
}

// Bytes A, R, G, B.
void BitmapRendererCopyArgb32(const MMX_FrameImage& frame, QImage& image)
{
    const int width = frame.GetWidth();
    for (int y = 0; y < frame.GetHeight(); ++y) {
        // Rows are stepped by the frame's row bytes, which can exceed the width times the pixel
        // size.
        const uint8_t* in = frame.GetPixels() + size_t(y) * frame.GetRowBytes();
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = qRgba(in[1], in[2], in[3], in[0]);
    }
}

// One word per pixel, high byte first: R 15-12, G 11-8, B 7-4, A 3-0.
void BitmapRendererCopyRgba16(const MMX_FrameImage& frame, QImage& image)
{
    const int width = frame.GetWidth();
    for (int y = 0; y < frame.GetHeight(); ++y) {
        const uint8_t* in = frame.GetPixels() + size_t(y) * frame.GetRowBytes();
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 2) {
            const unsigned word = (unsigned(in[0]) << 8) | in[1];
            // Each nibble times 17 spans 0 to 255: 0xF gives 255, 0x8 gives 136.
            out[x] = qRgba(int((word >> 12) & 0xF) * 17, int((word >> 8) & 0xF) * 17, int((word >> 4) & 0xF) * 17,
                           int(word & 0xF) * 17);
        }
    }
}

} // namespace

BitmapRenderer::BitmapRenderer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("renderer"));
    // Every pixel is drawn: white or the frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BitmapRenderer::setDrawObserver(std::function<void(const BitmapRenderer&)> observer)
{
    BitmapRendererDrawObserver() = std::move(observer);
}

QImage BitmapRenderer::imageFromFrame(const MMX_FrameImage& frame)
{
    if (frame.GetWidth() <= 0 || frame.GetHeight() <= 0)
        return QImage();
    QImage image(frame.GetWidth(), frame.GetHeight(), QImage::Format_ARGB32);
    // A null image here, when the allocation fails, is returned as it is.
    if (image.isNull())
        return image;
    if (frame.GetDepth() == 16)
        BitmapRendererCopyRgba16(frame, image);
    else
        BitmapRendererCopyArgb32(frame, image);
    return image;
}

void BitmapRenderer::setFrameImage(const MMX_FrameImage* image)
{
    m_image = image ? imageFromFrame(*image) : QImage();
    update();
}

void BitmapRenderer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The fill is needed: with the opaque attribute nothing under the widget is drawn first.
    painter.fillRect(rect(), Qt::white);
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Stretched to the whole widget; the aspect ratio is not kept.
        painter.drawImage(QRectF(rect()), m_image);
    }
    painter.end();
    // Called after the painter has ended, so the observer sees a finished draw.
    if (const auto& observer = BitmapRendererDrawObserver())
        observer(*this);
}
