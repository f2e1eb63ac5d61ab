#pragma once

#include <QImage>
#include <QSizeF>
#include <vector>

#include "Images/NSImageRef.h"

// The Qt form of a window-system image: a size in points and a list of
// bitmap representations, the first one preferred.
class QtImage final : public NSImageObject {
public:
    struct Representation {
        QImage bitmap;
        bool planar = false;  // planar bitmaps offer no single pixel plane
    };

    explicit QtImage(QSizeF size) : m_size(size) {}

    QSizeF GetSize() const { return m_size; }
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
    QSizeF m_size;
    std::vector<Representation> m_representations;
};

// The QtImage behind an engine reference (null for none).
inline QtImage* QtImage_from(NSImageRef image) { return static_cast<QtImage*>(image); }
