// Random gestures and keys through the scene tool manager of a real scene
// view (picking through its off-screen pass on Mesa) over a seeded scene
// that the input first bends: positions, turns and scales of its levels,
// pegs scaled to nothing included. A crash, a leak or an overflow is a
// finding; so is a document recorded by a gesture that does not reload, or
// that reloads holding a value that is no number.

#include "support/SceneViewTestScene.h"

#include "Archive/CPersistentType.h"
#include "Archive/DB_Exception.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Curves/C3DFunctionPoint.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CFunctionBase.h"
#include "Events/NSEventModifiers.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Manager/SP_SceneToolFactory.h"
#include "Manager/SP_StandardSceneToolFactory.h"
#include "Pegs/AS_CommonPegLevel.h"

#include "GraphicsContexts/GLContextObject.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

// Every input builds a scene view, whose canvas asks for an off-screen
// OpenGL context; Mesa's software renderer compiles its shaders afresh in
// each new context, which cost seconds an input. The link wraps the two
// context functions (see CMakeLists.txt) so that an ended off-screen
// context goes back to a pool with its state as it was made, and the next
// canvas gets it pointed at its own pixels.
extern "C" GLContextRef __real__Z32GLContext_CreateOffScreenContextPviii(void* buffer, int width, int height,
                                                                          int rowBytes);
extern "C" void __real__Z17GLContext_ReleaseP15GLContextObject(GLContextRef context);

namespace {

struct SceneToolGestureFuzzerContexts {
    std::vector<GLContextRef> made;
    std::vector<GLContextRef> idle;
};

SceneToolGestureFuzzerContexts& SceneToolGestureFuzzerPool()
{
    static SceneToolGestureFuzzerContexts* pool = new SceneToolGestureFuzzerContexts;
    return *pool;
}

bool SceneToolGestureFuzzerPooled(GLContextRef context)
{
    for (GLContextRef made : SceneToolGestureFuzzerPool().made)
        if (made == context)
            return true;
    return false;
}

// The state a context had when made: every attribute and client attribute
// group on their stacks, the matrices at identity.
void SceneToolGestureFuzzerPristine()
{
    for (GLenum mode : {GLenum(GL_TEXTURE), GLenum(GL_PROJECTION), GLenum(GL_MODELVIEW)}) {
        glMatrixMode(mode);
        glLoadIdentity();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
}

} // namespace

extern "C" GLContextRef __wrap__Z32GLContext_CreateOffScreenContextPviii(void* buffer, int width, int height,
                                                                          int rowBytes)
{
    SceneToolGestureFuzzerContexts& pool = SceneToolGestureFuzzerPool();
    if (!pool.idle.empty()) {
        GLContextRef context = pool.idle.back();
        pool.idle.pop_back();
        GLContext_SetOffScreen(context, buffer, width, height, rowBytes);
        return context;
    }
    GLContextRef context = __real__Z32GLContext_CreateOffScreenContextPviii(buffer, width, height, rowBytes);
    if (!context)
        return nullptr;
    GLContextRef previous = GLContext_CurrentContext();
    GLContext_MakeCurrentContext(context);
    SceneToolGestureFuzzerPristine();
    if (previous)
        GLContext_MakeCurrentContext(previous);
    pool.made.push_back(context);
    return context;
}

// Each input makes and frees many small objects (curve samples, display
// lists): filling every new block and keeping 256 MB of freed ones cost
// this fuzzer a third of its time in fresh pages. Freed blocks still stay
// poisoned long enough for a use after free of the same input to be caught.
// Recording the thirty callers of every allocation and free took a quarter
// of what was left; eight still place a finding, and catch just as much.
extern "C" const char* __asan_default_options()
{
    return "max_malloc_fill_size=0:quarantine_size_mb=32:malloc_context_size=8";
}

// Each input covers tens of thousands of features (a whole scene drawn,
// saved and read back), and libFuzzer's entropic schedule looks every one of
// them up among its rarest on every run: that bookkeeping took twice the
// time of the input itself. The plain schedule runs the same inputs more
// than twice as often; a -entropic flag given on the command line, which
// comes after this one, still decides.
// Mesa's software renderer hands each draw of a view this small to one
// thread per core and waits for them all: on six cores the handing over
// cost as much as the rest of the input. It rasterizes the same pixels in
// the calling thread (unless LP_NUM_THREADS is set already).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("LP_NUM_THREADS", "0", 0);
    static std::vector<char*> args;
    static char plain[] = "-entropic=0";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), plain);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" void __wrap__Z17GLContext_ReleaseP15GLContextObject(GLContextRef context)
{
    if (!context || !SceneToolGestureFuzzerPooled(context)) {
        __real__Z17GLContext_ReleaseP15GLContextObject(context);
        return;
    }
    GLContext_MakeCurrentContext(context);
    glPopClientAttrib();
    glPopAttrib();
    SceneToolGestureFuzzerPristine();
    context->DoneCurrent();
    SceneToolGestureFuzzerPool().idle.push_back(context);
}

