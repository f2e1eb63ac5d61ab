// The view's drawing-layer list: frame brackets, layer order and ownership,
// the overlay modes; and the canvas scope it draws overlays with.
#include "support/RecordingCanvas.h"

#include "TestViewGraphics.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Cache/VS_ZVXBitmapHook.h"
#include "DisplayList/VS_CanvasObj.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "View/CCanvasObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "View/GR_CanvasScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs its draws and its end into a shared journal.
class CanvasObjListLayer : public CCanvasObj
{
public:
    // The journal is held by reference, so it must outlive the layer. In the fixture it is
    // declared before the list, so the layers the list still owns log their "~" entries while the
    // journal exists.
    CanvasObjListLayer(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(j) {}
    // The "~name" entry is how the tests see which layers the list deleted and which it left
    // alone.
    ~CanvasObjListLayer() override { journal.push_back("~" + name); }
    void Draw(CGraphicOps& ops) override
    {
        journal.push_back(name);
        // Keeps the canvas installed in the ops at draw time, so a test can check that the list
        // put its own canvas in before drawing.
        sawCanvas = ops.GetCanvas();
    }
    std::string name;
    std::vector<std::string>& journal;
    VS_Canvas* sawCanvas = nullptr;
};

// A recording canvas that can refuse frames and can save its background.
class CanvasObjListCanvas : public RecordingCanvas
{
public:
    // The Begin entry is logged even when the frame is refused. With refuse set, the base canvas
    // is never asked, and the list must then skip its layers and the matching End.
    bool BeginDrawing(const RECT* r, int32_t clear) override
    {
        journal->push_back("Begin(" + std::to_string(clear) + ")");
        return refuse ? false : RecordingCanvas::BeginDrawing(r, clear);
    }
    void EndDrawing(int32_t swap) override
    {
        journal->push_back("End");
        RecordingCanvas::EndDrawing(swap);
    }
    // Defaults to 1. A plain RecordingCanvas reports 0 here (see FreshCanvasState), so this
    // override is what lets the list take the save-and-restore overlay path.
    int32_t SupportsBackgroundRestore() override { return restores; }
    void SaveBackground() override
    {
        // Setting m_backgroundSaved lets the list see that a background is held. Discard clears it
        // again.
        journal->push_back("Save");
        m_backgroundSaved = 1;
    }
    void RestoreBackground() override { journal->push_back("Restore"); }
    void DiscardBackground() override
    {
        journal->push_back("Discard");
        m_backgroundSaved = 0;
    }
    // Switches m_canSaveBackground, which picks between the two overlay modes the tests exercise.
    void AllowBackgroundSaving(int32_t flag) { m_canSaveBackground = flag; }

    // Must be set before any frame or background call, since every override pushes to it without a
    // check. The fixture constructor sets it.
    std::vector<std::string>* journal = nullptr;
    bool refuse = false;
    int32_t restores = 1;
};

struct CanvasObjListFixture : ::testing::Test
{
    CanvasObjListFixture()
    {
        canvas.journal = &journal;
        // Binds the list to the fake view and to the fixture's canvas, which every frame then
        // draws into.
        list.SetTarget(view(), &canvas);
    }
    // The address of viewTag serves as a distinct view handle. It is passed to SetTarget and later
    // to TestViewGraphics_NeedsDisplayCount, which counts redisplay requests for it.
    NSViewRef view() { return reinterpret_cast<NSViewRef>(&viewTag); }
    CanvasObjListLayer* Add(const std::string& name)
    {
        // Heap-allocated because the list takes ownership: InsertRemoveAndOwnership shows that
        // Remove deletes a member layer. The raw pointer is returned only for inspection.
        auto* layer = new CanvasObjListLayer(name, journal);
        list.Add(layer);
        return layer;
    }

    int viewTag = 0;
    std::vector<std::string> journal;
    CanvasObjListCanvas canvas;
    CGraphicOps ops;
    CCanvasObjList list;
};

using CanvasObjListJournal = std::vector<std::string>;

} // namespace

TEST_F(CanvasObjListFixture, AFrameDrawsTheLayersInOrderIntoTheListsCanvas)
{
    CanvasObjListLayer* a = Add("a");
    Add("b");
    list.Draw(ops);
    EXPECT_EQ(journal, (CanvasObjListJournal{"Begin(1)", "a", "b", "End"}));
    EXPECT_EQ(a->sawCanvas, &canvas);
    EXPECT_EQ(ops.GetCanvas(), &canvas) << "the canvas stays installed";

    journal.clear();
    // The second argument is the first layer index to draw. Starting at layer 1 skips "a", and the
    // frame opens with Begin(0) instead of Begin(1).
    list.Draw(ops, 1);
    EXPECT_EQ(journal, (CanvasObjListJournal{"Begin(0)", "b", "End"})) << "a later first layer does not clear";
}

TEST_F(CanvasObjListFixture, ARefusedFrameDrawsNothingAndIsNotEnded)
{
    Add("a");
    canvas.refuse = true;
    list.Draw(ops);
    CanvasObjListLayer extra("extra", journal);
    // The extra layer lives on the stack and is never handed to the list. After a refused Begin
    // neither call draws a layer or the extra, and neither calls End.
    list.DrawWithExtra(ops, &extra);
    EXPECT_EQ(journal, (CanvasObjListJournal{"Begin(1)", "Begin(1)"}));
}

