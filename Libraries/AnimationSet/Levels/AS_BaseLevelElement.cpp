/*
 * Keeps a level element's placement: position, pivots, angle, scales, start frame, type and
 * proportions flag. From these it builds a transform matrix on demand. The same fixed-order record
 * serves archives and drag data, and the placement can be copied to another element.
 */
#include "Levels/AS_BaseLevelElement.h"

#include "Archive/DB_Archive.h"
#include "Geometry/SP_TransformRectBounds.h"
#include "Store/DD_DragDataStore.h"

#include <cmath>
#include <numbers>

// Both constructors make this element the owner of its drawing object.
AS_BaseLevelElement::AS_BaseLevelElement() { m_drawingObject.SetOwner(this); }

AS_BaseLevelElement::AS_BaseLevelElement(int32_t levelId, int32_t kind) : AS_ClonableBase(levelId, kind)
{
    m_drawingObject.SetOwner(this);
}

AS_BaseLevelElement::~AS_BaseLevelElement() = default;

const UT_Matrix4& AS_BaseLevelElement::GetTransform()
{
    const double sx = m_scalingPivot.GetX();
    const double sy = m_scalingPivot.GetY();
    const double rx = m_rotationPivot.GetX();
    const double ry = m_rotationPivot.GetY();
    // fmod keeps the sign, so -450 degrees becomes -90, which is -pi/2 radians.
    const double radians = std::fmod(m_angle, 360.0) * std::numbers::pi / 180.0;

    UT_Matrix4 result;
    result.SetIdentity();
    UT_Matrix4 step;
    UT_Matrix4 product;
    // Each step becomes the right-hand factor of the running product: result = result × step.
    const auto apply = [&]() {
        product.SetProduct(result, step);
        result = product;
    };
    // The steps move the scaling pivot to the origin and scale. They then shift from the scaling
    // pivot to the rotation pivot at the origin, rotate about Z, and finally translate by position
    // plus rotation pivot, with Z taken from the position.
    step.SetTranslation(-sx, -sy, 0.0);
    apply();
    step.SetScaling(m_scaleEW, m_scaleNS, 1.0);
    apply();
    step.SetTranslation(sx - rx, sy - ry, 0.0);
    apply();
    step.SetRotationZ(radians);
    apply();
    step.SetTranslation(m_position.GetX() + rx, m_position.GetY() + ry, m_position.GetZ());
    apply();
    // The matrix is cached in m_transform and returned by reference, so the next call overwrites
    // what the caller holds.
    m_transform = result;
    return m_transform;
}

void AS_BaseLevelElement::SetStartFrame(double frame)
{
    // Out-of-range values (NaN, beyond int32) would make the conversion
    // undefined; clamp them to the nearest frame that exists.
    if (!(frame > -2147483648.0))
        frame = std::isnan(frame) ? 0.0 : -2147483648.0;
    if (frame > 2147483647.0)
        frame = 2147483647.0;
    // Truncates toward zero: 12.9 gives 12 and -3.7 gives -3.
    m_startFrame = static_cast<int32_t>(frame);
}

UT_Rect AS_BaseLevelElement::GetSceneBoundsAt(int32_t frame, const UT_Matrix4& matrix)
{
    return SP_TransformRectBounds(GetBoundsAt(frame), matrix);
}

void AS_BaseLevelElement::LoadDragData(DD_DragDataStore& store)
{
    DB_Archive& archive = store.GetArchive();
    // Payloads of version 25 or lower carry no element record, so the placement stays as it was.
    if (archive.GetVersion() > 25)
        ReadElementRecord(archive);
}

void AS_BaseLevelElement::SaveDragData(DD_DragDataStore& store) const { WriteElementRecord(store.GetArchive()); }

void AS_BaseLevelElement::WriteElementRecord(DB_Archive& archive) const
{
    m_position.Save(archive);
    m_rotationPivot.Save(archive);
    m_scalingPivot.Save(archive);
    m_auxiliaryPoint.Save(archive);
    // This field order must match ReadElementRecord exactly; the proportions flag is written as a
    // bool.
    archive << m_startFrame << m_angle << m_scaleNS << m_scaleEW << m_type << (m_keepProportions != 0);
}

void AS_BaseLevelElement::ReadElementRecord(DB_Archive& archive)
{
    m_position.Load(archive);
    m_rotationPivot.Load(archive);
    m_scalingPivot.Load(archive);
    m_auxiliaryPoint.Load(archive);
    bool keep = false;
    archive >> m_startFrame >> m_angle >> m_scaleNS >> m_scaleEW >> m_type >> keep;
    m_keepProportions = keep ? 1 : 0;
}

// Copies only the placement. The auxiliary point, the drawing object and the cached matrix stay as
// the target has them.
void AS_BaseLevelElement::CopyPlacementTo(AS_BaseLevelElement& target) const
{
    CopyCoordinates(target.m_position, m_position);
    CopyCoordinates(target.m_rotationPivot, m_rotationPivot);
    CopyCoordinates(target.m_scalingPivot, m_scalingPivot);
    target.m_startFrame = m_startFrame;
    target.m_angle = m_angle;
    target.m_scaleNS = m_scaleNS;
    target.m_scaleEW = m_scaleEW;
    target.m_type = m_type;
    target.m_keepProportions = m_keepProportions;
}
