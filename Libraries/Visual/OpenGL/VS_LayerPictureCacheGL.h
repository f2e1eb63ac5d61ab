#pragma once

#include "Cache/VS_CanvasObjRef.h"
#include "Geometry/UT_Matrix4.h"

#include <cstdint>
#include <vector>

class VS_CanvasGL;

// Pictures of recorded layer lists, one texture each, for the frames in
// which neither the list nor the view changes: Mesa's software rasteriser
// then composites one quad per layer instead of painting every stroke
// again. A picture belongs to one list (by its handle) and one view state
// (matrices and viewport size); a new list or a new view never finds an
// old picture, and pictures not drawn for a few frames are dropped. A list
// gets its picture the second time it is drawn in the same view.
//
// Each full-screen quad costs about as much as a frame's whole budget
// allows on the software rasteriser, so pictures drawn one after another
// with nothing in between wait to be laid over the frame together, and a
// run of pictures seen twice gets one texture of its own: a frame of
// unchanged layers then lays one quad. The canvas lays what waits before
// it draws, reads or ends the frame (Flush).
//
// A run that is the first thing laid on a freshly cleared frame gets its
// texture over the background colour instead: opaque, it is copied into
// the frame (a block copy) rather than blended over it.
//
// While playback runs (SetHoldsFrames), a drawing is mostly shown for a frame
// or two and then replaced, so a picture made the second time its list is
// seen is seldom laid again. Instead the lists drawn straight onto a
// cleared frame are kept as that frame's pixels (one copy of the frame),
// and a next frame that draws the same lists in the same order onto the
// same paper gets those pixels copied back without drawing the lists or
// making their pictures. A frame that shows anything else draws as usual.
//
// When only some of the lists change (one level gets its next drawing while
// the others hold theirs), the frame's pixels up to the first list that
// changed are kept too (the base), and the next change there copies them
// instead of drawing those lists again. No new pictures are made while
// playback runs: lists over the change are drawn again, which on the
// software rasteriser costs less than laying frame-sized pictures. Pictures
// made before are laid as usual, and the held frame may be made of them as
// well as of lists drawn straight.
class VS_LayerPictureCacheGL
{
public:
    VS_LayerPictureCacheGL() = default;
    VS_LayerPictureCacheGL(const VS_LayerPictureCacheGL&) = delete;
    VS_LayerPictureCacheGL& operator=(const VS_LayerPictureCacheGL&) = delete;
    ~VS_LayerPictureCacheGL();

    // Draws the list through its picture, rasterising the picture first when
    // the list was drawn in this view before. The canvas is in a frame with
    // its context current.
    void Draw(VS_CanvasGL& canvas, const VS_CanvasObjRef& list);
    // Lays the pictures still waiting over the frame, in order, and ends the
    // run of lists drawn straight onto the cleared frame: called before
    // anything else is drawn or read. Nothing while a picture is being
    // rasterised (the list's drawing goes to the picture, not the frame) or
    // a list drawn straight into the frame.
    void Flush()
    {
        if (!m_rasterising && !m_replaying && (!m_waiting.empty() || m_heldLive || m_prefixOpen))
            FlushFrame();
    }
    // Frees every picture; the canvas's context must be current.
    void Clear();
    // Whether frames drawn again unchanged are copied from the frame before
    // instead of getting pictures (see above). Off by default.
    void SetHoldsFrames(bool holds) { m_holdsFrames = holds; }

