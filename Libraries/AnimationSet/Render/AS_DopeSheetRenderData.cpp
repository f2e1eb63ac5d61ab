/*
 * Gathers what a scene shows at one frame into a multiset kept in drawing order, and grows one box
 * around all of it. Build clears the previous result and walks a copy of the cell iterator level
 * by level. It sorts each level into scene element, peg or camera, gives it a world matrix,
 * extends m_bounds with that level's own box, and inserts it. The multiset's comparator uses the
 * category that GetCategory fixed at insertion. Callers read the result through the accessors
 * after Build returns.
 */
#include "Render/AS_DopeSheetRenderData.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Cells/AS_CellIterator.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Preferences/PR_Renderer.h"

namespace {

// The depth by which an element sorts among category-1 elements; a camera
// counts its distance too.
double SortDepth(const AS_RenderElement& element)
{
    // Entry 14 of the matrix is taken as the z translation, the same entry Build uses as an
    // element's plane.
    double z = element.matrix.m[14];
    // Only a camera adds its position to the depth, so two cameras with equal matrices can still
    // sort apart.
    if (element.level && element.level->GetKind() == kAS_CameraKind)
        z += static_cast<const AS_CameraLevelObj*>(element.level)->GetPositionFB();
    return z;
}

bool IsShownAndExported(const AS_CompositionOrder& order, int32_t node)
{
    // A node passes only when both flags are nonzero; Build lists any level that passes, plus the
    // current level.
    return order.GetNodeFlag4(node) != 0 && order.GetNodeFlag5(node) != 0;
}

} // namespace

bool AS_RenderElementOrder::operator()(const AS_RenderElement& a, const AS_RenderElement& b) const
{
    // This is a strict weak ordering, so equivalent elements stay in the multiset in the order
    // they were inserted. Example: categories 2 and 1 sort the category-1 element first whatever
    // the depths.
    if (a.category != b.category)
        return a.category < b.category;
    if (a.category == 1) {
        // For two category-1 elements at z -2 and z 3, the one at -2 goes first; depth decides
        // only when the z values are equal.
        const double za = SortDepth(a), zb = SortDepth(b);
        if (za != zb)
            return za < zb;
    }
    // A higher depth sorts first. With depths 5 and 2 in the same category and plane, depth 5 is
    // drawn before depth 2.
    return a.depth > b.depth;
}

int32_t AS_DopeSheetRenderData::GetCategory(const AS_DopeSheetLevelObj& level)
{
    switch (level.GetKind()) {
    case kAS_VectorKind:
    case kAS_BitmapKind:
    case kAS_MediaLinkKind: {
        // A level that reports an element kind but is not a base level element gets category 0.
        const auto* element = dynamic_cast<const AS_BaseLevelElement*>(&level);
        if (!element)
            return 0;
        const int32_t type = element->GetType();
        // Type 0 maps to 1, type 1 maps to 4, and any other type maps to 0.
        return type == 0 ? 1 : type == 1 ? 4 : 0;
    }
    case kAS_PegKind:
        return 2;
    case kAS_CameraKind:
        // The renderer preference is read at every call. Under OpenGL a camera sorts after
        // drawings and pegs; otherwise it sorts among the drawings by SortDepth.
        return PR_Renderer::Instance().GetDrawingRenderer() == kPR_RendererOpenGL ? 3 : 1;
    default:
        return 0;
    }
}

bool AS_DopeSheetRenderData::IsDrawable(const AS_RenderElement& element)
{
    // Build can list elements of category 0 or 4, so this check is needed before drawing.
    return element.category >= 1 && element.category <= 3;
}

bool AS_DopeSheetRenderData::IsNotSceneElement(const AS_RenderElement& element)
{
    // This is also true for an element with a null level.
    return dynamic_cast<const AS_BaseLevelElement*>(element.level) == nullptr;
}

void AS_DopeSheetRenderData::GetMinMax(UT_Vector3& min, UT_Vector3& max) const
{
    min = m_bounds.GetMin();
    max = m_bounds.GetMax();
}

void AS_DopeSheetRenderData::AddBox(const UT_Box3& box)
{
    // An empty box leaves the bounds unchanged.
    if (box.isEmpty)
        return;
    m_bounds.Extend(box.GetMin(), box.GetMax());
}

