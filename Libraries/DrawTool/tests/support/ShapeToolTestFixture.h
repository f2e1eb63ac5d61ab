/*
 * Gives shape-tool tests a drawing tool manager bound to a test view whose display list targets a
 * recording canvas, with the current pen set to size 12 and colour 42 for the test and put back
 * afterwards. The canvas installs a layer renderer that keeps every path handed to DrawStroke and
 * ignores the other drawing calls, so a test can read what a tool drew from canvas.drawn. A test
 * moves to a cell with GoTo, seeds strokes with Seed, then drives the manager through Down, Drag,
 * Up or Gesture. SetUp installs the factory before acquiring the manager, and TearDown releases
 * the manager before removing the factory.
 */
#pragma once

// The drawing tool manager over the test project with a recording canvas,
// a known pen and helpers that send synthetic mouse and key events; the
// canvas's stroke drawer logs the paths it is asked to draw.

#include "DrawToolTestSupport.h"
#include "DrawToolTestView.h"
#include "support/RecordingCanvas.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Events/NSEventModifiers.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

class ShapeToolTestDrawer : public GR_LayerRenderer {
public:
    explicit ShapeToolTestDrawer(std::vector<GR_BezierPath2d>* drawn) : m_drawn(drawn) {}
    void DrawLayer(GR_Layer*) override {}
    // Only this call records: the path is copied into the vector the drawer was given.
    int32_t DrawStroke(const GR_BezierPath2d& path, const GR_LineStyle&, double) override
    {
        m_drawn->push_back(path);
        return 1;
    }
    int32_t DrawStrokeWithColor(const GR_BezierPath2d&, CM_RGBA, int32_t, double, double) override { return 1; }
    void DrawContour(const GR_Contour&, int32_t) override {}
    void DrawStrokePath(const GR_VectorStroke&, int32_t) override {}
    void FillContour(CGraphicOps&, const GR_Contour&) override {}

private:
    std::vector<GR_BezierPath2d>* m_drawn;
};

class ShapeToolTestCanvas : public RecordingCanvas {
public:
    // The drawer keeps a pointer to this canvas's drawn member, so recorded paths land in the
    // canvas's own list.
    ShapeToolTestCanvas() { InstallLayerRenderer(new ShapeToolTestDrawer(&drawn)); }
    std::vector<GR_BezierPath2d> drawn;
};

class ShapeToolTestFixture : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        // Cleared here and in TearDown so that no event left current by an earlier test is seen by
        // this one.
        NSEventRef_clearCurrentEvent();
        view.list.SetTarget(nullptr, &canvas);
        view.ops.SetViewRect(RECT{-100, -100, 100, 100});
        view.ops.UpdateViewMatrices();
        savedPen = GR_PenStyleObservable::Instance().currentPen;
        // The pen is changed through a reference to the shared instance; savedPen, taken just
        // before, is what TearDown restores.
        CPenStyle& pen = GR_PenStyleObservable::Instance().currentPen;
        pen.maxSize = 12;
        pen.colorId = 42;
        // The factory must be in place before Acquire so the manager creates its tools through it.
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
    }

    void TearDown() override
    {
        NSEventRef_clearCurrentEvent();
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        GR_PenStyleObservable::Instance().currentPen = savedPen;
        DT_DocumentFixture::TearDown();
    }

    void GoTo(int32_t frame, int32_t column)
    {
        AS_GetCurrentCell().SetCell(frame, column);
        // SetCell alone moves the cell; the broadcast lets observers of the current cell learn of
        // the move.
        AS_GetCurrentCell().Broadcast(AS_CellIteratorObserverData{3, -1}, nullptr);
    }

    void Down(POINT p, uint32_t flags = kDT_MouseLeft)
    {
        const float pressure = 1.0f;
        // Down sends one point at pressure 1; Up, below, sends no pressures at all.
        manager->OnMouseEvent(kDT_MouseDown, flags, &p, &pressure, 1, nullptr);
    }
    void Drag(const std::vector<POINT>& points, uint32_t flags = kDT_MouseLeft)
    {
        // One pressure of 1 per point, so a vector of several points makes a single drag event
        // carrying all of them.
        const std::vector<float> pressures(points.size(), 1.0f);
        manager->OnMouseEvent(kDT_MouseDrag, flags, points.data(), pressures.data(), int32_t(points.size()),
                              nullptr);
    }
    void Up(POINT p, uint32_t flags = kDT_MouseLeft)
    {
        manager->OnMouseEvent(kDT_MouseUp, flags, &p, nullptr, 1, nullptr);
    }
    // Press, one drag event per point after the first, release at the last.
    void Gesture(const std::vector<POINT>& points, uint32_t flags = kDT_MouseLeft)
    {
        // With one point this is a press and a release at it with no drag; an empty vector cannot
        // be passed, as front() and back() need an element.
        Down(points.front(), flags);
        for (size_t i = 1; i < points.size(); ++i)
            Drag({points[i]}, flags);
        Up(points.back(), flags);
    }

    // The world image of a device point on the strokes' 1/1024 grid.
    GR_Point2d World(double x, double y) const
    {
        const UT_Point w = view.ops.DeviceToWorld(UT_Point(x, y));
        // Each coordinate is rounded to the nearest 1/1024: for 0.3, 307.2 + 0.5 floors to 307,
        // giving 0.2998046875.
        return GR_Point2d(std::floor(w.x * 1024.0 + 0.5) / 1024.0, std::floor(w.y * 1024.0 + 0.5) / 1024.0);
    }

    // Adds a stroke in a layer of its own to the drawing, outside any undo step.
    void Seed(GR_VectorDrawingObj* drawing, const GR_StrokeData& stroke)
    {
        std::vector<GR_StrokeData*> strokes{new GR_StrokeData(stroke)};
        // A local access bound to the given drawing, so seeding needs neither the manager nor an
        // active tool.
        DT_CurrentDrawingAccess setup;
        setup.SetDrawing(drawing);
        setup.AddStrokesAsNewLayer(strokes, nullptr);
    }

    ShapeToolTestCanvas canvas;
    DT_TestDrawingView view;
    DT_StandardToolFactory factory;
    DT_DrawingToolManager* manager = nullptr;
    CPenStyle savedPen;
};
