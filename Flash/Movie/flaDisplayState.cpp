/*
 * Keeps one shared display list per kind while tags are read. Each depth maps through m_shapeAt or
 * m_spriteAt to its slot in m_shapes or m_sprites, and a removal only marks the slot dead and
 * drops the depth from the map. Fill copies the live slots, in slot order, into a frame and
 * records the depths it showed for the Previous queries. The stream pointer set by the caller goes
 * to that frame and to every later one until the caller changes it.
 */
#include "Movie/flaDisplayState.h"

#include "Movie/flaFrame.h"
#include "Records/flaPlacement.h"

flaPlacement* flaDisplayState::ShapePlacement(int depth) const
{
    const auto found = m_shapeAt.find(depth);
    return found == m_shapeAt.end() ? nullptr : m_shapes[found->second].placement;
}

flaPlacement* flaDisplayState::SpritePlacement(int depth) const
{
    const auto found = m_spriteAt.find(depth);
    return found == m_spriteAt.end() ? nullptr : m_sprites[found->second].placement;
}

// A depth already shown keeps its slot and colour transform and only swaps shape and placement; a
// new depth is appended with a null transform, which AppendShape turns into the frame's own.
void flaDisplayState::PlaceShape(flaShape* shape, flaPlacement* placement)
{
    if (!shape || !placement)
        return;
    const int depth = placement->GetDepth();
    const auto found = m_shapeAt.find(depth);
    if (found != m_shapeAt.end()) {
        m_shapes[found->second].shape = shape;
        m_shapes[found->second].placement = placement;
        return;
    }
    m_shapeAt.emplace(depth, m_shapes.size());
    m_shapes.push_back({shape, placement, nullptr, depth, true});
}

// Replacing on a shown depth leaves startFrame as it was, so the sprite's timeline keeps running.
void flaDisplayState::PlaceSprite(flaSprite* sprite, flaPlacement* placement, int startFrame)
{
    if (!sprite || !placement)
        return;
    const int depth = placement->GetDepth();
    const auto found = m_spriteAt.find(depth);
    if (found != m_spriteAt.end()) {
        m_sprites[found->second].sprite = sprite;
        m_sprites[found->second].placement = placement;
        return;
    }
    m_spriteAt.emplace(depth, m_sprites.size());
    m_sprites.push_back({sprite, placement, startFrame, depth, true});
}

// Rebuilds only when at least 64 slots are dead and they make up at least half of all slots: 100
// slots with 64 gaps compact, 200 with 64 do not. Live slots keep their order, and the map is
// refilled with their new positions.
template <class Entry>
void flaDisplayState::Compact(std::vector<Entry>& entries, std::unordered_map<int, size_t>& at, size_t& gaps)
{
    if (gaps < 64 || gaps * 2 < entries.size())
        return;
    std::vector<Entry> live;
    live.reserve(entries.size() - gaps);
    at.clear();
    for (const Entry& entry : entries) {
        if (!entry.live)
            continue;
        at.emplace(entry.depth, live.size());
        live.push_back(entry);
    }
    entries.swap(live);
    gaps = 0;
}

void flaDisplayState::RemoveShape(int depth)
{
    const auto found = m_shapeAt.find(depth);
    if (found == m_shapeAt.end())
        return;
    // The depth leaves the map at once, so Has* reports it gone and a later place on it appends at
    // the end, as a frame's own list would after an erase.
    m_shapes[found->second].live = false;
    m_shapeAt.erase(found);
    ++m_shapeGaps;
    Compact(m_shapes, m_shapeAt, m_shapeGaps);
}

void flaDisplayState::RemoveSprite(int depth)
{
    const auto found = m_spriteAt.find(depth);
    if (found == m_spriteAt.end())
        return;
    m_sprites[found->second].live = false;
    m_spriteAt.erase(found);
    ++m_spriteGaps;
    Compact(m_sprites, m_spriteAt, m_spriteGaps);
}

void flaDisplayState::ReplaceShapePlacement(flaPlacement* placement)
{
    const auto found = placement ? m_shapeAt.find(placement->GetDepth()) : m_shapeAt.end();
    if (found != m_shapeAt.end())
        m_shapes[found->second].placement = placement;
}

void flaDisplayState::ReplaceSpritePlacement(flaPlacement* placement)
{
    const auto found = placement ? m_spriteAt.find(placement->GetDepth()) : m_spriteAt.end();
    if (found != m_spriteAt.end())
        m_sprites[found->second].placement = placement;
}

void flaDisplayState::SetColorTransform(flaColorTransform* transform, int depth)
{
    // A null transform or a depth without a shape changes nothing; sprites take no transform here.
    const auto found = transform ? m_shapeAt.find(depth) : m_shapeAt.end();
    if (found != m_shapeAt.end())
        m_shapes[found->second].transform = transform;
}

void flaDisplayState::Fill(flaFrame& frame, int k)
{
    m_previousShapes.clear();
    m_previousSprites.clear();
    // The map sizes count only live slots, so the frame reserves exactly what is appended.
    frame.ReserveObjects(m_shapeAt.size(), m_spriteAt.size());
    for (const ShapeEntry& entry : m_shapes) {
        if (!entry.live)
            continue;
        frame.AppendShape(entry.shape, entry.placement, entry.transform);
        m_previousShapes.insert(entry.depth);
    }
    for (const SpriteEntry& entry : m_sprites) {
        if (!entry.live)
            continue;
        // The sprite's own frame counts from its startFrame: a sprite placed with startFrame 5 and
        // filled into frame 8 shows its frame 3.
        frame.AppendSprite(entry.sprite, entry.placement, k - entry.startFrame);
        m_previousSprites.insert(entry.depth);
    }
    if (stream)
        frame.SetStreamSound(stream);
}
