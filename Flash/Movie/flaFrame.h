#pragma once
// One frame of a movie in memory: its complete display list (every shape it
// shows, with its placement and colour transform), the sounds it starts, the
// stream sound that plays a block in it and its background colour. Writing
// compares it with the frame before and emits only the changes.

#include "Movie/flaSoundInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

class flaActionList;
class flaColorTransform;
class flaDump;
class flaPlacement;
class flaShape;
class flaSound;
class flaSprite;
class flaStyle;

class flaFrame {
public:
    flaFrame(int width, double aspect);
    ~flaFrame();
    flaFrame(const flaFrame&) = delete;
    flaFrame& operator=(const flaFrame&) = delete;

    // The movie's width in pixels and aspect when the frame was made.
    int GetWidth() const { return m_width; }
    double GetAspect() const { return m_aspect; }

    int GetReportId() const { return m_reportId; }
    void SetReportId(int reportId) { m_reportId = reportId; }

    // Neither the shape nor the placement is owned; a placement may be shared
    // by the frames that show it.
    bool PlaceShape(flaShape* shape, flaPlacement* placement);
    bool RemoveShape(int depth);
    bool ReplaceShapePlacement(flaPlacement* placement);
    bool SetColorTransform(flaColorTransform* transform, int depth);

    // A sprite on a new depth starts at spriteFrame of its own timeline; one
    // replaced on its depth keeps the frame it had.
    bool PlaceSprite(flaSprite* sprite, flaPlacement* placement, int spriteFrame);
    bool RemoveSprite(int depth);
    bool ReplaceSpritePlacement(flaPlacement* placement);

    // Append without looking for the depth, for a caller that knows it is
    // not in the frame yet; a null transform leaves the frame's own.
    void ReserveObjects(size_t shapes, size_t sprites);
    void AppendShape(flaShape* shape, flaPlacement* placement, flaColorTransform* transform);
    void AppendSprite(flaSprite* sprite, flaPlacement* placement, int spriteFrame);

    int GetShapeCount() const { return static_cast<int>(m_shapes.size()); }
    flaShape* GetShape(int i) const;
    flaPlacement* GetShapePlacement(int i) const;
    flaColorTransform* GetShapeColorTransform(int i) const;
    flaShape* ShapeAtDepth(int depth) const;
    flaPlacement* ShapePlacementAtDepth(int depth) const;
    flaColorTransform* ColorTransformAtDepth(int depth) const;

    int GetSpriteCount() const { return static_cast<int>(m_sprites.size()); }
    flaSprite* GetSprite(int i) const;
    flaPlacement* GetSpritePlacement(int i) const;
    // The frame of the sprite's own timeline shown, from 0; -1 when absent.
    int GetSpriteFrame(int i) const;
    flaSprite* SpriteAtDepth(int depth) const;
    flaPlacement* SpritePlacementAtDepth(int depth) const;
    int SpriteFrameAtDepth(int depth) const;

    void SetStreamSound(flaSound* sound) { m_streamSound = sound; }
    flaSound* GetStreamSound() const { return m_streamSound; }
    void AddStartSound(const flaSoundInfo& info) { m_startSounds.push_back(info); }
    int GetStartSoundCount() const { return static_cast<int>(m_startSounds.size()); }
    const flaSoundInfo* GetStartSound(int i) const;

    // The background: a style of the background kind with the given colour.
    void AssignBackground(const flaStyle& style);
    const flaStyle& BackgroundStyle() const { return *m_background; }

    // Defines every shape of the frame not yet defined.
    void WriteShapeDefinitions(flaDump& writer) const;
    // Writes every sprite of the frame not yet written.
    void WriteSpriteDefinitions(flaDump& writer) const;
    // The definitions first needed here and the display-list changes against
    // the previous frame (none for the first), then ShowFrame.
    void Write(flaDump& writer, const flaFrame* previous, bool writeBackground) const;

private:
    int IndexOfDepth(int depth) const;
    int SpriteIndexOfDepth(int depth) const;
    void WritePlacement(flaDump& writer, int i, bool move) const;
    void WriteSpritePlacement(flaDump& writer, int i, bool move) const;
    static void AddGotoActions(flaActionList& actions, int depth, int spriteFrame);
    static void WriteRemove(flaDump& writer, int depth);

    int m_reportId = 0;
    std::vector<flaShape*> m_shapes;
    std::vector<flaPlacement*> m_shapePlacements;
    std::vector<flaColorTransform*> m_shapeColorTransforms;
    std::unique_ptr<flaColorTransform> m_colorTransform;
    std::vector<flaSprite*> m_sprites;
    std::vector<flaPlacement*> m_spritePlacements;
    std::vector<int> m_spriteFrames;
    flaSound* m_streamSound = nullptr;
    std::vector<flaSoundInfo> m_startSounds;
    std::unique_ptr<flaStyle> m_background;
    int m_width;
    double m_aspect;
};
