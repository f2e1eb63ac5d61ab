// Reading a movie: the header, the bound on what it may hold, and the tag
// loop shared by the movie and its sprites.

#include "Movie/flaMovie.h"

#include "Movie/flaBitmap.h"
#include "Movie/flaDisplayState.h"
#include "Movie/flaFeature.h"
#include "Movie/flaFrame.h"
#include "Movie/flaLosslessBitmap.h"
#include "Movie/flaMovieBudget.h"
#include "Movie/flaSound.h"
#include "Movie/flaSoundInfo.h"
#include "Movie/flaSprite.h"
#include "Records/flaColorTransform.h"
#include "Records/flaPlacement.h"
#include "Records/flaReader.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

namespace {

// Signature (3 bytes), version (1), then the little-endian 32-bit file length.
constexpr uint32_t kHeaderSize = 8;

// True when any fill style of the group or of any nested group, searched recursively, is of kind 3
// or 4; null entries are skipped.
bool flaMovieReadHasBitmapFill(const flaShapeGroup& group)
{
    for (const flaStyle* style : group.GetFillStyles())
        if (style && (style->GetKind() == 3 || style->GetKind() == 4))
            return true;
    for (const flaShapeGroup* nested : group.GetGroups())
        if (nested && flaMovieReadHasBitmapFill(*nested))
            return true;
    return false;
}

}  // namespace

bool flaMovie::Read(const char* path, bool acceptClipping, bool dropBitmapFills)
{
    // ReadLoaded sets m_wasRead, so a movie that reached parsing, even unsuccessfully, refuses a
    // second read. Earlier failures such as an unopenable path leave it retryable.
    if (m_wasRead || !m_reader) {
        m_readResult = flaReadResult::Unusable;
        return false;
    }
    // The reader holds no bytes while the file is opened and checked.
    m_reader->SetBuffer(nullptr, 0);
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        std::printf("ERROR: Can't open file %s\n", path ? path : "");
        m_readResult = flaReadResult::CannotOpen;
        return false;
    }
    // Only the header is read first, and the real size is taken by seeking to the end, so the
    // stated length is checked before it is allocated.
    std::vector<uint8_t> bytes(kHeaderSize);
    const size_t got = std::fread(bytes.data(), 1, kHeaderSize, file);
    uint64_t fileSize = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        // A failed ftell gives a size of 0, which CheckHeader refuses as LengthBeyondFile.
        fileSize = end > 0 ? uint64_t(end) : 0;
    }
    bool ok = false;
    if (got < kHeaderSize) {
        std::printf("ERROR: Can't read the header of file %s\n", path);
        m_readResult = flaReadResult::CannotReadHeader;
    } else {
        // Example: length bytes 00 10 00 00 give 4096.
        const uint32_t length = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 |
                                uint32_t(bytes[7]) << 24;
        // The header is checked before the length it states is allocated.
        if (CheckHeader(bytes.data(), fileSize)) {
            try {
                // The resize keeps the 8 header bytes already read; the rest is read after seeking
                // back to offset 8. CheckHeader ensures length is over 20, so length - kHeaderSize
                // cannot underflow.
                bytes.resize(length);
                ok = std::fseek(file, kHeaderSize, SEEK_SET) == 0 &&
                     std::fread(bytes.data() + kHeaderSize, 1, length - kHeaderSize, file) == length - kHeaderSize;
                if (!ok)
                    m_readResult = flaReadResult::LengthBeyondFile;
            } catch (const std::bad_alloc&) {
                m_readResult = flaReadResult::OutOfMemory;
            }
        }
    }
    // Closed on every path once opened.
    std::fclose(file);
    if (!ok)
        return false;
    // The bytes live until ReadLoaded returns, and ReadLoaded clears the reader's pointer to them
    // before that.
    return ReadLoaded(bytes.data(), bytes.size(), acceptClipping, dropBitmapFills);
}

