#pragma once

#include "Cache/VS_CanvasObjRef.h"
#include "Color/CM_RGBA.h"
#include "DisplayList/VS_CanvasObj.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class CGraphicOps;
class GR_BezierPath2d;
class GR_Contour;
class GR_Layer;
class GR_LineStyle;
class GR_VectorStroke;
class VS_CanvasObj;
class VS_CanvasObjRef;

// Contours to outline, in key order.
using GR_ContourMap = std::map<int32_t, GR_Contour*>;

// Draws the layers of vector drawings onto a canvas. Every canvas owns one
// of its own kind; drawing code reaches it through the canvas's
// GetLayerRenderer, which hands it the caller's view state.
class GR_LayerRenderer
{
public:
    // Fixed colours of highlighted paths and regions.
    static constexpr CM_RGBA kHighlightBlue{64, 128, 255, 255};
    static constexpr CM_RGBA kTranslucentHighlightBlue{64, 128, 255, 128};

    GR_LayerRenderer() = default;
    GR_LayerRenderer(const GR_LayerRenderer&) = delete;
    GR_LayerRenderer& operator=(const GR_LayerRenderer&) = delete;
    virtual ~GR_LayerRenderer() = default;

    virtual void SetGraphicOps(CGraphicOps* ops) { m_ops = ops; }
    virtual void DrawLayer(GR_Layer* layer) = 0;
    // Records the layer's list for the view as it stands and keeps it in the
    // display-list cache when none fits yet, drawing nothing: playback
    // records the drawings of the next frame while this one shows, so that
    // the frame where they appear only replays them. Nothing while the
    // canvas records a list of its own.
    void RecordLayer(GR_Layer* layer);
    virtual int32_t DrawStroke(const GR_BezierPath2d& path, const GR_LineStyle& style, double scale) = 0;
    virtual int32_t DrawStrokeWithColor(const GR_BezierPath2d& path, CM_RGBA color, int32_t hairline, double width,
                                        double scale) = 0;
    // The stroke's own path and pen at scale 1.
    virtual int32_t DrawVectorStroke(const GR_VectorStroke& stroke);
    // Outlines each contour; a renderer without outlines ignores the call.
    virtual void DrawContours(const GR_ContourMap& contours) {}
    virtual void DrawContour(const GR_Contour& contour, int32_t highlight) = 0;
    virtual void DrawStrokePath(const GR_VectorStroke& stroke, int32_t outline) = 0;
    virtual void FillContour(CGraphicOps& ops, const GR_Contour& contour) = 0;

    // A new renderer for the kind of the view's target canvas, owned by the
    // caller; null for a canvas kind without a renderer in this program.
    static GR_LayerRenderer* Create(CGraphicOps& ops);

    GR_Layer* GetLayer() const { return m_layer; }
    CGraphicOps* GetGraphicOps() const { return m_ops; }

protected:
    // The drawing protocol both renderers share: replay the owner's cached
    // list when one fits the view scale, else record `drawContent` once
    // (with untransformed colours), store it and replay it. A picking pass
    // draws at once and caches nothing.
    void DrawCached(int32_t ownerId, const std::function<void()>& drawContent);
    // Replays a list through the installed colour transform.
    void ReplayThroughTransform(VS_CanvasObj& list);
    // Draws a cached or newly recorded list in a frame; a back end may keep
    // a picture of it for the frames that follow.
    virtual void DrawRecorded(const VS_CanvasObjRef& list) { ReplayThroughTransform(*list.Get()); }
    // Around the recording of a list: where its colours come from
    // (VS_CanvasObj::ColorSources). A back end that notes none leaves its
    // lists to be recorded again after any palette change.
    virtual void BeginColorSources() {}
    virtual std::unique_ptr<VS_CanvasObj::ColorSources> EndColorSources() { return nullptr; }

    GR_Layer* m_layer = nullptr;
    CGraphicOps* m_ops = nullptr;

private:
    // DrawCached stores a list it had to record and draws nothing.
    bool m_recordOnly = false;
};
