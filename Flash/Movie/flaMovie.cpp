/*
 * Owns a movie's characters, bitmaps and frames and writes them out as one file. Shapes, sprites
 * and sounds get ids through NextId and are indexed by id for the ById calls, while m_members
 * keeps an object from being registered twice. Frames are created on demand by index through
 * GrowTo, or adopted when a caller passes one the movie does not hold, and m_frameIndex answers
 * HasFrame. WriteOpened emits the header, the bitmaps and then each frame in order, each one
 * diffed against the frame before, and finally patches the file length.
 */
#include "Movie/flaMovie.h"

#include "Movie/flaBitmap.h"
#include "Movie/flaDisplayState.h"
#include "Movie/flaFrame.h"
#include "Movie/flaLosslessBitmap.h"
#include "Movie/flaSound.h"
#include "Movie/flaSoundInfo.h"
#include "Movie/flaSprite.h"
#include "Records/flaColorTransform.h"
#include "Records/flaDump.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"

#include <algorithm>

// The writer learns the default width before any SetSize.
flaMovie::flaMovie(flaReader* reader, flaDump* writer, Progress* progress)
    : m_progress(progress)
    , m_reader(reader)
    , m_writer(writer)
{
    if (m_writer)
        m_writer->SetWidth(m_width);
}

flaMovie::~flaMovie() = default;

flaShape* flaMovie::FindShape(int id) const
{
    // Negative ids, -1 included, never match and return null without a lookup.
    const auto found = id < 0 ? m_shapeById.end() : m_shapeById.find(id);
    return found == m_shapeById.end() ? nullptr : found->second;
}

flaSprite* flaMovie::FindSprite(int id) const
{
    const auto found = id < 0 ? m_spriteById.end() : m_spriteById.find(id);
    return found == m_spriteById.end() ? nullptr : found->second;
}

flaShape* flaMovie::GetShape(int i) const
{
    return i >= 0 && i < GetShapeCount() ? m_shapes[i].get() : nullptr;
}

flaSprite* flaMovie::GetSprite(int i) const
{
    return i >= 0 && i < GetSpriteCount() ? m_sprites[i].get() : nullptr;
}

flaSound* flaMovie::GetSound(int i) const
{
    return i >= 0 && i < GetSoundCount() ? m_sounds[i].get() : nullptr;
}

flaSound* flaMovie::FindSound(int id) const
{
    const auto found = id < 0 ? m_soundById.end() : m_soundById.find(id);
    return found == m_soundById.end() ? nullptr : found->second;
}

void flaMovie::AddUnsupportedFeature(int code)
{
    // A linear search keeps each code once, in the order it was first reported.
    if (std::find(m_unsupportedFeatures.begin(), m_unsupportedFeatures.end(), code) == m_unsupportedFeatures.end())
        m_unsupportedFeatures.push_back(code);
}

void flaMovie::SetFrameRate(int rate)
{
    // Rates outside 1 to 100 are ignored and the previous value stays.
    if (rate >= 1 && rate <= 100)
        m_frameRate = rate;
}

void flaMovie::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    if (m_writer)
        m_writer->SetWidth(width);
    // The aspect is width over height: 550 by 400 gives 1.375. Frames made earlier keep the size
    // and aspect they were created with.
    m_aspect = static_cast<double>(width) / height;
}

void flaMovie::GetSize(int& width, int& height) const
{
    width = m_width;
    height = m_height;
}

int flaMovie::NextId(int id)
{
    // -1 draws the next counter value; any other id is kept and the counter does not move.
    return id == -1 ? m_nextCharacterId++ : id;
}

int flaMovie::AddShape(flaShape* shape)
{
    if (!shape)
        return -1;
    // Adding the same object again skips registration and only returns its id.
    if (m_members.insert(shape).second) {
        shape->SetId(NextId(shape->GetId()));
        m_shapes.emplace_back(shape);
        m_shapeById.emplace(shape->GetId(), shape);
    }
    return shape->GetId();
}

int flaMovie::AddSprite(flaSprite* sprite)
{
    if (!sprite)
        return -1;
    if (m_members.insert(sprite).second) {
        sprite->SetId(NextId(sprite->GetId()));
        m_sprites.emplace_back(sprite);
        m_spriteById.emplace(sprite->GetId(), sprite);
    }
    return sprite->GetId();
}

int flaMovie::AddSound(flaSound* sound)
{
    if (!sound)
        return -1;
    if (m_members.insert(sound).second) {
        sound->SetId(NextId(sound->GetId()));
        m_sounds.emplace_back(sound);
        m_soundById.emplace(sound->GetId(), sound);
    }
    return sound->GetId();
}

namespace {

// Bitmaps have no membership check: every call appends the image, takes ownership of it through
// unique_ptr and sets its id.
template <class Image>
int flaMovieAddImage(std::vector<std::unique_ptr<Image>>& list, Image* image, int id)
{
    if (!image)
        return -1;
    image->SetId(id);
    list.emplace_back(image);
    return id;
}

}  // namespace