bool flaMovie::ReadBuffer(const uint8_t* data, size_t size, bool acceptClipping, bool dropBitmapFills)
{
    if (m_wasRead || !m_reader) {
        m_readResult = flaReadResult::Unusable;
        return false;
    }
    if (!data || size < kHeaderSize) {
        m_readResult = flaReadResult::CannotReadHeader;
        return false;
    }
    // The buffer size stands in for the file size, so a stated length beyond the buffer is
    // refused.
    if (!CheckHeader(data, size))
        return false;
    const uint32_t length = uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 |
                            uint32_t(data[7]) << 24;
    // Only the stated length is parsed; bytes after it are ignored.
    return ReadLoaded(data, length, acceptClipping, dropBitmapFills);
}

bool flaMovie::CheckHeader(const uint8_t* header, uint64_t fileSize)
{
    // The C and Z signatures only pick the failure code; such files are never read.
    const bool compressed = (header[0] == 'C' || header[0] == 'Z') && header[1] == 'W' && header[2] == 'S';
    if (header[0] != 'F' || header[1] != 'W' || header[2] != 'S') {
        std::printf("ERROR: Illegal Header - not a Shockwave Flash File\n");
        m_readResult = compressed ? flaReadResult::Compressed : flaReadResult::NotFlash;
        return false;
    }
    const uint32_t length = uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16 |
                            uint32_t(header[7]) << 24;
    if (length <= 20) {
        std::printf("ERROR: file size is too short\n");
        m_readResult = flaReadResult::TooShort;
        return false;
    }
    // Checked before the size cap, so a huge length in a small file reports LengthBeyondFile, not
    // TooLarge.
    if (length > fileSize) {
        m_readResult = flaReadResult::LengthBeyondFile;
        return false;
    }
    if (length > kMaxFileSize) {
        m_readResult = flaReadResult::TooLarge;
        return false;
    }
    return true;
}

bool flaMovie::ReadLoaded(const uint8_t* data, size_t length, bool acceptClipping, bool dropBitmapFills)
{
    // Set before parsing so that neither success nor failure allows a second read into this movie.
    m_wasRead = true;
    flaReader& r = *m_reader;
    bool ok = false;
    try {
        r.SetBuffer(data, uint32_t(length));
        r.SetLength(uint32_t(length));
        r.SetVersion(data[3]);
        r.SetPosition(kHeaderSize);
        ok = ReadHeaderAndTags(acceptClipping, dropBitmapFills);
    } catch (const std::bad_alloc&) {
        m_readResult = flaReadResult::OutOfMemory;
        ok = false;
    }
    // Reset on every path so the reader keeps no pointer into bytes the caller, or Read's vector,
    // frees next.
    r.SetBuffer(nullptr, 0);
    r.SetLength(0);
    r.SetTagsStart(0);
    r.SetVersion(0);
    return ok;
}

bool flaMovie::ReadHeaderAndTags(bool acceptClipping, bool dropBitmapFills)
{
    flaReader& r = *m_reader;
    int32_t rect[4];
    // The rect is in twentieths of a pixel: x 0..12800 and y 0..9600 give 640 by 480 and an aspect
    // of 1.333.
    r.ReadRect(rect);
    // Fixed 8.8 rate; the shift keeps the whole part, so 0x1800 gives 24.
    const uint16_t rate = r.ReadU16();
    const int frameCount = r.ReadU16();
    if (r.Overrun()) {
        m_readResult = flaReadResult::TooShort;
        return false;
    }
    // Widened to 64 bits so the difference of two 32-bit values cannot overflow.
    const int64_t dx = int64_t(rect[1]) - rect[0];
    const int64_t dy = int64_t(rect[3]) - rect[2];
    // Every coordinate is divided by the width, and the aspect by the
    // height: a frame under a pixel would make them infinite.
    if (dx < 20 || dy < 20) {
        m_readResult = flaReadResult::FrameTooSmall;
        return false;
    }
    SetFrameRate(rate >> 8);
    SetSize(int(dx / 20), int(dy / 20));
    SetAspect(double(dx) / double(dy));
    r.SetWidth(m_width);
    r.SetHeight(m_height);
    // ReadTags restarts from this position.
    r.SetTagsStart(r.GetPosition());
    // Run before any frame is allocated; counting stops just past the limit, which is enough to
    // refuse.
    if (flaMovieBudget::Cells(r.GetBuffer(), r.GetBufferSize(), r.GetPosition(), frameCount, kMaxDisplayListCells) >
        kMaxDisplayListCells) {
        m_readResult = flaReadResult::TooLarge;
        return false;
    }
    // Frames come before tags; a count of 0 makes every frame-changing tag a no-op via
    // ShowsCurrentFrame.
    AddFrames(frameCount);
    m_readResult = flaReadResult::Ok;
    ReadTags(acceptClipping, dropBitmapFills);
    // The tag loop may have set CutShort or Cancelled.
    return m_readResult == flaReadResult::Ok;
}