void AS_DopeSheetRenderData::AddPlacedBox(const UT_Box3& box, const UT_Matrix4& matrix)
{
    if (box.isEmpty)
        return;
    // Bit 0 of i picks x, bit 1 picks y and bit 2 picks z. For example, i = 5 (binary 101) gives
    // (max.x, min.y, max.z). All eight corners are transformed because a rotated box is not
    // bounded by its transformed min and max alone.
    for (int i = 0; i < 8; ++i) {
        const UT_Vector3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                (i & 4) ? box.max.z : box.min.z);
        m_bounds.Extend(matrix.TransformPoint(corner));
    }
}

void AS_DopeSheetRenderData::Build(const AS_CellIterator& source, int32_t frame, int32_t currentLevelId,
                                   AS_CameraLevelObj* viewCamera, bool pegsAndCameras, bool allPegs,
                                   int32_t cameraBoxOption)
{
    // Every call starts from an empty result, so nothing from an earlier frame remains.
    m_viewCamera = viewCamera;
    m_bounds.SetEmpty();
    m_elements.clear();
    // Working on a copy leaves the caller's iterator at its position.
    AS_CellIterator iterator(source);
    auto* order = dynamic_cast<AS_SPCompositionOrder*>(iterator.GetOrder());
    // Without a scene-planning order nothing is listed, and the bounds stay empty.
    if (!order)
        return;
    iterator.SetWholeScene(1);
    // Depth counts the levels visited, starting at 0. The first level is handled before any
    // NextLevel call.
    for (int32_t depth = 0;; ++depth) {
        AS_DopeSheetLevelObj* level = iterator.GetLevel();
        const int32_t position = iterator.GetLevelPosition();
        const bool listed = level && (IsShownAndExported(*order, position) || level->GetLevelId() == currentLevelId);
        if (level) {
            AS_RenderElement element;
            element.depth = depth;
            element.level = level;
            element.category = GetCategory(*level);
            const int32_t id = level->GetLevelId();
            auto* sceneElement = dynamic_cast<AS_BaseLevelElement*>(level);
            // Scene elements depend only on being listed. They are never gated by pegsAndCameras.
            if (sceneElement && listed) {
                // The element's own transform is combined with the peg chain's world matrix at
                // this frame.
                element.matrix = sceneElement->GetTransform() *
                                 AS_PegLevelObj::GetWorldMatrix(order, frame, id, AS_PegLevelObj::kFullMotion);
                if (auto* media = dynamic_cast<AS_MediaLinkLevelObj*>(level)) {
                    UT_Box3 box;
                    media->GetMediaBoundsAt(frame, box);
                    AddPlacedBox(box, element.matrix);
                } else {
                    // A drawing adds its scene rectangle as a flat box at its own z.
                    const UT_Rect rect = sceneElement->GetSceneBoundsAt(frame, element.matrix);
                    const float z = element.matrix.m[14];
                    m_bounds.Extend(UT_Vector3(rect.x0, rect.y0, z), UT_Vector3(rect.x1, rect.y1, z));
                }
                m_elements.insert(element);
            } else if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
                       peg && pegsAndCameras && (allPegs || listed)) {
                element.matrix = peg->GetOffsetMatrix() *
                                 AS_PegLevelObj::GetWorldMatrix(order, frame, id, AS_PegLevelObj::kFullMotion);
                UT_Box3 box;
                peg->GetPathBox(element.matrix, box);
                AddBox(box);
                m_elements.insert(element);
            } else if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level);
                       camera && pegsAndCameras && listed) {
                // A camera's world matrix is taken without scale.
                element.matrix =
                    UT_Matrix4::Identity() *
                    AS_PegLevelObj::GetWorldMatrix(order, frame, id, AS_PegLevelObj::kWithoutScale);
                // The frame is seen from the view camera: its own drawing
                // lies outside what is seen.
                if (camera != viewCamera) {
                    UT_Box3 box;
                    camera->ComputeViewBox(box, cameraBoxOption, element.matrix, frame);
                    AddBox(box);
                }
                m_elements.insert(element);
            }
        }
        // The loop ends only when the iterator has no further level.
        if (!iterator.NextLevel())
            break;
    }
}
