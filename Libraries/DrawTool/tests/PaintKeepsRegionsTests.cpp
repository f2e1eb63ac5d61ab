// Edits keep a layer's regions where they can: colour-only edits (a paint
// click, an unpaint, a recoloured or hidden line) keep them all, and strokes
// drawn, deleted or moved trace again only the components they reached.
// Either way, and through undo and redo, the layer must end exactly as
// rebuilding every region from scratch leaves it (the same faces, the same
// fills, the same saved bytes).

#include "support/DrawToolTestSupport.h"

#include "Query/DT_StrokePick.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/DT_BasePaintTool.h"

#include "Color/GR_Color.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Drawing/GR_RenderingServices.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kKeepPenA = 42;
constexpr uint64_t kKeepPenB = 43;
constexpr uint64_t kKeepLine = 5;
constexpr uint64_t kKeepDivider = 6;

enum class KeepOp { Paint, Unpaint, PaintLine, HideLine, Undo, Redo };

struct KeepStep {
    KeepOp op;
    GR_Point2d at;
    uint64_t pen = kKeepPenA;
};

struct KeepCase {
    const char* name;
    std::vector<KeepStep> steps;
};

std::ostream& operator<<(std::ostream& out, const KeepCase& c) { return out << c.name; }

// Points of the test picture: a square cut in two by a divider, with a
// small square island in its left half.
const GR_Point2d kLeftFace(10.0, 50.0);
const GR_Point2d kRightFace(75.0, 50.0);
const GR_Point2d kHole(25.0, 25.0);
const GR_Point2d kOnDivider(50.0, 60.0);
const GR_Point2d kOnIsland(30.0, 25.0);

// Counts the drops of cached display lists, passing everything else on.
class KeepRenderingSpy : public GR_RenderingServices {
public:
    explicit KeepRenderingSpy(GR_RenderingServices* next) : m_next(next) {}
    void DrawVectorDrawing(GR_VectorDrawingObj& d, CGraphicOps& ops) override
    {
        if (m_next)
            m_next->DrawVectorDrawing(d, ops);
    }
    void DrawBitmapDrawing(GR_BitmapDrawingObj& d, CGraphicOps& ops) override
    {
        if (m_next)
            m_next->DrawBitmapDrawing(d, ops);
    }
    int32_t NewCacheOwnerId() override { return ++m_lastId; }
    void DropCacheOwner(int32_t owner) override { ++drops[owner]; }
    CM_Color* FindColorObject(CGraphicOps& ops, uint64_t id) override
    {
        return m_next ? m_next->FindColorObject(ops, id) : ops.FindColorObject(id);
    }
    void GetModelViewMatrix(CGraphicOps& ops, UT_Matrix4& m) override
    {
        if (m_next)
            m_next->GetModelViewMatrix(ops, m);
    }
    void SetModelViewMatrix(CGraphicOps& ops, const UT_Matrix4& m) override
    {
        if (m_next)
            m_next->SetModelViewMatrix(ops, m);
    }
    CM_PaletteList* SetPaletteList(CGraphicOps& ops, CM_PaletteList* list) override
    {
        return m_next ? m_next->SetPaletteList(ops, list) : nullptr;
    }

    std::map<int32_t, int> drops;

private:
    GR_RenderingServices* m_next;
    int32_t m_lastId = 100000;
};