int flaMovie::AddBitsImage(flaBitmap* image)
{
    return flaMovieAddImage(m_bitsImages, image, image ? NextId(image->GetId()) : -1);
}

int flaMovie::AddJpeg2Image(flaBitmap* image)
{
    return flaMovieAddImage(m_jpeg2Images, image, image ? NextId(image->GetId()) : -1);
}

int flaMovie::AddJpeg3Image(flaBitmap* image)
{
    return flaMovieAddImage(m_jpeg3Images, image, image ? NextId(image->GetId()) : -1);
}

int flaMovie::AddLosslessImage(flaLosslessBitmap* image)
{
    return flaMovieAddImage(m_losslessImages, image, image ? NextId(image->GetId()) : -1);
}

int flaMovie::AddLossless2Image(flaLosslessBitmap* image)
{
    return flaMovieAddImage(m_lossless2Images, image, image ? NextId(image->GetId()) : -1);
}

void flaMovie::SetJpegTables(const uint8_t* data, uint32_t length)
{
    // Null data clears the tables and marks them absent; non-null data, even of length zero, makes
    // WriteBitmaps emit a tables tag.
    m_hasJpegTables = data != nullptr;
    m_jpegTables.assign(data, data ? data + length : data);
}

void flaMovie::AddFrames(int n)
{
    for (int i = 0; i < n; ++i) {
        m_frames.push_back(std::make_unique<flaFrame>(m_width, m_aspect));
        // Each new frame takes the current width and aspect, and its index is recorded for
        // HasFrame.
        m_frameIndex.emplace(m_frames.back().get(), static_cast<int>(m_frames.size()) - 1);
    }
}

flaFrame* flaMovie::GetFrame(int i) const
{
    return i >= 0 && i < GetFrameCount() ? m_frames[i].get() : nullptr;
}

bool flaMovie::HasFrame(const flaFrame* frame) const { return m_frameIndex.count(frame) != 0; }

void flaMovie::GrowTo(int index)
{
    // Grows the movie so the index exists: with 3 frames, index 5 adds 3 more, giving frames 0 to
    // 5.
    if (index >= GetFrameCount())
        AddFrames(index + 1 - GetFrameCount());
}

bool flaMovie::PlaceShape(flaShape* shape, flaPlacement* placement, flaFrame* frame)
{
    if (!shape || !placement || !frame)
        return false;
    AddShape(shape);
    // A frame the movie does not hold is appended as its last frame and is owned by the movie from
    // then on.
    if (!HasFrame(frame)) {
        m_frames.emplace_back(frame);
        m_frameIndex.emplace(frame, static_cast<int>(m_frames.size()) - 1);
    }
    return frame->PlaceShape(shape, placement);
}

bool flaMovie::PlaceShapeAt(flaShape* shape, flaPlacement* placement, int index)
{
    if (!shape || !placement || index < 0)
        return false;
    AddShape(shape);
    GrowTo(index);
    return m_frames[index]->PlaceShape(shape, placement);
}

bool flaMovie::PlaceShapeById(int id, flaPlacement* placement, int index)
{
    // Only ids already added resolve; unlike PlaceShape, the shape is not added here.
    flaShape* shape = FindShape(id);
    if (!shape || index < 0 || !placement)
        return false;
    GrowTo(index);
    return m_frames[index]->PlaceShape(shape, placement);
}

bool flaMovie::PlaceShapeById(int id, flaPlacement* placement, flaFrame* frame)
{
    flaShape* shape = FindShape(id);
    if (!frame || !shape || !placement)
        return false;
    if (!HasFrame(frame)) {
        m_frames.emplace_back(frame);
        m_frameIndex.emplace(frame, static_cast<int>(m_frames.size()) - 1);
    }
    return frame->PlaceShape(shape, placement);
}

bool flaMovie::PlaceSpriteById(int id, flaPlacement* placement, int index, int spriteFrame)
{
    flaSprite* sprite = FindSprite(id);
    if (!sprite || index < 0 || !placement)
        return false;
    GrowTo(index);
    return m_frames[index]->PlaceSprite(sprite, placement, spriteFrame);
}

bool flaMovie::RemoveSpriteAt(int index, int depth)
{
    flaFrame* frame = GetFrame(index);
    return frame && frame->RemoveSprite(depth);
}

bool flaMovie::RemoveShapeAt(int index, int depth)
{
    flaFrame* frame = GetFrame(index);
    return frame && frame->RemoveShape(depth);
}

bool flaMovie::SetColorTransformAt(flaColorTransform* transform, int depth, int index)
{
    // Unlike the placing calls, this does not grow the movie; a missing frame returns false.
    flaFrame* frame = GetFrame(index);
    return transform && frame && frame->SetColorTransform(transform, depth);
}