// A drawing element that fills a fixed rectangle; unlike the tests' seeded
// elements it is exposed by real cells, so that it is stored as it shows.
class SceneToolGestureFuzzerElement : public AS_VectorGraphicLevelObj {
public:
    // Read back from an archive.
    SceneToolGestureFuzzerElement() = default;
    SceneToolGestureFuzzerElement(int32_t id, const char* name, RECT shown, uint32_t rgb)
        : AS_VectorGraphicLevelObj(id, new AS_CommonVectorDrawingLevel(name)), m_rect(shown), m_fill(rgb)
    {
        for (int32_t frame = 0; frame < 13; ++frame)
            SetCellDrawing("1", frame);
    }
    RECT GetBoundsAt(int32_t) override { return m_rect; }
    void DrawFrame(CGraphicOps& ops, int32_t) override
    {
        VS_Canvas* canvas = ops.GetCanvas();
        const CM_RGBA c = ops.ColorFromRGB(m_fill);
        canvas->Color(VS_Color(c.r, c.g, c.b, c.a));
        canvas->BeginTriangleStrip();
        canvas->Vertex(UT_Vector3(m_rect.left, m_rect.top, 0));
        canvas->Vertex(UT_Vector3(m_rect.right, m_rect.top, 0));
        canvas->Vertex(UT_Vector3(m_rect.left, m_rect.bottom, 0));
        canvas->Vertex(UT_Vector3(m_rect.right, m_rect.bottom, 0));
        canvas->End();
    }

private:
    RECT m_rect{0, 0, 0, 0};
    uint32_t m_fill = 0;
};

template <> struct DB_ClassId<SceneToolGestureFuzzerElement> { static constexpr uint16_t value = 975; };

namespace {

// The seeded scene's elements replaced by ones that store what they show,
// placed as the seeded ones are: one on each peg, one free.
struct SceneToolGestureFuzzerElements {
    explicit SceneToolGestureFuzzerElements(SceneLayerScene& s)
    {
        for (int32_t id : {104, 105, 106})
            s.scene->RemoveLevel(id, 0);
        onA = new SceneToolGestureFuzzerElement(107, "OnA", RECT{-40, -30, 40, 30}, 0x3030C0);
        onB = new SceneToolGestureFuzzerElement(108, "OnB", RECT{-50, -50, 50, 50}, 0x30A030);
        free = new SceneToolGestureFuzzerElement(109, "Free", RECT{-180, -140, 120, 100}, 0xC08040);
        for (AS_DopeSheetLevelObj* level : std::initializer_list<AS_DopeSheetLevelObj*>{free, onA, onB})
            s.scene->AddLevel(level);
        AS_SPCompositionOrder* order = s.scene->GetSPCompositionOrder();
        order->ReparentNode(order->FindNode(107), order->FindNode(102));
        order->ReparentNode(order->FindNode(108), order->FindNode(103));
        for (int32_t id : {107, 108, 109}) {
            order->SetNodeFlag4(order->FindNode(id), 1);
            order->SetNodeFlag5(order->FindNode(id), 1);
        }
        free->SetPositionFB(-200);
        onB->SetAngle(20);
    }
    AS_BaseLevelElement* onA = nullptr;
    AS_BaseLevelElement* onB = nullptr;
    AS_BaseLevelElement* free = nullptr;
};

// The input read a byte at a time; zeros once it runs out.
class SceneToolGestureFuzzerInput {
public:
    SceneToolGestureFuzzerInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int32_t Int(int32_t low, int32_t high) { return low + int32_t((Byte() | Byte() << 8) % uint32_t(high - low + 1)); }
    template <typename T> T Pick(std::initializer_list<T> values) { return values.begin()[Byte() % values.size()]; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void SceneToolGestureFuzzerFail(const char* what, double value)
{
    std::fprintf(stderr, "scene tool fuzzer: %s (%g)\n", what, value);
    std::abort();
}

void SceneToolGestureFuzzerCheck(const char* what, double value)
{
    if (std::isnan(value))
        SceneToolGestureFuzzerFail(what, value);
}

void SceneToolGestureFuzzerCheckLevel(AS_DopeSheetLevelObj* level)
{
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level)) {
        for (double v : std::initializer_list<double>{element->GetPositionEW(), element->GetPositionNS(), element->GetPositionFB(),
                         element->GetRotationPivotEW(), element->GetRotationPivotNS(), element->GetRotationPivotFB(),
                         element->GetScalingPivotEW(), element->GetScalingPivotNS(), element->GetAngle(),
                         element->GetScaleEW(), element->GetScaleNS()})
            SceneToolGestureFuzzerCheck("element", v);
    }
    if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level)) {
        for (double v : std::initializer_list<double>{camera->GetPositionEW(), camera->GetPositionNS(), camera->GetPositionFB(),
                         camera->GetFieldOfView(), camera->GetWidth(), camera->GetHeight()})
            SceneToolGestureFuzzerCheck("camera", v);
        for (int32_t frame = 0; frame < 12; ++frame)
            SceneToolGestureFuzzerCheck("camera field of view", camera->GetFieldOfViewAt(frame));
    }
    auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
    AS_CommonPegLevel* shared = peg ? peg->GetSharedData() : nullptr;
    if (!shared)
        return;
    for (double v : std::initializer_list<double>{peg->GetOffsetEW(), peg->GetOffsetNS(), peg->GetOffsetFB(), shared->GetBaseScaleX(),
                     shared->GetBaseScaleY(), shared->GetBaseAngle()})
        SceneToolGestureFuzzerCheck("peg", v);
    for (const C3DFunctionPoint* p : shared->GetPath()->GetPoints())
        for (double v : std::initializer_list<double>{p->GetX(), p->GetY(), p->GetZ(), p->GetTime()})
            SceneToolGestureFuzzerCheck("path point", v);
    for (int32_t frame = 0; frame < 12; ++frame) {
        const C3DPoint at = peg->GetPathPositionAt(frame);
        const C3DPoint pivot = shared->GetPivotPath()->GetPositionAt(frame);
        for (double v : std::initializer_list<double>{at.GetX(), at.GetY(), at.GetZ(), pivot.GetX(), pivot.GetY(), pivot.GetZ(),
                         shared->GetRotationCurve()->Evaluate(frame), peg->GetScaleXAt(frame), peg->GetScaleYAt(frame)})
            SceneToolGestureFuzzerCheck("peg curves", v);
    }
}

