/*
 * Holds a frame's display list as parallel vectors indexed alike (shape, placement and transform;
 * sprite, placement and own frame), filled either by the depth-aware Place and Remove calls or by
 * bulk Append after ReserveObjects. Write compares each entry with the same depth in the previous
 * frame and emits a new placement, a move, or a removal followed by a placement. It then removes
 * the depths the previous frame had and this one lacks. Sprite frames that do not simply advance
 * by one are corrected through goto actions, which are collected into one action list and written
 * after the display-list tags and the background, before the closing ShowFrame.
 */
#include "Movie/flaFrame.h"

#include "Movie/flaActionList.h"
#include "Movie/flaActionRecord.h"
#include "Movie/flaSprite.h"
#include "Records/flaColorTransform.h"
#include "Records/flaDump.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"

#include <string>
#include <unordered_set>

namespace {

// True only for a transform that exists and multiplies or adds.
bool flaFrameHasTerms(const flaColorTransform* transform)
{
    return transform && (transform->HasMultiply() || transform->HasAdd());
}

// Two transforms that both have terms are compared by Equals; otherwise only whether each one has
// terms matters.
bool flaFrameSameTransform(const flaColorTransform* a, const flaColorTransform* b)
{
    // A missing transform colours nothing, like one without terms.
    if (!flaFrameHasTerms(a) || !flaFrameHasTerms(b))
        return flaFrameHasTerms(a) == flaFrameHasTerms(b);
    return a->Equals(*b);
}

}  // namespace

// The frame owns a default transform, given to shapes placed without one, and its background
// style.
flaFrame::flaFrame(int width, double aspect)
    : m_colorTransform(std::make_unique<flaColorTransform>())
    , m_background(std::make_unique<flaStyle>())
    , m_width(width)
    , m_aspect(aspect)
{
    m_background->SetKind(flaStyle::kBackground);
    m_background->SetColor(160, 160, 160, 0);
}

flaFrame::~flaFrame() = default;

// A linear search of the shape placements; the position found indexes all three shape vectors, and
// -1 means the depth is absent.
int flaFrame::IndexOfDepth(int depth) const
{
    for (size_t i = 0; i < m_shapePlacements.size(); ++i)
        if (m_shapePlacements[i]->GetDepth() == depth)
            return static_cast<int>(i);
    return -1;
}

bool flaFrame::PlaceShape(flaShape* shape, flaPlacement* placement)
{
    if (!shape || !placement)
        return false;
    // A new depth is appended with the frame's default transform; a depth already shown is
    // replaced in place and keeps the transform it had. Sprites on the same depth are not checked.
    const int i = IndexOfDepth(placement->GetDepth());
    if (i < 0) {
        m_shapes.push_back(shape);
        m_shapePlacements.push_back(placement);
        m_shapeColorTransforms.push_back(m_colorTransform.get());
    } else {
        m_shapes[i] = shape;
        m_shapePlacements[i] = placement;
    }
    return true;
}

bool flaFrame::RemoveShape(int depth)
{
    const int i = IndexOfDepth(depth);
    if (i < 0)
        return false;
    // All three vectors are erased at the same index so they stay aligned; later entries move down
    // one.
    m_shapes.erase(m_shapes.begin() + i);
    m_shapePlacements.erase(m_shapePlacements.begin() + i);
    m_shapeColorTransforms.erase(m_shapeColorTransforms.begin() + i);
    return true;
}

bool flaFrame::ReplaceShapePlacement(flaPlacement* placement)
{
    const int i = placement ? IndexOfDepth(placement->GetDepth()) : -1;
    if (i < 0)
        return false;
    m_shapePlacements[i] = placement;
    return true;
}

bool flaFrame::SetColorTransform(flaColorTransform* transform, int depth)
{
    const int i = IndexOfDepth(depth);
    // An absent depth or a null transform leaves the entry untouched and returns false.
    if (i < 0 || !transform)
        return false;
    m_shapeColorTransforms[i] = transform;
    return true;
}

int flaFrame::SpriteIndexOfDepth(int depth) const
{
    for (size_t i = 0; i < m_spritePlacements.size(); ++i)
        if (m_spritePlacements[i]->GetDepth() == depth)
            return static_cast<int>(i);
    return -1;
}