bool flaMovie::StartSoundAt(const flaSoundInfo& info, int index)
{
    if (index < 0)
        return false;
    GrowTo(index);
    m_frames[index]->AddStartSound(info);
    return true;
}

bool flaMovie::StartSound(const flaSoundInfo& info, flaFrame* frame)
{
    // An unknown or null frame is refused rather than adopted.
    if (!HasFrame(frame))
        return false;
    frame->AddStartSound(info);
    return true;
}

bool flaMovie::SetStreamSoundAt(flaSound* sound, int index)
{
    if (index < 0)
        return false;
    // A null sound is not added, yet it still clears the frame's stream.
    AddSound(sound);
    GrowTo(index);
    m_frames[index]->SetStreamSound(sound);
    return true;
}

bool flaMovie::SetStreamSound(flaSound* sound, flaFrame* frame)
{
    if (!HasFrame(frame))
        return false;
    AddSound(sound);
    frame->SetStreamSound(sound);
    return true;
}

void flaMovie::WriteHeader()
{
    flaDump& w = *m_writer;
    w.WriteU8('F', 8, false);
    w.WriteU8('W', 8, false);
    w.WriteU8('S', 8, false);
    w.WriteU8(4, 8, false);
    // WriteOpened replaces the length written here at offset 4 once the file is complete.
    w.WriteU32(2500, 32, false);
    // The extents are in twentieths of a pixel: a width of 550 gives 11000.
    const uint32_t xmax = static_cast<uint32_t>(m_width) * 20;
    const uint32_t ymax = static_cast<uint32_t>(m_height) * 20;
    // Each rectangle field is one bit wider than BitsNeeded reports for the larger extent, and all
    // four fields share the width given in the 5-bit count before them.
    const int nbits = flaDump::BitsNeeded(static_cast<int>(std::max(xmax, ymax))) + 1;
    w.WriteU8(static_cast<uint8_t>(nbits), 5, true);
    w.WriteU32(0, nbits, true);
    w.WriteU32(xmax, nbits, true);
    w.WriteU32(0, nbits, true);
    w.WriteU32(ymax, nbits, true);
    w.Align();
    // The rate sits in the high byte: 12 frames per second writes 0x0C00.
    w.WriteU16(static_cast<uint16_t>((m_frameRate & 0xFF) << 8), 16, false);
    w.WriteU16(static_cast<uint16_t>(GetFrameCount()), 16, false);
}

void flaMovie::WriteBitmaps()
{
    flaDump& w = *m_writer;
    // The tables go first, then each bitmap kind in its own list order, all before any frame.
    if (m_hasJpegTables) {
        w.WriteU16(0x023F, 16, false);
        w.WriteU32(static_cast<uint32_t>(m_jpegTables.size()), 32, false);
        w.WriteBytes(m_jpegTables.data(), m_jpegTables.size());
    }
    for (const auto& image : m_bitsImages)
        image->WriteBits(w);
    for (const auto& image : m_jpeg2Images)
        image->WriteJpeg2(w);
    for (const auto& image : m_jpeg3Images)
        image->WriteJpeg3(w);
    for (const auto& image : m_losslessImages)
        image->WriteLossless(w);
    for (const auto& image : m_lossless2Images)
        image->WriteLossless2(w);
}

void flaMovie::WriteFrame(int k)
{
    flaDump& w = *m_writer;
    const flaFrame& frame = *m_frames[k];
    // The stream head and this frame's block come before the start sounds, and each started
    // sound's definition comes before its start record; an id that finds no sound writes the
    // record alone.
    if (flaSound* stream = frame.GetStreamSound()) {
        stream->WriteStreamHead(w);
        stream->WriteStreamBlock(w, k);
    }
    for (int i = 0; i < frame.GetStartSoundCount(); ++i) {
        const flaSoundInfo& info = *frame.GetStartSound(i);
        if (flaSound* sound = FindSound(info.GetSoundId()))
            sound->WriteDefinition(w);
        info.Write(w);
    }
    frame.WriteSpriteDefinitions(w);
    // Frame 0 is written against no previous frame, so all its depths are placed in full.
    frame.Write(w, k > 0 ? m_frames[k - 1].get() : nullptr, true);
}

bool flaMovie::Write(const char* path)
{
    // Too many frames makes the call fail before the file is opened.
    if (!m_writer || GetFrameCount() > kMaxFrames)
        return false;
    return m_writer->Open(path) && WriteOpened();
}

bool flaMovie::WriteOpened()
{
    if (!m_writer || !m_writer->IsOpen() || GetFrameCount() > kMaxFrames)
        return false;
    WriteHeader();
    WriteBitmaps();
    for (int k = 0; k < GetFrameCount(); ++k)
        WriteFrame(k);
    m_writer->WriteU16(0, 16, false);
    // Offset 4 receives the final position, which is the file's total length.
    m_writer->PatchAt(4, m_writer->GetPosition(), 32, 32, false);
    return m_writer->Close();
}