class PaintKeepsRegionsTests : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        context.SetOwner(&ops);
        // Frames 0 and 2 of the ink level show two drawings: the first is
        // edited as the tools do, the second the same way with its regions
        // rebuilt from scratch at the end of every edit.
        kept = DrawingOf(ink, 0);
        rebuilt = DrawingOf(ink, 2);
        ASSERT_NE(kept, rebuilt);
        Draw(kept);
        Draw(rebuilt);
    }

    static void Draw(GR_VectorDrawingObj* drawing)
    {
        auto line = [](std::vector<GR_Point2d> points, uint64_t color) {
            auto* data = new GR_StrokeData(DT_TestPolyline(points));
            data->lineStyle.SetColorId(color);
            return data;
        };
        std::vector<GR_StrokeData*> strokes{
            line({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, kKeepLine),
            line({{50, 0}, {50, 100}}, kKeepDivider),
            line({{20, 20}, {30, 20}, {30, 30}, {20, 30}, {20, 20}}, kKeepLine),
        };
        DT_CurrentDrawingAccess access;
        access.SetDrawing(drawing);
        access.AddStrokesAsNewLayer(strokes, nullptr);
    }

    GR_Layer* LayerOf(GR_VectorDrawingObj* drawing) const { return drawing->GetLayer(0); }

    DT_CurrentDrawingAccess& Access(GR_VectorDrawingObj* drawing)
    {
        DT_CurrentDrawingAccess& access = context.GetAccessAsIs();
        access.SetDrawing(drawing);
        return access;
    }

    // What the pick under the pointer hands the tool: a painted face.
    static GR_Contour* PickedRegion(GR_VectorDrawingObj* drawing, const GR_Point2d& at)
    {
        GR_Contour* c = drawing->GetLayer(0)->FindContourAt(at);
        return c && c->GetFillColor() ? c : nullptr;
    }

    GR_VectorStroke* StrokeAt(GR_VectorDrawingObj* drawing, const GR_Point2d& at)
    {
        DT_StrokePick pick;
        return Access(drawing).PickStroke(at, 1.0, pick) ? pick.stroke : nullptr;
    }

    // One step as the paint tool takes it, or with the layer's regions
    // dropped before the edit closes so that the edit rebuilds all of them.
    void Run(GR_VectorDrawingObj* drawing, const KeepStep& step, bool rebuild)
    {
        if (step.op == KeepOp::Undo) {
            ASSERT_TRUE(History().Undo());
            return;
        }
        if (step.op == KeepOp::Redo) {
            ASSERT_TRUE(History().Redo());
            return;
        }
        context.GetPenStyle().colorId = step.pen;
        const bool line = step.op == KeepOp::PaintLine || step.op == KeepOp::HideLine;
        const int32_t mode = step.op == KeepOp::Paint || step.op == KeepOp::PaintLine ? DT_BasePaintTool::kPaint
                                                                                       : DT_BasePaintTool::kUnpaint;
        Access(drawing).BeginCommand("Paint Tool", nullptr, &History());
        if (!rebuild) {
            if (line)
                tool.PaintLine(context, drawing, StrokeAt(drawing, step.at), mode);
            else
                tool.PaintRegion(context, drawing, PickedRegion(drawing, step.at), step.at, step.at, mode);
        } else if (line) {
            DT_CurrentDrawingAccess::QueryStrokeSet chain;
            Access(drawing).CollectStrokeChain(StrokeAt(drawing, step.at), chain);
            DT_CurrentDrawingAccess& access = Access(drawing);
            access.BeginEdit(1);
            for (GR_VectorStroke* s : chain) {
                GR_LineStyle style = s->data.lineStyle;
                if (mode == DT_BasePaintTool::kPaint)
                    style.SetColorId(step.pen);
                else
                    style.SetType(GR_LineStyle::kNoLine);
                access.SetStrokeLineStyle(s, style);
            }
            LayerOf(drawing)->InvalidateDerivedData();
            access.EndEdit();
        } else {
            GR_Point2d at = step.at;
            GR_Contour* target = Access(drawing).GetPaintableContourAt(at, LayerOf(drawing));
            ASSERT_NE(target, nullptr);
            GR_ColorRef color;
            if (mode == DT_BasePaintTool::kPaint)
                color = GR_ColorRef(new GR_Color(step.pen, tool.ComputeGradientGeometry(context, target, at, at)));
            DT_CurrentDrawingAccess& access = Access(drawing);
            access.BeginEdit(1);
            access.SetContourFillWithNested(target, color);
            LayerOf(drawing)->InvalidateDerivedData();
            access.EndEdit();
        }
        Access(drawing).EndCommand();
    }

    // The layer's faces as a rebuild would list them, in its order: each
    // contour's box, whether it is outer, its cycle by stroke position and
    // direction, its fill and how many components nest in it.
    static std::vector<std::string> Faces(GR_Layer& layer)
    {
        std::map<const GR_VectorStroke*, size_t> position;
        for (GR_VectorStroke* s : layer.Strokes())
            position.emplace(s, position.size());
        std::vector<std::string> faces;
        for (GR_Contour* c : layer.Contours()) {
            std::ostringstream out;
            out << (c->IsOuter() ? "outer " : "face ") << c->bounds.minX << ',' << c->bounds.minY << ','
                << c->bounds.maxX << ',' << c->bounds.maxY << " [";
            c->ForEach([&](const GR_StrokeAccess& d) { out << position.at(d.stroke) << (d.reversed ? "r " : " "); });
            const GR_ColorRef fill = c->GetFillColor();
            out << "] fill " << (fill ? std::to_string(fill->GetColorId()) : "-") << " nested " << c->nested.size();
            faces.push_back(out.str());
        }
        return faces;
    }

    static std::string Regions(GR_Layer& layer)
    {
        std::string all;
        for (const std::string& face : Faces(layer))
            all += face + '\n';
        return all;
    }

    // The same faces listed without what the strokes' addresses decide in
    // a rebuild (the order of contours and where a cycle starts), so that
    // two drawings of the same strokes compare equal.
    static std::string CanonicalRegions(GR_Layer& layer)
    {
        std::vector<std::string> faces = Faces(layer);
        for (std::string& face : faces) {
            const size_t open = face.find('['), close = face.find(']');
            std::istringstream in(face.substr(open + 1, close - open - 1));
            std::vector<std::string> cycle;
            for (std::string d; in >> d;)
                cycle.push_back(d);
            std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
            std::string joined;
            for (const std::string& d : cycle)
                joined += d + ' ';
            face = face.substr(0, open + 1) + joined + face.substr(close);
        }
        std::sort(faces.begin(), faces.end());
        std::string all;
        for (const std::string& face : faces)
            all += face + '\n';
        return all;
    }

    struct KeepState {
        std::string regions;
        std::vector<std::string> bytes;
        bool operator==(const KeepState& o) const { return regions == o.regions && bytes == o.bytes; }
    };

    static KeepState StateOf(GR_VectorDrawingObj* drawing)
    {
        return KeepState{CanonicalRegions(*drawing->GetLayer(0)), DT_TestDrawingBytes(*drawing)};
    }

    CGraphicOps ops;
    DT_ToolOptions options;
    DT_VectorToolContext context{nullptr, &options, nullptr};
    DT_PaintTool tool;
    GR_VectorDrawingObj* kept = nullptr;
    GR_VectorDrawingObj* rebuilt = nullptr;
};