bool flaFrame::PlaceSprite(flaSprite* sprite, flaPlacement* placement, int spriteFrame)
{
    if (!sprite || !placement)
        return false;
    // A replaced sprite keeps its entry in m_spriteFrames, so the spriteFrame argument only takes
    // effect on a new depth.
    const int i = SpriteIndexOfDepth(placement->GetDepth());
    if (i < 0) {
        AppendSprite(sprite, placement, spriteFrame);
    } else {
        m_sprites[i] = sprite;
        m_spritePlacements[i] = placement;
    }
    return true;
}

bool flaFrame::RemoveSprite(int depth)
{
    const int i = SpriteIndexOfDepth(depth);
    if (i < 0)
        return false;
    m_sprites.erase(m_sprites.begin() + i);
    m_spritePlacements.erase(m_spritePlacements.begin() + i);
    m_spriteFrames.erase(m_spriteFrames.begin() + i);
    return true;
}

bool flaFrame::ReplaceSpritePlacement(flaPlacement* placement)
{
    const int i = placement ? SpriteIndexOfDepth(placement->GetDepth()) : -1;
    if (i < 0)
        return false;
    m_spritePlacements[i] = placement;
    return true;
}

void flaFrame::ReserveObjects(size_t shapes, size_t sprites)
{
    m_shapes.reserve(shapes);
    m_shapePlacements.reserve(shapes);
    m_shapeColorTransforms.reserve(shapes);
    m_sprites.reserve(sprites);
    m_spritePlacements.reserve(sprites);
    m_spriteFrames.reserve(sprites);
}

// The caller must make sure the depth is new, since the index searches return only the first entry
// for a depth.
void flaFrame::AppendShape(flaShape* shape, flaPlacement* placement, flaColorTransform* transform)
{
    m_shapes.push_back(shape);
    m_shapePlacements.push_back(placement);
    m_shapeColorTransforms.push_back(transform ? transform : m_colorTransform.get());
}

void flaFrame::AppendSprite(flaSprite* sprite, flaPlacement* placement, int spriteFrame)
{
    m_sprites.push_back(sprite);
    m_spritePlacements.push_back(placement);
    m_spriteFrames.push_back(spriteFrame);
}

// Out-of-range indices, including the -1 of a missing depth, give null, which the AtDepth lookups
// rely on.
flaSprite* flaFrame::GetSprite(int i) const
{
    return i >= 0 && i < GetSpriteCount() ? m_sprites[i] : nullptr;
}

flaPlacement* flaFrame::GetSpritePlacement(int i) const
{
    return i >= 0 && i < GetSpriteCount() ? m_spritePlacements[i] : nullptr;
}

int flaFrame::GetSpriteFrame(int i) const
{
    return i >= 0 && i < GetSpriteCount() ? m_spriteFrames[i] : -1;
}

flaSprite* flaFrame::SpriteAtDepth(int depth) const { return GetSprite(SpriteIndexOfDepth(depth)); }

flaPlacement* flaFrame::SpritePlacementAtDepth(int depth) const
{
    return GetSpritePlacement(SpriteIndexOfDepth(depth));
}

int flaFrame::SpriteFrameAtDepth(int depth) const { return GetSpriteFrame(SpriteIndexOfDepth(depth)); }

flaShape* flaFrame::GetShape(int i) const
{
    return i >= 0 && i < GetShapeCount() ? m_shapes[i] : nullptr;
}

flaPlacement* flaFrame::GetShapePlacement(int i) const
{
    return i >= 0 && i < GetShapeCount() ? m_shapePlacements[i] : nullptr;
}

flaColorTransform* flaFrame::GetShapeColorTransform(int i) const
{
    return i >= 0 && i < GetShapeCount() ? m_shapeColorTransforms[i] : nullptr;
}

flaShape* flaFrame::ShapeAtDepth(int depth) const { return GetShape(IndexOfDepth(depth)); }

flaPlacement* flaFrame::ShapePlacementAtDepth(int depth) const
{
    return GetShapePlacement(IndexOfDepth(depth));
}

flaColorTransform* flaFrame::ColorTransformAtDepth(int depth) const
{
    return GetShapeColorTransform(IndexOfDepth(depth));
}

const flaSoundInfo* flaFrame::GetStartSound(int i) const
{
    return i >= 0 && i < GetStartSoundCount() ? &m_startSounds[i] : nullptr;
}

void flaFrame::AssignBackground(const flaStyle& style)
{
    // Only the colour is copied; the kind is reset so the stored style is always a background.
    m_background->SetKind(flaStyle::kBackground);
    m_background->SetColor(style.GetR(), style.GetG(), style.GetB(), style.GetA());
}

