#pragma once
// What every frame from the reader's current frame on shows while the tags
// of a movie are read. A display-list tag changes all later frames alike,
// so they share one list until a ShowFrame copies it into its frame: each
// tag costs the same however many frames follow. Entries keep the order a
// frame's own list would have (appended on a new depth, replaced in place,
// erased on removal); removed ones are left as gaps until they outnumber
// the live ones.

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class flaColorTransform;
class flaFrame;
class flaPlacement;
class flaShape;
class flaSound;
class flaSprite;

struct flaDisplayState {
    bool HasShape(int depth) const { return m_shapeAt.count(depth) != 0; }
    bool HasSprite(int depth) const { return m_spriteAt.count(depth) != 0; }
    // Null when the depth shows no shape (sprite).
    flaPlacement* ShapePlacement(int depth) const;
    flaPlacement* SpritePlacement(int depth) const;

    void PlaceShape(flaShape* shape, flaPlacement* placement);
    // A sprite new on its depth starts its timeline at startFrame.
    void PlaceSprite(flaSprite* sprite, flaPlacement* placement, int startFrame);
    void RemoveShape(int depth);
    void RemoveSprite(int depth);
    void ReplaceShapePlacement(flaPlacement* placement);
    void ReplaceSpritePlacement(flaPlacement* placement);
    void SetColorTransform(flaColorTransform* transform, int depth);

    // Copies the list into frame k (whose lists are empty) and remembers
    // which depths it shows for the tags of the next frame.
    void Fill(flaFrame& frame, int k);
    // What the frame last filled showed at the depth.
    bool PreviousHasShape(int depth) const { return m_previousShapes.count(depth) != 0; }
    bool PreviousHasSprite(int depth) const { return m_previousSprites.count(depth) != 0; }

    flaSound* stream = nullptr;

private:
    struct ShapeEntry {
        flaShape* shape;
        flaPlacement* placement;
        flaColorTransform* transform;
        int depth;
        bool live;
    };
    struct SpriteEntry {
        flaSprite* sprite;
        flaPlacement* placement;
        int startFrame;
        int depth;
        bool live;
    };
    template <class Entry>
    static void Compact(std::vector<Entry>& entries, std::unordered_map<int, size_t>& at, size_t& gaps);

    std::vector<ShapeEntry> m_shapes;
    std::unordered_map<int, size_t> m_shapeAt;
    size_t m_shapeGaps = 0;
    std::vector<SpriteEntry> m_sprites;
    std::unordered_map<int, size_t> m_spriteAt;
    size_t m_spriteGaps = 0;
    std::unordered_set<int> m_previousShapes;
    std::unordered_set<int> m_previousSprites;
};