void SceneToolGestureFuzzerCheckSet(const CAnimationSetObj& set)
{
    for (int32_t s = 0; s < set.GetSceneCount(); ++s) {
        CDopeSheetObj* scene = set.GetSceneAt(s);
        for (int32_t i = 0; i < scene->GetLevelCount(); ++i)
            SceneToolGestureFuzzerCheckLevel(scene->GetLevelAtEntry(i));
    }
}

// The document as recorded, written and read back: it must load, and hold
// numbers only. Reading is the costly half, and undo and redo come back to
// documents already read: bytes this input has read once are not read again
// (the same bytes load the same way).
void SceneToolGestureFuzzerReload(const CAnimationSetObj& set, std::vector<Bytes>& read)
{
    Bytes bytes = SavedBytes(set);
    for (const Bytes& seen : read)
        if (seen == bytes)
            return;
    read.push_back(bytes);
    std::unique_ptr<CAnimationSetObj> loaded;
    try {
        loaded = LoadedSet(bytes);
    } catch (const DB_Exception& e) {
        std::fprintf(stderr, "scene tool fuzzer: %s\n", e.GetMessage().c_str());
        SceneToolGestureFuzzerFail("a recorded document does not reload", double(bytes.size()));
    }
    SceneToolGestureFuzzerCheckSet(*loaded);
}