void flaFrame::WriteShapeDefinitions(flaDump& writer) const
{
    for (flaShape* shape : m_shapes)
        shape->Write(writer);
}

void flaFrame::WriteSpriteDefinitions(flaDump& writer) const
{
    for (flaSprite* sprite : m_sprites)
        sprite->Write(writer);
}

void flaFrame::WriteRemove(flaDump& writer, int depth)
{
    // A fixed two-byte tag header followed by the depth, truncated to 16 bits.
    writer.WriteU16(0x0702, 16, false);
    writer.WriteU16(static_cast<uint16_t>(depth), 16, false);
}

void flaFrame::WritePlacement(flaDump& writer, int i, bool move) const
{
    const flaPlacement& placement = *m_shapePlacements[i];
    const bool clip = placement.GetClip() != 0;
    const bool terms = flaFrameHasTerms(m_shapeColorTransforms[i]);
    // start marks the tag header, whose length field is patched once the body is known.
    const uint32_t start = writer.GetPosition();
    writer.WriteU16(clip ? 0x069F : 0x069D, 16, false);
    // PlaceFlagMove 0x01, HasCharacter 0x02, HasMatrix 0x04,
    // HasColorTransform 0x08, HasClipDepth 0x40.
    uint8_t flags = move ? 0x05 : 0x06;
    // Flags worked through: a new clipping placement with colour terms gives 0x06 | 0x08 | 0x40 =
    // 0x4E, and a plain move gives 0x05.
    if (terms)
        flags |= 0x08;
    if (clip)
        flags |= 0x40;
    writer.WriteU8(flags, 8, false);
    writer.WriteU16(static_cast<uint16_t>(placement.GetDepth()), 16, false);
    // A move keeps the character already at the depth, so the id is written only for a new
    // placement.
    if (!move)
        writer.WriteU16(static_cast<uint16_t>(m_shapes[i]->GetId()), 16, false);
    placement.Write(writer);
    if (terms)
        m_shapeColorTransforms[i]->Write(writer);
    writer.Align();
    if (clip)
        writer.WriteU16(static_cast<uint16_t>(placement.GetClipDepth() + 1), 16, false);
    // The body length leaves out the two header bytes: a tag started at 200 whose body ends at 215
    // is 13 long, and that goes into the header's low bits.
    const uint32_t length = writer.GetPosition() - 2 - start;
    writer.PatchAt(start, 0x0680 | (length & 255), 16, 16, false);
}

void flaFrame::WriteSpritePlacement(flaDump& writer, int i, bool move) const
{
    const flaPlacement& placement = *m_spritePlacements[i];
    const bool clip = placement.GetClip() != 0;
    const uint32_t start = writer.GetPosition();
    writer.WriteU16(0x0680, 16, false);
    // HasName 0x20: the instance is named by its depth, the target of the
    // frame's goto actions.
    uint8_t flags = move ? 0x25 : 0x26;
    if (clip)
        flags |= 0x40;
    writer.WriteU8(flags, 8, false);
    writer.WriteU16(static_cast<uint16_t>(placement.GetDepth()), 16, false);
    if (!move)
        writer.WriteU16(static_cast<uint16_t>(m_sprites[i]->GetId()), 16, false);
    placement.Write(writer);
    // The instance name is the depth in decimal followed by a zero byte: depth 12 writes '1', '2',
    // 0, the same text AddGotoActions uses as its target.
    const std::string name = std::to_string(placement.GetDepth());
    for (char c : name)
        writer.WriteU8(static_cast<uint8_t>(c), 8, false);
    writer.WriteU8(0, 8, false);
    if (clip)
        writer.WriteU16(static_cast<uint16_t>(placement.GetClipDepth() + 1), 16, false);
    else
        writer.Align();
    const uint32_t length = writer.GetPosition() - 2 - start;
    if (length < 63)
        writer.PatchAt(start, 0x0680 | length, 16, 16, false);
}

void flaFrame::AddGotoActions(flaActionList& actions, int depth, int spriteFrame)
{
    // Targets the instance named by its depth, jumps it to spriteFrame and sets it playing.
    auto target = std::make_unique<flaActionSetTarget>();
    target->SetTarget(std::to_string(depth));
    actions.Append(target.release());
    auto gotoFrame = std::make_unique<flaActionGotoFrame>();
    gotoFrame->SetFrame(spriteFrame);
    actions.Append(gotoFrame.release());
    actions.Append(new flaActionPlay());
}