class PaintKeepsRegionsCaseTests : public PaintKeepsRegionsTests,
                                   public ::testing::WithParamInterface<KeepCase> {};

TEST_P(PaintKeepsRegionsCaseTests, EveryStepEndsAsARebuildOfAllRegionsWould)
{
    const std::vector<KeepStep>& steps = GetParam().steps;
    std::vector<KeepState> keptStates;
    for (const KeepStep& step : steps) {
        Run(kept, step, false);
        keptStates.push_back(StateOf(kept));
        // The regions the edit kept are the ones the strokes give now.
        GR_Layer* layer = LayerOf(kept);
        const std::string held = Regions(*layer);
        layer->InvalidateDerivedData();
        EXPECT_EQ(held, Regions(*layer)) << "after step " << keptStates.size();
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        Run(rebuilt, steps[i], true);
        const KeepState expected = StateOf(rebuilt);
        EXPECT_EQ(keptStates[i].regions, expected.regions) << "after step " << i + 1;
        EXPECT_TRUE(keptStates[i].bytes == expected.bytes) << "saved layers differ after step " << i + 1;
    }
}

const KeepCase kKeepCases[] = {
    {"PaintARegion", {{KeepOp::Paint, kLeftFace}}},
    {"PaintThenUnpaint", {{KeepOp::Paint, kRightFace}, {KeepOp::Unpaint, kRightFace}}},
    {"PaintTheHole", {{KeepOp::Paint, kLeftFace}, {KeepOp::Paint, kHole, kKeepPenB}}},
    {"RepaintAroundAPaintedHole", {{KeepOp::Paint, kHole, kKeepPenB}, {KeepOp::Paint, kLeftFace}}},
    {"PaintALine", {{KeepOp::PaintLine, kOnDivider, kKeepPenB}}},
    {"HideALine", {{KeepOp::Paint, kLeftFace}, {KeepOp::HideLine, kOnIsland}}},
    {"BothSidesOfAHiddenLine",
     {{KeepOp::Paint, kLeftFace}, {KeepOp::Paint, kRightFace}, {KeepOp::HideLine, kOnDivider}}},
    {"PaintUndoRedo",
     {{KeepOp::Paint, kLeftFace},
      {KeepOp::Paint, kRightFace, kKeepPenB},
      {KeepOp::Undo, {}},
      {KeepOp::Redo, {}},
      {KeepOp::Undo, {}},
      {KeepOp::Paint, kHole}}},
};