void flaMovie::ReadTags(bool acceptClipping, bool dropBitmapFills)
{
    m_reader->SetPosition(m_reader->GetTagsStart());
    // The buffer size is the stated length, set by ReadLoaded.
    if (!ReadTagLoop(m_reader->GetBufferSize(), false, acceptClipping, dropBitmapFills)) {
        m_readResult = flaReadResult::Cancelled;
        return;
    }
    // Also runs after CutShort, since the loop then breaks and returns true: the frames are filled
    // though the read reports failure. Cancelled skips it.
    FinishFrames();
}

bool flaMovie::ReadTagLoop(uint32_t end, bool inSprite, bool acceptClipping, bool dropBitmapFills)
{
    flaReader& r = *m_reader;
    if (!m_display)
        m_display = std::make_unique<flaDisplayState>();
    // The fraction is over the whole buffer even inside a sprite; the max avoids dividing by zero.
    const float length = float(std::max<uint32_t>(r.GetBufferSize(), 1));
    while (r.GetPosition() < end) {
        // Polled before each tag. Returning false leaves the result code to ReadTags.
        if (m_progress && !m_progress->Step(std::min(1.0f, float(r.GetPosition()) / length)))
            return false;
        const int code = r.ReadTagHeader();
        // A tag cut short by the end of the file or of its sprite: the file
        // is incomplete, and importing what came before would pass a part
        // for the whole.
        if (r.Overrun() || r.GetTagEnd() > end) {
            m_readResult = flaReadResult::CutShort;
            break;
        }
        const uint32_t tagEnd = r.GetTagEnd();
        // Code 0 is the End tag.
        if (code == 0)
            break;
        if (inSprite)
            DispatchSpriteTag(code);
        else
            DispatchTag(code, acceptClipping, dropBitmapFills);
        // Each tag is skipped by its stated end, so a parser that reads less, or fails midway,
        // cannot shift the next header.
        r.SetPosition(tagEnd);
    }
    return true;
}

void flaMovie::DispatchTag(int code, bool acceptClipping, bool dropBitmapFills)
{
    // Unknown codes are ignored; recognised but unhandled ones are noted once each through
    // AddUnsupportedFeature.
    switch (code) {
    case 1: ShowFrame(); break;
    case 2:
    case 22: ReadShape(false, dropBitmapFills); break;
    case 32: ReadShape(true, dropBitmapFills); break;
    case 4: ReadPlaceObject(); break;
    case 26: ReadPlaceObject2(acceptClipping); break;
    case 5: ReadRemoveObject(); break;
    case 28: ReadRemoveObject2(); break;
    case 6:
    case 21:
    case 35:
    case 20:
    case 36: ReadBitmap(code); break;
    case 8: ReadJpegTables(); break;
    case 9: ReadBackground(); break;
    case 14: ReadSoundDefinition(); break;
    case 15: ReadStartSound(); break;
    case 18:
    case 45: ReadStreamHead(); break;
    case 19: ReadStreamBlock(); break;
    case 39: ReadSprite(); break;
    case 10:
    case 11:
    case 13:
    case 33:
    case 37:
    case 48: AddUnsupportedFeature(kFeatureFont); break;
    case 46: AddUnsupportedFeature(kFeatureMorphShape); break;
    case 12: AddUnsupportedFeature(kFeatureAction); break;
    case 7:
    case 17:
    case 23:
    case 34: AddUnsupportedFeature(kFeatureButton); break;
    case 3: AddUnsupportedFeature(kFeatureFreeCharacter); break;
    case 40: AddUnsupportedFeature(kFeatureNameCharacter); break;
    case 43: AddUnsupportedFeature(kFeatureFrameLabel); break;
    case 70:
    case 83:
    case 90: AddUnsupportedFeature(kFeatureLaterVersion); break;
    default: break;
    }
}

