#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class AS_DopeSheetDrawingObj;
class CM_PaletteList;
class NSObjectHolder;

// The exposure sheet's 50 x 50 pictures of the drawings in its cells, kept
// with the content's change counter at the time they were drawn so that a
// picture is drawn again only after an edit.
class DS_ThumbnailCache
{
public:
    // Draws a drawing into a holder: (holder, drawing, colour index, width,
    // height, palette list). The exposure sheet passes the light table's
    // element drawing.
    using Drawer = std::function<void(NSObjectHolder&, AS_DopeSheetDrawingObj*, int32_t, int32_t, int32_t,
                                      CM_PaletteList*)>;

    struct Key
    {
        int32_t sceneId;
        int32_t levelId;
        int32_t drawingKey;
        bool operator<(const Key& o) const
        {
            if (sceneId != o.sceneId)
                return sceneId < o.sceneId;
            if (levelId != o.levelId)
                return levelId < o.levelId;
            return drawingKey < o.drawingKey;
        }
    };
    struct Entry
    {
        int32_t stamp = 0;
        std::unique_ptr<NSObjectHolder> image;
    };

    explicit DS_ThumbnailCache(Drawer drawer);

    // How the program draws its drawings' pictures, installed at start-up
    // from the canvas views (which this library cannot link); until then it
    // draws nothing. The exposure sheet's cache draws through it.
    static void InstallDrawer(Drawer drawer);
    static void DrawInstalled(NSObjectHolder& holder, AS_DopeSheetDrawingObj* drawing, int32_t color, int32_t width,
                              int32_t height, CM_PaletteList* palettes);
    ~DS_ThumbnailCache();

    // The picture of the drawing, drawn again when the entry is new, when
    // the content's change counter differs from the stored one or when the
    // drawing has no content. None without a drawing.
    NSObjectHolder* GetThumbnail(int32_t sceneId, int32_t levelId, AS_DopeSheetDrawingObj* drawing,
                                 CM_PaletteList* palettes);
    // 1 without a drawing, without an entry, or when the stored stamp is the
    // content's (0 for no content).
    int32_t IsUpToDate(int32_t sceneId, int32_t levelId, AS_DopeSheetDrawingObj* drawing);
    // The next request draws the picture again.
    void Invalidate(int32_t sceneId, int32_t levelId, AS_DopeSheetDrawingObj* drawing);
    // Drops the pictures of one level of one scene.
    void RemoveLevel(int32_t sceneId, int32_t levelId);
    Entry* Find(int32_t sceneId, int32_t levelId, int32_t drawingKey);
    void Clear();
    size_t GetCount() const { return m_entries.size(); }

    // The content's change counter; 0 for no content or content whose file
    // cannot be read.
    static int32_t ContentStamp(AS_DopeSheetDrawingObj* drawing, bool* hasContent);

private:
    Drawer m_drawer;
    std::map<Key, Entry> m_entries;
};