INSTANTIATE_TEST_SUITE_P(ColourOnly, PaintKeepsRegionsCaseTests, ::testing::ValuesIn(kKeepCases),
                         [](const ::testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

TEST_F(PaintKeepsRegionsTests, APaintClickKeepsTheFacesAndDropsWhatWasDrawnFromThem)
{
    GR_RenderingServices* installed = GR_RenderingServices::Installed();
    KeepRenderingSpy spy(installed);
    GR_RenderingServices::Install(&spy);
    GR_Layer* layer = LayerOf(kept);
    const uint32_t id = layer->GetId();
    const std::vector<GR_Contour*> before = layer->Contours();
    std::vector<GR_StrokeAccess> firsts;
    for (GR_Contour* c : before)
        firsts.push_back(c->first);
    GR_Contour* right = layer->FindContourAt(kRightFace);
    ASSERT_NE(right, nullptr);

    Run(kept, KeepStep{KeepOp::Paint, kLeftFace}, false);
    Run(kept, KeepStep{KeepOp::PaintLine, kOnDivider, kKeepPenB}, false);
    GR_RenderingServices::Install(installed);

    // The same faces, not new ones traced again: what a tool held on to
    // before the click is still the layer's.
    EXPECT_TRUE(layer->IsDerivedDataValid());
    EXPECT_EQ(layer->Contours(), before);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i]->first, firsts[i]);
    EXPECT_EQ(layer->FindContourAt(kRightFace), right);
    ASSERT_NE(layer->FindContourAt(kLeftFace), nullptr);
    ASSERT_TRUE(layer->FindContourAt(kLeftFace)->GetFillColor());
    EXPECT_EQ(layer->FindContourAt(kLeftFace)->GetFillColor()->GetColorId(), kKeepPenA);
    // The layer is drawn again with its new colours.
    EXPECT_GE(spy.drops[int32_t(id)], 2);
}

TEST_F(PaintKeepsRegionsTests, AnEditThatMovesAStrokeStillTracesTheFacesAgain)
{
    GR_Layer* layer = LayerOf(kept);
    Run(kept, KeepStep{KeepOp::Paint, kLeftFace}, false);
    const std::string painted = Regions(*layer);
    DT_CurrentDrawingAccess& access = Access(kept);
    access.BeginEdit(1);
    GR_VectorStroke* island = StrokeAt(kept, kOnIsland);
    ASSERT_NE(island, nullptr);
    GR_BezierPath2d moved = island->GetPath();
    for (auto& p : moved.points)
        p.x += 40.0f;
    access.SetStrokePath(island, moved);
    access.EndEdit();
    const std::string after = Regions(*layer);
    EXPECT_NE(after, painted);
    layer->InvalidateDerivedData();
    EXPECT_EQ(after, Regions(*layer));
}

// Random edits of the test picture: strokes drawn across it (and cut where
// they cross), deleted and moved, faces painted, undone and redone.
enum class EditOp { Draw, Delete, Move, Paint, Undo, Redo };

struct EditStep {
    EditOp op;
    std::vector<GR_Point2d> points;
    GR_Point2d at;
    GR_Point2d by;
    uint64_t pen = kKeepPenA;
};

class EditKeepsRegionsTests : public PaintKeepsRegionsTests, public ::testing::WithParamInterface<uint32_t> {
protected:
    // A step that fits the drawing as it is now, or none.
    bool Choose(std::mt19937& random, GR_VectorDrawingObj* drawing, int undoable, int redoable, EditStep& step)
    {
        auto roll = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        auto point = [&roll]() { return GR_Point2d(roll(121) - 10, roll(121) - 10); };
        GR_Layer* layer = LayerOf(drawing);
        switch (roll(10)) {
        case 0:
        case 1:
        case 2: {
            step = EditStep{EditOp::Draw, {}, {}, {}};
            const int count = 2 + roll(3);
            for (int i = 0; i < count; ++i)
                step.points.push_back(point());
            return true;
        }
        case 3:
        case 4: {
            if (layer->GetStrokeCount() < 6)
                return false;
            // At the middle of a stroke's first segment, where a click picks it.
            auto it = layer->StrokesBegin();
            std::advance(it, roll(int(layer->GetStrokeCount())));
            const GR_BezierPath2d& path = (*it)->GetPath();
            const auto& a = path.points.front();
            const auto& b = path.points[path.anchors.size() > 1 ? path.anchors[1] : 0];
            const GR_Point2d mid((double(a.x) + b.x) * 0.5, (double(a.y) + b.y) * 0.5);
            step = EditStep{roll(2) ? EditOp::Delete : EditOp::Move, {}, mid, GR_Point2d(roll(21) - 10, roll(21) - 10)};
            return StrokeAt(drawing, mid) != nullptr;
        }
        case 5:
        case 6: {
            GR_Point2d at = point();
            step = EditStep{EditOp::Paint, {}, at, {}, roll(2) ? kKeepPenA : kKeepPenB};
            return Access(drawing).GetPaintableContourAt(at, layer) != nullptr;
        }
        case 7:
        case 8:
            step = EditStep{EditOp::Undo, {}, {}, {}};
            return undoable > 0;
        default:
            step = EditStep{EditOp::Redo, {}, {}, {}};
            return redoable > 0;
        }
    }