// Inside a sprite only timeline tags are handled, definitions are skipped, and PlaceObject2 never
// accepts clipping.
void flaMovie::DispatchSpriteTag(int code)
{
    switch (code) {
    case 1: ShowFrame(); break;
    case 4: ReadPlaceObject(); break;
    case 5: ReadRemoveObject(); break;
    case 12: AddUnsupportedFeature(kFeatureAction); break;
    case 15: ReadStartSound(); break;
    case 18:
    case 45: ReadStreamHead(); break;
    case 19: ReadStreamBlock(); break;
    case 26: ReadPlaceObject2(false); break;
    case 28: ReadRemoveObject2(); break;
    case 43: AddUnsupportedFeature(kFeatureFrameLabel); break;
    case 70: AddUnsupportedFeature(kFeatureLaterVersion); break;
    default: break;
    }
}

// Tags after the header's last frame leave every frame unchanged.
bool flaMovie::ShowsCurrentFrame() const { return m_currentFrame < GetFrameCount(); }

void flaMovie::ShowFrame()
{
    // The display is copied into the frame, then the index advances even past the last frame.
    if (ShowsCurrentFrame())
        m_display->Fill(*m_frames[m_currentFrame], m_currentFrame);
    ++m_currentFrame;
}

void flaMovie::FinishFrames()
{
    if (!m_display)
        m_display = std::make_unique<flaDisplayState>();
    // Frames no ShowFrame reached get the display the tags left; e.g. 10 frames with 6 shown fill
    // frames 6 to 9.
    for (int k = std::max(m_currentFrame, 0); k < GetFrameCount(); ++k)
        m_display->Fill(*m_frames[k], k);
}

// Owned by the movie for its lifetime, since many frames point at one placement.
flaPlacement* flaMovie::KeepPlacement(std::unique_ptr<flaPlacement> placement)
{
    m_readPlacements.push_back(std::move(placement));
    return m_readPlacements.back().get();
}

flaColorTransform* flaMovie::KeepColorTransform(std::unique_ptr<flaColorTransform> transform)
{
    m_readColorTransforms.push_back(std::move(transform));
    return m_readColorTransforms.back().get();
}

void flaMovie::ReadPlaceObject()
{
    flaReader& r = *m_reader;
    const int id = r.ReadU16();
    const int depth = r.ReadU16();
    auto placement = std::make_unique<flaPlacement>();
    // The placement is read before the frame check, but a tag after the last frame still changes
    // nothing.
    if (r.Overrun() || !flaPlacement::Read(*placement, r, depth, 0) || !ShowsCurrentFrame())
        return;
    // A shape id wins over a sprite id; an unknown id drops the placement.
    if (flaShape* shape = FindShape(id))
        m_display->PlaceShape(shape, KeepPlacement(std::move(placement)));
    else if (flaSprite* sprite = FindSprite(id))
        m_display->PlaceSprite(sprite, KeepPlacement(std::move(placement)), m_currentFrame);
}

