/*
 * Puts the contour editing tool on a drawing tool manager over the document fixture's project and
 * drives it with synthetic mouse events. SetUp points the test view's layer list at the recording
 * canvas, sizes the view, installs the standard tool factory, acquires the manager and activates
 * the tool; TearDown releases them in reverse order. Shapes go in as new layers of the ink level's
 * first drawing. Click, Down, Drag and Up send device points mapped from world coordinates, and
 * Anchors, Degrees and SegmentCount read the results back. ContourEditingToolDrawer records each
 * stroked path with the canvas state at the moment it was drawn.
 */
#pragma once

// The contour editing tool as the current tool of a drawing tool manager on
// a real project, with a recording canvas behind the view: synthetic mouse
// events, modifier keys and a few shapes to edit.

#include "support/DrawToolTestSupport.h"
#include "support/DrawToolTestView.h"
#include "support/RecordingCanvas.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Tools/DT_ContourEditingTool.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Color/GR_PickingColorTransform.h"
#include "Events/NSEventModifiers.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

// Keeps every path the feedback draws with what the canvas was set to then:
// the line width, the paint (a pick colour in a picking pass) and the
// model-view matrix.
class ContourEditingToolDrawer : public GR_LayerRenderer {
public:
    struct Drawn {
        GR_BezierPath2d path;
        int32_t lineWidth = 0;
        CM_RGBA pickColor;
        UT_Matrix4 modelView;
    };
    explicit ContourEditingToolDrawer(RecordingCanvas& canvas) : m_canvas(canvas) {}
    void DrawLayer(GR_Layer*) override {}
    int32_t DrawStroke(const GR_BezierPath2d& path, const GR_LineStyle&, double) override
    {
        Drawn d;
        d.path = path;
        d.lineWidth = m_canvas.lineWidth;
        d.modelView = m_canvas.modelView;
        // The pick colour is read only when the view's graphic ops carry a picking transform;
        // outside a picking pass it keeps its default value.
        if (CGraphicOps* ops = GetGraphicOps())
            if (GR_PickingColorTransform* picking = ops->GetPickingColorTransform())
                d.pickColor = picking->GetPickColor();
        drawn.push_back(d);
        // The same paths without canvas state; Clear empties both lists together so their indices
        // stay in step.
        paths.push_back(path);
        return 1;
    }
    int32_t DrawStrokeWithColor(const GR_BezierPath2d&, CM_RGBA, int32_t, double, double) override { return 1; }
    void DrawContour(const GR_Contour&, int32_t) override {}
    void DrawStrokePath(const GR_VectorStroke&, int32_t) override {}
    void FillContour(CGraphicOps&, const GR_Contour&) override {}
    void Clear()
    {
        drawn.clear();
        paths.clear();
    }
    std::vector<Drawn> drawn;
    std::vector<GR_BezierPath2d> paths;

private:
    RecordingCanvas& m_canvas;
};