    // One step as the tools take it; with `rebuild` the layer's regions are
    // dropped before the edit closes, so that it traces all of them again.
    void RunEdit(GR_VectorDrawingObj* drawing, const EditStep& step, bool rebuild)
    {
        switch (step.op) {
        case EditOp::Undo:
            Run(drawing, KeepStep{KeepOp::Undo, {}}, rebuild);
            return;
        case EditOp::Redo:
            Run(drawing, KeepStep{KeepOp::Redo, {}}, rebuild);
            return;
        case EditOp::Paint:
            // Through the tool either way, which leaves a face already in
            // the pen's colour as it is; the regions it finds the face among
            // are traced from scratch first.
            if (rebuild)
                LayerOf(drawing)->InvalidateDerivedData();
            Run(drawing, KeepStep{KeepOp::Paint, step.at, step.pen}, false);
            return;
        default:
            break;
        }
        GR_VectorStroke* picked = step.op == EditOp::Draw ? nullptr : StrokeAt(drawing, step.at);
        ASSERT_TRUE(step.op == EditOp::Draw || picked);
        DT_CurrentDrawingAccess& access = Access(drawing);
        access.BeginCommand("Edit", nullptr, &History());
        access.BeginEdit(1);
        if (step.op == EditOp::Draw) {
            GR_StrokeData data = DT_TestPolyline(step.points);
            data.lineStyle.SetColorId(kKeepLine);
            access.AddStroke(data, LayerOf(drawing));
        } else if (step.op == EditOp::Delete) {
            access.RemoveStroke(picked);
        } else {
            GR_BezierPath2d moved = picked->GetPath();
            for (auto& p : moved.points) {
                p.x += float(step.by.x);
                p.y += float(step.by.y);
            }
            access.SetStrokePath(picked, moved);
        }
        if (rebuild)
            LayerOf(drawing)->InvalidateDerivedData();
        access.EndEdit();
        access.EndCommand();
    }
};

TEST_P(EditKeepsRegionsTests, EveryRandomEditEndsAsARebuildOfAllRegionsWould)
{
    std::mt19937 random(GetParam());
    std::vector<EditStep> steps;
    std::vector<KeepState> keptStates;
    int undoable = 0;
    int redoable = 0;
    while (steps.size() < 40) {
        EditStep step;
        if (!Choose(random, kept, undoable, redoable, step))
            continue;
        RunEdit(kept, step, false);
        if (step.op == EditOp::Undo) {
            --undoable;
            ++redoable;
        } else if (step.op == EditOp::Redo) {
            ++undoable;
            --redoable;
        } else {
            ++undoable;
            redoable = 0;
        }
        steps.push_back(step);
        keptStates.push_back(StateOf(kept));
        // Now and then the kept regions are traced again from scratch: the
        // same lists in the same order, not only the same faces.
        if (steps.size() % 4 == 0) {
            GR_Layer* layer = LayerOf(kept);
            const std::string held = Regions(*layer);
            layer->InvalidateDerivedData();
            ASSERT_EQ(held, Regions(*layer)) << "after step " << steps.size();
        }
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        RunEdit(rebuilt, steps[i], true);
        const KeepState expected = StateOf(rebuilt);
        ASSERT_EQ(keptStates[i].regions, expected.regions) << "after step " << i + 1;
        ASSERT_TRUE(keptStates[i].bytes == expected.bytes) << "saved layers differ after step " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Random, EditKeepsRegionsTests, ::testing::Range(1u, 25u));

} // namespace
