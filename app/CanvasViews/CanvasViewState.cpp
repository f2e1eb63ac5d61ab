/*
 * Converts a canvas view state to and from a property-list dictionary under four fixed keys. Zoom
 * and zoom step are written only when set. Reading tolerates missing or mistyped entries by
 * keeping the defaults.
 */
#include "CanvasViews/CanvasViewState.h"

namespace {

constexpr char kCanvasViewStateCenter[] = "canvasCenter";
constexpr char kCanvasViewStateZoom[] = "zoomLevel";
constexpr char kCanvasViewStateRotation[] = "rotation";
constexpr char kCanvasViewStateZoomStep[] = "zoomStep";

} // namespace

PlistValue CanvasViewState::ToPlist() const
{
    PlistValue::Dictionary dictionary;
    dictionary[kCanvasViewStateCenter]
        = PlistValue::Array {PlistValue(double(centreHorizontal)), PlistValue(double(centreVertical))};
    if (zoom)
        dictionary[kCanvasViewStateZoom] = *zoom;
    dictionary[kCanvasViewStateRotation] = rotation;
    if (zoomStep)
        dictionary[kCanvasViewStateZoomStep] = *zoomStep;
    return dictionary;
}

std::optional<CanvasViewState> CanvasViewState::FromPlist(const PlistValue* value)
{
    if (!value || !value->AsDictionary())
        return std::nullopt;
    CanvasViewState state;
    if (const PlistValue* centre = value->Find(kCanvasViewStateCenter)) {
        const PlistValue::Array* pair = centre->AsArray();
        // A centre that is not a two-element array is skipped, leaving (0, 0); within a pair, an
        // element that is not a number reads as 0.
        if (pair && pair->size() == 2) {
            state.centreHorizontal = static_cast<float>((*pair)[0].Number().value_or(0.0));
            state.centreVertical = static_cast<float>((*pair)[1].Number().value_or(0.0));
        }
    }
    // Number() is kept as returned, so a zoom entry that is not a number leaves the zoom unset
    // rather than 0.
    if (const PlistValue* zoom = value->Find(kCanvasViewStateZoom))
        state.zoom = zoom->Number();
    if (const PlistValue* rotation = value->Find(kCanvasViewStateRotation))
        state.rotation = rotation->Number().value_or(0.0);
    // Only an integer entry counts: a real zoom step such as 3.0 is dropped, and the 64-bit value
    // is narrowed to int.
    if (const PlistValue* step = value->Find(kCanvasViewStateZoomStep))
        if (const std::int64_t* integer = step->AsInteger())
            state.zoomStep = static_cast<int>(*integer);
    return state;
}