void flaMovie::ReadPlaceObject2(bool acceptClipping)
{
    flaReader& r = *m_reader;
    flaDisplayState& d = *m_display;
    const uint8_t flags = r.ReadU8();
    const int depth = r.ReadU16();
    // With flag 0x40 set and clipping not accepted, the whole tag is skipped.
    if (r.Overrun() || ((flags & 0x40) && !acceptClipping) || !ShowsCurrentFrame())
        return;
    const bool move = flags & 0x01;
    const bool hasCharacter = flags & 0x02;
    int id = -1;
    bool isSprite = false;
    if (hasCharacter) {
        id = r.ReadU16();
        // An id known as both a shape and a sprite is treated as a shape.
        isSprite = FindSprite(id) && !FindShape(id);
    } else {
        // Without an id, the kind comes from the previous frame: sprite only when it had a sprite
        // and no shape at this depth. In frame 0 it is always a shape.
        isSprite = m_currentFrame > 0 && d.PreviousHasSprite(depth) && !d.PreviousHasShape(depth);
    }
    if (r.Overrun())
        return;
    auto owned = std::make_unique<flaPlacement>();
    flaPlacement* placement = owned.get();
    bool taken = false;
    auto place = [&] {
        if (isSprite) {
            if (flaSprite* sprite = FindSprite(id)) {
                d.PlaceSprite(sprite, placement, m_currentFrame);
                taken = true;
            }
        } else if (flaShape* shape = FindShape(id)) {
            d.PlaceShape(shape, placement);
            taken = true;
        }
    };
    auto removeKind = [&] {
        if (isSprite)
            d.RemoveSprite(depth);
        else
            d.RemoveShape(depth);
    };
    // The current object of the chosen kind at this depth, or null.
    flaPlacement* current = isSprite ? d.SpritePlacement(depth) : d.ShapePlacement(depth);
    // Flag 0x04: a matrix follows.
    if (flags & 0x04) {
        if (!flaPlacement::Read(*placement, r, depth, 0))
            return;
        // A move without a character only replaces the placement of the object already there; with
        // none there, nothing changes.
        if (move && !hasCharacter) {
            if (current) {
                if (isSprite)
                    d.ReplaceSpritePlacement(placement);
                else
                    d.ReplaceShapePlacement(placement);
                taken = true;
            }
        } else {
            // A move with a new character removes the old object of that kind first; without move,
            // the character is just placed.
            if (move && current)
                removeKind();
            place();
        }
    } else if (move && hasCharacter && current) {
        placement->SetDepth(current->GetDepth());
        placement->SetRotation(current->GetRotation());
        placement->SetScaleX(current->GetScaleX());
        placement->SetScaleY(current->GetScaleY());
        placement->SetX(current->GetX());
        placement->SetY(current->GetY());
        placement->SetZ(current->GetZ());
        removeKind();
        place();
    }
    // Kept only when a display holds the placement; otherwise it is freed on return.
    if (taken)
        KeepPlacement(std::move(owned));
    // The colour transform is read with alpha and applied only when the depth holds a shape.
    if (flags & 0x08) {
        auto transform = std::make_unique<flaColorTransform>();
        if (!flaColorTransform::Read(*transform, r, true))
            return;
        if (d.HasShape(depth))
            d.SetColorTransform(KeepColorTransform(std::move(transform)), depth);
    }
    // Fields of flags 0x10 and 0x20 are read and discarded so the clip depth after them is read
    // from the right place.
    if (flags & 0x10)
        r.ReadU16();
    if (flags & 0x20)
        r.ReadString();
    if (flags & 0x40) {
        const int clipDepth = r.ReadU16();
        if (!r.Overrun()) {
            // The pointer stays valid until return, whether the placement was kept or not.
            placement->SetClip(1);
            placement->SetClipDepth(clipDepth);
        }
    }
}

void flaMovie::ReadRemoveObject()
{
    flaReader& r = *m_reader;
    const int id = r.ReadU16();
    const int depth = r.ReadU16();
    if (r.Overrun() || !ShowsCurrentFrame())
        return;
    // The kind follows the id; an unknown id removes nothing.
    if (FindShape(id))
        m_display->RemoveShape(depth);
    else if (FindSprite(id))
        m_display->RemoveSprite(depth);
}

void flaMovie::ReadRemoveObject2()
{
    flaReader& r = *m_reader;
    const int depth = r.ReadU16();
    if (r.Overrun() || !ShowsCurrentFrame())
        return;
    // Without an id a shape is preferred: the sprite is removed only when the depth holds a sprite
    // and no shape.
    if (!m_display->HasShape(depth) && m_display->HasSprite(depth))
        m_display->RemoveSprite(depth);
    else
        m_display->RemoveShape(depth);
}