// The scene bent by the input before the gestures.
void SceneToolGestureFuzzerBend(SceneLayerScene& s, SceneToolGestureFuzzerElements& e,
                                 SceneToolGestureFuzzerInput& in)
{
    const int32_t count = in.Byte() % 6;
    for (int32_t i = 0; i < count; ++i) {
        const double value = in.Pick<double>({0.0, 1e-50, -1.0, 0.5, 2.0, 45.0, -300.0, 1e6});
        switch (in.Byte() % 8) {
        case 0: (in.Byte() & 1 ? s.pegA : s.pegB)->GetSharedData()->SetBaseScaleX(value); break;
        case 1: (in.Byte() & 1 ? s.pegA : s.pegB)->GetSharedData()->SetBaseScaleY(value); break;
        case 2: in.Pick({e.free, e.onA, e.onB})->SetScaleEW(value); break;
        case 3: in.Pick({e.free, e.onA, e.onB})->SetAngle(value); break;
        case 4: in.Pick({e.free, e.onA, e.onB})->SetPositionFB(value); break;
        case 5: (in.Byte() & 1 ? s.pegA : s.pegB)->SetOffsetFB(value); break;
        case 6: s.camera->positionEW = value; break;
        default: s.settings.SetCurrentFrame(in.Int(0, 12)); break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (Foundation_RegisterPersistentTypes(), Bitmaps_RegisterPersistentTypes(), true);
    static const CPersistentType<SceneToolGestureFuzzerElement> element("SceneToolGestureFuzzerElement");
    (void)registered;
    static SP_StandardSceneToolFactory factory;
    SP_SetSceneToolFactory(&factory);
    NSEventRef_clearCurrentEvent();
    SceneToolGestureFuzzerInput in(data, size);
    const int32_t kind = in.Pick({int32_t(CSceneView::kCameraView), int32_t(CSceneView::kSideView),
                                  int32_t(CSceneView::kTopView)});
    {
        SceneViewTestScene scene(kind, RECT{0, 0, 160, 120});
        SP_ScenePlanningToolManagerImp* manager = SP_ScenePlanningToolManagerImp::GetInstanceImp();
        if (!scene.attached || !manager) {
            std::fprintf(stderr, "scene tool fuzzer: no off-screen OpenGL here\n");
            std::abort();
        }
        manager->SetCurrentView(scene.view);
        SP_SelectionManager& selection = SP_SelectionMgrObservable::Instance();
        selection.SetScene(&scene.seeded.set);
        SceneLayerScene& s = scene.seeded;
        SceneToolGestureFuzzerElements e(s);
        SceneToolGestureFuzzerBend(s, e, in);
        std::vector<Bytes> read;
        SceneToolGestureFuzzerReload(s.set, read);
        UT_UndoRedoManager& history = *s.set.GetCommandHistory();
        scene.Draw();
        const float pressure = 1.0f;
        for (int32_t step = 0; step < 64 && !in.Empty(); ++step) {
            const size_t recorded = history.GetUndoCount();
            switch (in.Byte() % 10) {
            case 0: manager->SetTool(in.Int(kSP_ToolSelect, kSP_ToolZoom)); break;
            case 1: {
                AS_DopeSheetLevelObj* level =
                    in.Pick<AS_DopeSheetLevelObj*>({s.camera, s.pegA, s.pegB, e.free, e.onA, e.onB, nullptr});
                if (level)
                    selection.Select(level);
                else
                    selection.ClearSelection();
                break;
            }
            case 2:
                NSEventRef_setCurrentEventModifiers(
                    in.Pick<uint32_t>({0u, kNSHostShift, kNSHostAlt, kNSHostCtrl, kNSHostShift | kNSHostAlt}));
                break;
            case 3:
            case 4:
            case 5: {
                const POINT p{in.Int(-20, 180), in.Int(-20, 140)};
                const int32_t mouse = in.Pick<int32_t>({SP_ScenePlanningToolManagerImp::kButtonDown,
                                                        SP_ScenePlanningToolManagerImp::kDrag,
                                                        SP_ScenePlanningToolManagerImp::kDrag,
                                                        SP_ScenePlanningToolManagerImp::kButtonUp,
                                                        SP_ScenePlanningToolManagerImp::kDoubleClick});
                manager->OnMouseEvent(mouse, 0, &p, &pressure, 1, nullptr);
                break;
            }
            case 6:
                manager->OnKeyDown(in.Pick<uint16_t>({123, 124, 125, 126, 51, 117, 36, 49}), in.Int(1, 4), 0);
                break;
            case 7: scene.Draw(); break;
            case 8: {
                AS_PegLevelObj* peg = in.Byte() & 1 ? s.pegA : s.pegB;
                const int32_t points = int32_t(peg->GetSharedData()->GetPath()->GetPoints().size());
                if (points > 0)
                    selection.SelectPathPoint(peg, in.Int(0, points - 1));
                break;
            }
            default:
                if (!manager->GetCurrentTool() || !manager->GetCurrentTool()->IsTracking())
                    (in.Byte() & 1) ? history.Undo() : history.Redo();
                break;
            }
            if (history.GetUndoCount() != recorded)
                SceneToolGestureFuzzerReload(s.set, read);
        }
        if (SP_CanvasTool* tool = manager->GetCurrentTool(); tool && tool->IsTracking())
            tool->FinishTracking();
        SceneToolGestureFuzzerReload(s.set, read);
        NSEventRef_clearCurrentEvent();
        selection.ClearSelection();
    }
    SP_SetSceneToolFactory(nullptr);
    return 0;
}