class ContourEditingToolFixture : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        // Clears the current event before anything runs, so a modifier held by an earlier test
        // cannot reach this one.
        NSEventRef_clearCurrentEvent();
        view.list.SetTarget(nullptr, &canvas);
        // The world-to-device mapping that At relies on comes from this rect, so the matrices must
        // be updated after it is set.
        view.ops.SetViewRect(RECT{-200, -200, 200, 200});
        view.ops.UpdateViewMatrices();
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
        manager->ActivateTool(kDT_ToolContourEditing);
        // Frame 0 of the ink level, which the document fixture filled with an empty vector
        // drawing.
        drawing = DrawingOf(ink, 0);
    }

    void TearDown() override
    {
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        NSEventRef_clearCurrentEvent();
        DT_DocumentFixture::TearDown();
    }

    // Null when the current tool is not the contour editing tool.
    DT_ContourEditingTool* T() const { return dynamic_cast<DT_ContourEditingTool*>(manager->GetCurrentTool()); }
    DT_ToolContext& Context() const { return *manager->GetCurrentContext(); }

    void AddLayer(const std::vector<GR_StrokeData>& strokes)
    {
        // The access is aimed at the fixture's drawing, and each stroke is copied to the heap for
        // the new layer. In this void helper the ASSERT_NE only ends the helper on failure; the
        // test keeps running.
        DT_CurrentDrawingAccess setup;
        setup.SetDrawing(drawing);
        std::vector<GR_StrokeData*> owned;
        for (const GR_StrokeData& s : strokes)
            owned.push_back(new GR_StrokeData(s));
        ASSERT_NE(setup.AddStrokesAsNewLayer(owned, nullptr), nullptr);
    }
    // A closed polygon, one stroke.
    static GR_StrokeData Polygon(std::vector<GR_Point2d> points)
    {
        // Repeats the first point at the end, so the last edge closes the polygon.
        points.push_back(points.front());
        return DT_TestPolyline(points);
    }
    // A closed loop of four cubics through (r, 0), (0, r), (-r, 0), (0, -r):
    // each anchor has two handles `h` away along the tangent.
    static GR_StrokeData Loop(double r, double h)
    {
        const GR_Point2d p[4] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
        const GR_Point2d t[4] = {{0, h}, {-h, 0}, {0, -h}, {h, 0}};
        GR_StrokeData loop;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            GR_Bezier2d b;
            b.degree = 3;
            // The third control point is p[j] - t[j], so each anchor's two handles sit on opposite
            // sides of it. With r = 10 and h = 5, the first segment is (10,0), (10,5), (5,10),
            // (0,10).
            b.points[0] = p[i], b.points[1] = p[i] + t[i], b.points[2] = p[j] - t[j], b.points[3] = p[j];
            loop.path.AddSegment(b);
        }
        loop.lineStyle = GR_LineStyle(3, 5, 1.0);
        return loop;
    }
    static GR_StrokeData Square(double x, double y, double side)
    {
        return Polygon({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
    }

    POINT At(double x, double y) const { return view.ops.WorldToDeviceRounded(x, y); }
    static POINT Offset(POINT p, int32_t dx, int32_t dy) { return POINT{p.x + dx, p.y + dy}; }
    void Hold(uint32_t modifiers) { NSEventRef_setCurrentEventModifiers(modifiers); }
    void Down(POINT p)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    }
    void Drag(POINT p)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kDT_MouseDrag, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    }
    // A mouse up carries no pressure, unlike down and drag.
    void Up(POINT p) { manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, &p, nullptr, 1, nullptr); }
    void Click(POINT p, uint32_t modifiers = 0)
    {
        Hold(modifiers);
        Down(p);
        Up(p);
        // Resets the modifiers so later events start with no keys held.
        Hold(0);
    }
    // A point on the edge of a square: picks its component.
    void ClickEdge(double x, double y, uint32_t modifiers = 0) { Click(At(x, y), modifiers); }

    std::set<std::pair<int, int>> Anchors(bool selectedOnly = false) const
    {
        std::set<std::pair<int, int>> out;
        for (const auto& e : T()->GetAnchors())
            if (!selectedOnly || e.selected)
                out.emplace(int(std::lround(e.Position().x)), int(std::lround(e.Position().y)));
        return out;
    }
    // Every stroke's segment degrees, per layer, as text.
    std::string Degrees() const
    {
        // The multiset sorts the strokes, so the text does not depend on stroke or layer order.
        std::multiset<std::string> strokes;
        for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
            for (GR_VectorStroke* s : drawing->GetLayer(uint32_t(i))->Strokes()) {
                std::string d;
                const auto& a = s->GetPath().anchors;
                for (size_t k = 0; k + 1 < a.size(); ++k)
                    d += char('0' + (a[k + 1] - a[k]));
                strokes.insert(d);
            }
        std::string all;
        for (const std::string& s : strokes)
            all += s + " ";
        return all;
    }
    size_t SegmentCount() const
    {
        // Counts segments over every layer and every stroke of the drawing.
        size_t n = 0;
        for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
            for (GR_VectorStroke* s : drawing->GetLayer(uint32_t(i))->Strokes())
                n += size_t(s->GetPath().SegmentCount());
        return n;
    }

    RecordingCanvas canvas;
    DT_TestDrawingView view;
    DT_StandardToolFactory factory;
    DT_DrawingToolManager* manager = nullptr;
    GR_VectorDrawingObj* drawing = nullptr;
};