    size_t Size() const { return m_pictures.size(); }
    // How many pictures were rasterised since construction.
    uint32_t Rasterised() const { return m_rasterised; }
    // How many textures were laid over frames since construction.
    uint32_t Laid() const { return m_laid; }
    // How many runs got a texture of their own since construction.
    uint32_t RunsMade() const { return m_runsMade; }
    // How many runs were copied into frames (not blended) since construction.
    uint32_t Copied() const { return m_copied; }
    // How many textures were allocated (not taken from the spares) since
    // construction.
    uint32_t TexturesMade() const { return m_texturesMade; }
    // How many lists were drawn straight into frames since construction.
    uint32_t Replayed() const { return m_replayed; }
    // How many frames were copied from the frame before since construction.
    uint32_t HeldFramesCopied() const { return m_heldCopied; }

private:
    struct Picture
    {
        VS_CanvasObjRef list;
        UT_Matrix4 modelView;
        UT_Matrix4 projection;
        int32_t width = 0;
        int32_t height = 0;
        uint32_t texture = 0;
        uint32_t lastFrame = 0;
        // Names the picture's texture in runs; never reused.
        uint64_t serial = 0;
        // Names the picture (list and view) in a held frame; never reused.
        uint64_t id = 0;
    };
    // Pictures laid one after another, by serial; the texture is made the
    // second time the run is seen.
    struct Run
    {
        std::vector<uint64_t> serials;
        int32_t width = 0;
        int32_t height = 0;
        uint32_t texture = 0;
        uint32_t lastFrame = 0;
        // Laid over an opaque clear to this colour (RGBA bytes) when
        // onPaper; over nothing otherwise.
        bool onPaper = false;
        uint32_t paper = 0;
    };
    struct Waiting
    {
        uint64_t serial = 0;
        uint32_t texture = 0;
    };
    Picture* Find(const VS_CanvasObjRef& list, const UT_Matrix4& modelView, const UT_Matrix4& projection, int32_t width,
                  int32_t height);
    Run* FindRun(const std::vector<uint64_t>& serials, int32_t width, int32_t height, bool onPaper, uint32_t paper);
    Picture* FindById(uint64_t id);
    // Draws a picture's list through its texture, rasterising it first when
    // seen in an earlier frame; straight into the frame otherwise.
    void DrawPicture(VS_CanvasGL& canvas, Picture& picture, bool seenBefore);
    void ReplayIntoFrame(VS_CanvasGL& canvas, const VS_CanvasObjRef& list, uint64_t id);
    // The first list of a frame: whether it opens on its paper, and whether
    // the held frame may stand for what follows.
    void StartFrame(VS_CanvasGL& canvas, const int32_t viewport[4]);
    void FlushFrame();
    // Copies the held frame in when every one of its lists came again; the
    // base and the lists after it that came otherwise.
    void EndHeld();
    // Keeps the frame's pixels as the held frame.
    void TakeHeld();
    // Keeps the frame's pixels so far, all lists, as the held frame's base.
    void TakeBase();
    // Copies the frame's rectangle into a texture of its size.
    bool CopyFrameInto(uint32_t texture, int32_t x, int32_t y, int32_t width, int32_t height);
    void DropHeld();
    void DropBase();
    void Rasterise(VS_CanvasGL& canvas, Picture& picture);
    void MakeRun(Run& run);
    void LayWaiting();
    // Copies an opaque run's texture into the frame's viewport.
    void CopyRun(const Run& run);
    // Copies an opaque texture into the frame at (x, y); false when it had
    // to be laid as a quad instead.
    bool CopyInto(uint32_t texture, int32_t width, int32_t height, int32_t x, int32_t y);
    void DropUnused(uint32_t frame);
    bool EnsureDepth(int32_t width, int32_t height);
    // A texture of the size for a picture or run: a spare one if any.
    uint32_t NewTexture(int32_t width, int32_t height);
    // Keeps a texture no longer needed as a spare, or deletes it.
    void Retire(uint32_t texture, int32_t width, int32_t height);

    std::vector<Picture> m_pictures;
    std::vector<Run> m_runs;
    struct Spare
    {
        uint32_t texture = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    std::vector<Waiting> m_waiting;
    std::vector<Spare> m_spares;
    int32_t m_waitingWidth = 0;
    int32_t m_waitingHeight = 0;
    // Where the waiting pictures go, and whether they are the first thing
    // on a frame cleared to m_waitingPaper.
    int32_t m_waitingX = 0;
    int32_t m_waitingY = 0;
    bool m_waitingOnPaper = false;
    uint32_t m_waitingPaper = 0;
    uint32_t m_frame = 0;
    uint32_t m_framebuffer = 0;
    uint32_t m_depth = 0;
    int32_t m_depthWidth = 0;
    int32_t m_depthHeight = 0;
    uint64_t m_nextSerial = 1;
    bool m_rasterising = false;
    // A list being drawn straight into the frame: its drawing ends nothing.
    bool m_replaying = false;

    // The frame kept while playback runs: the pictures whose lists made it,
    // in order, on its paper, and a texture of its pixels; and the base, the
    // pixels of that paper with the first lists of the frame (baseIds) only.
    struct HeldFrame
    {
        std::vector<uint64_t> ids;
        std::vector<uint64_t> baseIds;
        uint32_t base = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        uint32_t paper = 0;
        uint32_t texture = 0;
    };
    HeldFrame m_held;
    bool m_holdsFrames = false;
    VS_CanvasGL* m_canvas = nullptr;
    // This frame so far: its paper, then only the lists in m_prefix drawn
    // straight onto it.
    bool m_prefixOpen = false;
    std::vector<uint64_t> m_prefix;
    int32_t m_frameViewport[4] = {0, 0, 0, 0};
    uint32_t m_framePaper = 0;
    // This frame so far: nothing drawn but the first m_deferred.size() lists
    // of the held frame, which wait.
    bool m_heldLive = false;
    std::vector<uint64_t> m_deferred;
    uint32_t m_replayed = 0;
    uint32_t m_heldCopied = 0;
    uint32_t m_rasterised = 0;
    uint32_t m_laid = 0;
    uint32_t m_runsMade = 0;
    uint32_t m_copied = 0;
    uint32_t m_texturesMade = 0;
};