void flaFrame::Write(flaDump& writer, const flaFrame* previous, bool writeBackground) const
{
    // seen collects the depths shown here so that the previous frame's other depths can be removed
    // afterwards; with no previous frame nothing is compared or removed.
    std::unordered_set<int> seen;
    flaActionList actions;
    for (int i = 0; i < GetShapeCount(); ++i) {
        flaShape* shape = m_shapes[i];
        const flaPlacement& placement = *m_shapePlacements[i];
        const int depth = placement.GetDepth();
        // The shape's Write is called each time the shape is shown, before its placement.
        shape->Write(writer);
        writer.SetReportId(m_reportId);
        const int before = previous ? previous->IndexOfDepth(depth) : -1;
        const bool spriteBefore = previous && previous->SpriteIndexOfDepth(depth) >= 0;
        // There are three cases per depth: the depth was empty before, so the shape is placed; the
        // same shape id was there, so it is moved only if its placement or colour differs;
        // anything else, including a sprite there before, means remove and place anew.
        if (before < 0 && !spriteBefore) {
            WritePlacement(writer, i, false);
        } else if (before >= 0 && !spriteBefore && previous->m_shapes[before]->GetId() == shape->GetId()) {
            if (!placement.Equals(*previous->m_shapePlacements[before]) ||
                !flaFrameSameTransform(m_shapeColorTransforms[i], previous->m_shapeColorTransforms[before]))
                WritePlacement(writer, i, true);
        } else {
            WriteRemove(writer, depth);
            WritePlacement(writer, i, false);
        }
        if (previous)
            seen.insert(depth);
        writer.SetReportId(0);
    }
    for (int i = 0; i < GetSpriteCount(); ++i) {
        flaSprite* sprite = m_sprites[i];
        const flaPlacement& placement = *m_spritePlacements[i];
        const int depth = placement.GetDepth();
        const int spriteFrame = m_spriteFrames[i];
        sprite->Write(writer);
        writer.SetReportId(m_reportId);
        const int before = previous ? previous->SpriteIndexOfDepth(depth) : -1;
        const bool shapeBefore = previous && previous->IndexOfDepth(depth) >= 0;
        if (before < 0 && !shapeBefore) {
            WriteSpritePlacement(writer, i, false);
            // A newly placed sprite starts at its own frame 0, so only a later start needs a goto.
            if (spriteFrame != 0)
                AddGotoActions(actions, depth, spriteFrame);
        } else if (before >= 0 && !shapeBefore && previous->m_sprites[before]->GetId() == sprite->GetId()) {
            if (!placement.Equals(*previous->m_spritePlacements[before]))
                WriteSpritePlacement(writer, i, true);
            // A sprite left running advances one frame per frame: previous 4 and now 5 needs
            // nothing, while now 0 or 7 gets a goto.
            if (previous->m_spriteFrames[before] + 1 != spriteFrame)
                AddGotoActions(actions, depth, spriteFrame);
        } else {
            WriteRemove(writer, depth);
            WriteSpritePlacement(writer, i, false);
            if (spriteFrame != 0)
                AddGotoActions(actions, depth, spriteFrame);
        }
        if (previous)
            seen.insert(depth);
        writer.SetReportId(0);
    }
    writer.SetReportId(m_reportId);
    // Depths the previous frame showed that this one did not reach are removed, shapes and sprites
    // alike.
    if (previous) {
        for (const flaPlacement* placement : previous->m_shapePlacements)
            if (!seen.count(placement->GetDepth()))
                WriteRemove(writer, placement->GetDepth());
        for (const flaPlacement* placement : previous->m_spritePlacements)
            if (!seen.count(placement->GetDepth()))
                WriteRemove(writer, placement->GetDepth());
    }
    if (writeBackground) {
        // The first frame always writes its background; later frames do so only when a colour
        // component differs from the previous frame's.
        const flaStyle& before = previous ? *previous->m_background : *m_background;
        if (!previous || before.GetR() != m_background->GetR() || before.GetG() != m_background->GetG() ||
            before.GetB() != m_background->GetB() || before.GetA() != m_background->GetA())
            m_background->Write(writer);
    }
    // Goto actions are written after every placement, just before ShowFrame closes the frame.
    actions.WriteDoAction(writer);
    writer.WriteU16(0x0040, 16, false);
    writer.SetReportId(0);
}