TEST_F(CanvasObjListFixture, InsertRemoveAndOwnership)
{
    CanvasObjListLayer* a = Add("a");
    CanvasObjListLayer* c = Add("c");
    auto* b = new CanvasObjListLayer("b", journal);
    // Inserting b before c gives the order a, b, c.
    list.Insert(b, c);
    auto* d = new CanvasObjListLayer("d", journal);
    CanvasObjListLayer stranger("stranger", journal);
    // The stranger is not in the list, so d goes to the end: a, b, c, d.
    list.Insert(d, &stranger);
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.At(1), b);
    EXPECT_EQ(list.At(3), d) << "inserted before a layer not in the list: appended";
    list.Remove(b);
    // Removing a layer the list does not hold changes nothing and deletes nothing. Only "~b"
    // appears; the stranger's own destructor runs at the end of the test.
    list.Remove(&stranger);
    EXPECT_EQ(journal, (CanvasObjListJournal{"~b"}));
    EXPECT_EQ(list.At(0), a);
    EXPECT_EQ(list.At(1), c);
}

TEST_F(CanvasObjListFixture, OverlayOnACanvasThatRestoresItsBackground)
{
    Add("a");
    CanvasObjListLayer tool("tool", journal);
    canvas.AllowBackgroundSaving(1);
    EXPECT_EQ(list.EndOverlay(), 0) << "no overlay was begun";
    EXPECT_EQ(list.BeginOverlay(), 1);
    CGraphicOps toolOps;
    // The first call saves the background, then restores it and opens a frame without clearing.
    // Only the tool is drawn; layer "a" is not redrawn.
    list.DrawOverlayRestoring(ops, toolOps, &tool, 0);
    EXPECT_EQ(journal, (CanvasObjListJournal{"Save", "Restore", "Begin(0)", "tool", "End"}));
    EXPECT_EQ(toolOps.GetCanvas(), nullptr) << "the overlay's view state gets its canvas back";
    journal.clear();
    EXPECT_EQ(list.EndOverlay(), 1);
    // Ending the overlay drops the saved background.
    EXPECT_EQ(journal, (CanvasObjListJournal{"Discard"}));
}

TEST_F(CanvasObjListFixture, OverlayWithoutBackgroundSavingRedrawsWholeFrames)
{
    // Clears the redisplay counters so the count checked at the end belongs to this test only.
    TestViewGraphics_Reset();
    Add("a");
    CanvasObjListLayer* tool = Add("tool");
    canvas.AllowBackgroundSaving(0);
    EXPECT_EQ(list.BeginOverlay(), 1);
    CGraphicOps toolOps;
    // Without background saving the tool is an ordinary list layer. The whole frame is redrawn
    // with clearing, and the tool appears once as a layer, with no Save or Restore.
    list.DrawOverlayRestoring(ops, toolOps, tool, 1);
    EXPECT_EQ(journal, (CanvasObjListJournal{"Begin(1)", "a", "tool", "End"})) << "the overlay is a layer: drawn once";
    EXPECT_EQ(list.EndOverlay(), 1);
    // Ending this kind of overlay asks the view for exactly one redisplay.
    EXPECT_EQ(TestViewGraphics_NeedsDisplayCount(view()), 1);
}

TEST(CanvasScope, InstallsOnceAndPutsThePreviousCanvasBack)
{
    RecordingCanvas first, second, third;
    CGraphicOps ops;
    ops.SetCanvas(&first);
    {
        // The scope remembers the first canvas and installs the second.
        GR_CanvasScope scope(ops, &second);
        EXPECT_EQ(ops.GetCanvas(), &second);
        // A second Install on a scope that already installed is ignored.
        scope.Install(ops, &third);
        EXPECT_EQ(ops.GetCanvas(), &second) << "a scope installs once";
    }
    EXPECT_EQ(ops.GetCanvas(), &first);
    GR_CanvasScope empty;
    // A default-constructed scope has nothing to put back, so Restore leaves the ops untouched.
    empty.Restore();
    EXPECT_EQ(ops.GetCanvas(), &first);
}

TEST(ZVXBitmapHook, PixelChangesAndTheBitmapsEndMarkItsListsStale)
{
    VS_CanvasObjManager& cache = VS_CanvasObjManager::Instance();
    RecordingCanvas canvas;
    auto* hook = new VS_ZVXBitmapHook();
    // The hook's owner id is the cache key the bitmap's lists are stored under. It must be
    // positive for the lookups below.
    const int32_t owner = int32_t(hook->GetOwnerId());
    ASSERT_GT(owner, 0);
    auto store = [&] {
        canvas.BeginCanvasObj();
        // Records an empty list and files it in the shared cache under this owner and canvas.
        cache.Store(owner, &canvas, VS_CanvasObjRef(canvas.DetachCanvasObj()), 0.0f);
    };
    {
        BM_ZVXBitmap bitmap;
        bitmap.SetHook(hook);
        store();
        bitmap.NotifyChanged();
        // NotifyChanged only marks the stored list stale. It vanishes from Find once
        // RemoveStaleForCanvas sweeps it.
        cache.RemoveStaleForCanvas(&canvas);
        EXPECT_FALSE(cache.Find(owner, &canvas, 0.0f, 2.0f).IsValid()) << "a change makes the lists stale";
        store();
    }
    // The bitmap has just gone out of scope. That also marks its lists stale, but the list stays
    // findable until the next sweep.
    ASSERT_TRUE(cache.Find(owner, &canvas, 0.0f, 2.0f).IsValid()) << "stale lists stay until removed";
    cache.RemoveStaleForCanvas(&canvas);
    EXPECT_FALSE(cache.Find(owner, &canvas, 0.0f, 2.0f).IsValid());
}
