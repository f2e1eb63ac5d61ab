#pragma once

#include <QImage>
#include <QSizeF>
#include <vector>

#include "GraphicsContexts/NSFocusStack.h"
#include "Images/NSImageRef.h"

// The Qt form of a window-system image: a size in points and a list of
// bitmap representations, the first one preferred. Drawing into it (its
// focus) lands in a premultiplied ARGB bitmap that becomes its only one.
class QtImage : public NSImageObject, public NSFocusTarget {
public:
    struct Representation {
        QImage bitmap;
        bool planar = false;  // planar bitmaps offer no single pixel plane
    };

    explicit QtImage(QSizeF size) : m_size(size) {}
    ~QtImage() override;

    QSizeF GetSize() const { return m_size; }
    // A new size; with scaling on, the bitmaps are redrawn to it.
    void SetSize(QSizeF size);
    bool ScalesWhenResized() const { return m_scalesWhenResized; }
    void SetScalesWhenResized(bool flag) { m_scalesWhenResized = flag; }
    // A copy of the pixels for the engine (RGBA, not premultiplied).
    QImage& ExportedBitmap() { return m_exported; }

    bool CanDraw() const override;
    NSRect FocusBounds() const override;
    cairo_surface_t* FocusSurface() override;
    std::vector<Representation>& Representations() { return m_representations; }
    void AddRepresentation(QImage bitmap, bool planar = false)
    {
        m_representations.push_back({std::move(bitmap), planar});
    }
    // The bitmap to draw: the first representation, or a null image.
    QImage PreferredBitmap() const
    {
        return m_representations.empty() ? QImage() : m_representations.front().bitmap;
    }

private:
    void DropFocusSurface();

    QSizeF m_size;
    bool m_scalesWhenResized = false;
    std::vector<Representation> m_representations;
    QImage m_exported;
    cairo_surface_t* m_focusSurface = nullptr;
    uchar* m_focusPixels = nullptr;
};

// The QtImage behind an engine reference (null for none).
inline QtImage* QtImage_from(NSImageRef image) { return static_cast<QtImage*>(image); }
