#pragma once

#include "QtImage.h"

// An image that carries a rotation angle (degrees) and is composited
// rotated about the centre of the view it is drawn into.
class GridImage final : public QtImage {
public:
    // An image of that size, angle 0.
    explicit GridImage(QSizeF size) : QtImage(size) {}

    float angle() const { return _angle; }
    void setAngle(float degrees) { _angle = degrees; }
    // Rotates the current graphics context about the focus view's centre;
    // a later call replaces the rotation of the earlier one.
    void rotateByDegrees(float degrees, float tx, float ty);

private:
    float _angle = 0;
};

// The grid image behind a reference, or null for any other image.
inline GridImage* GridImage_from(NSImageRef image) { return dynamic_cast<GridImage*>(image); }