void flaMovie::ReadBackground()
{
    flaReader& r = *m_reader;
    const uint8_t red = r.ReadU8();
    const uint8_t green = r.ReadU8();
    const uint8_t blue = r.ReadU8();
    if (r.Overrun() || !ShowsCurrentFrame())
        return;
    flaStyle style;
    style.SetKind(flaStyle::kBackground);
    style.SetColor(red, green, blue, 255);
    // The background goes to the current frame only.
    m_frames[m_currentFrame]->AssignBackground(style);
}

void flaMovie::ReadShape(bool withAlpha, bool dropBitmapFills)
{
    flaReader& r = *m_reader;
    const int id = r.ReadU16();
    if (r.Overrun())
        return;
    auto shape = std::make_unique<flaShape>();
    // The name is the decimal id: id 7 gives "7".
    shape->SetName(std::to_string(id).c_str());
    shape->SetId(id);
    // A shape that fails to read is not registered, so later places of its id do nothing.
    if (!shape->Read(r, withAlpha))
        return;
    // Such shapes are dropped whole, so places of their id are ignored too.
    if (dropBitmapFills && flaMovieReadHasBitmapFill(*shape))
        return;
    AddShape(shape.release());
}

void flaMovie::ReadJpegTables()
{
    flaReader& r = *m_reader;
    // The JPEGTables data is the whole rest of the tag.
    const uint32_t length = r.GetRestLength();
    SetJpegTables(r.GetBuffer() + r.GetPosition(), length);
}

void flaMovie::ReadBitmap(int code)
{
    flaReader& r = *m_reader;
    // Codes 20 and 36 are lossless bitmaps; 6, 21 and 35 go to their own lists by code.
    if (code == 20 || code == 36) {
        auto image = std::make_unique<flaLosslessBitmap>();
        if (!image->Read(r))
            return;
        if (code == 20)
            AddLosslessImage(image.release());
        else
            AddLossless2Image(image.release());
        return;
    }
    auto image = std::make_unique<flaBitmap>();
    if (!image->Read(r))
        return;
    if (code == 6)
        AddBitsImage(image.release());
    else if (code == 21)
        AddJpeg2Image(image.release());
    else
        AddJpeg3Image(image.release());
}

void flaMovie::ReadStartSound()
{
    flaSoundInfo info;
    // Sync-stop entries are ignored, and the sound must already be defined.
    if (!info.Read(*m_reader) || info.IsSyncStop() || !ShowsCurrentFrame())
        return;
    if (FindSound(info.GetSoundId()))
        m_frames[m_currentFrame]->AddStartSound(info);
}

void flaMovie::ReadSoundDefinition()
{
    auto sound = std::make_unique<flaSound>();
    if (sound->ReadDefinition(*m_reader))
        AddSound(sound.release());
}

void flaMovie::ReadStreamHead()
{
    auto sound = std::make_unique<flaSound>();
    if (!sound->ReadStreamHead(*m_reader))
        return;
    // A stream sound has no character id; it is kept with the sounds so
    // that the movie owns it.
    sound->SetId(-1);
    flaSound* stream = sound.get();
    m_members.insert(stream);
    m_sounds.push_back(std::move(sound));
    // A head after the last frame is still owned but does not become the current stream.
    if (ShowsCurrentFrame())
        m_display->stream = stream;
}

void flaMovie::ReadStreamBlock()
{
    // Blocks go to the latest stream head; blocks before any head are dropped.
    if (ShowsCurrentFrame() && m_display->stream)
        m_display->stream->ReadStreamBlock(*m_reader, m_currentFrame);
}

void flaMovie::ReadSprite()
{
    auto sprite = std::make_unique<flaSprite>(this);
    // A sprite that fails to read is discarded and its id never registered.
    if (sprite->Read(*m_reader))
        AddSprite(sprite.release());
}
