#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CCanvasObj;
class CGraphicOps;
class VS_Canvas;

// The drawing layers of one canvas view and the frame loop that draws them
// into the view's canvas, in list order, between BeginDrawing and
// EndDrawing. While a tool drags, an overlay mode lets a canvas that can
// save its background restore it and draw only the overlay on top.
class CCanvasObjList
{
public:
    CCanvasObjList() = default;
    CCanvasObjList(const CCanvasObjList&) = delete;
    CCanvasObjList& operator=(const CCanvasObjList&) = delete;
    // Deletes the layers, then the owned canvas.
    ~CCanvasObjList();

    void SetTarget(void* view, VS_Canvas* canvas);
    void* GetView() const { return m_view; }
    VS_Canvas* GetCanvas() const { return m_canvas; }
    // The list deletes this canvas with itself.
    void SetOwnedCanvas(VS_Canvas* canvas) { m_ownedCanvas = canvas; }

    // The list takes ownership of added layers.
    void Add(CCanvasObj* layer);
    // Before the first occurrence of `before`; appended when it is absent.
    void Insert(CCanvasObj* layer, CCanvasObj* before);
    // Deletes the layer when it is in the list.
    void Remove(CCanvasObj* layer);
    size_t Count() const { return m_layers.size(); }
    CCanvasObj* At(size_t i) const { return m_layers[i]; }

    void Invalidate();
    void PrepareDraw() {}
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);

    void DrawLayers(CGraphicOps& ops, size_t first);
    // Clears the canvas only when drawing from the first layer.
    void Draw(CGraphicOps& ops, size_t first = 0);
    void DrawWithExtra(CGraphicOps& ops, CCanvasObj* extra);
    void DrawOverlayObject(CGraphicOps& ops, CCanvasObj* object);
    void DrawOverlayRestoring(CGraphicOps& layerOps, CGraphicOps& overlayOps, CCanvasObj* overlay,
                              int32_t overlayIsLayer);
    int32_t BeginOverlay();
    int32_t EndOverlay();

private:
    std::vector<CCanvasObj*> m_layers;
    void* m_view = nullptr;
    VS_Canvas* m_canvas = nullptr;
    VS_Canvas* m_ownedCanvas = nullptr;
    int32_t m_overlay = 0;
};
