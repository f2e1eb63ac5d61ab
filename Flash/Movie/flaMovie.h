#pragma once
// The SWF movie in memory: a dictionary of characters numbered from one
// counter, and frames that each hold their whole display list. Written as an
// uncompressed version-4 SWF file; the display-list tags are derived by
// comparing each frame with the one before.

#include "Movie/flaReadResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class flaBitmap;
class flaDump;
class flaFrame;
class flaLosslessBitmap;
class flaPlacement;
class flaColorTransform;
class flaReader;
class flaShape;
class flaSound;
class flaSoundInfo;
class flaSprite;
struct flaDisplayState;

class flaMovie {
public:
    class Progress {
    public:
        virtual ~Progress() = default;
        // fraction in 0..1; false stops the reading.
        virtual bool Step(float fraction) = 0;
    };

    // The most frames the header's 16-bit count can state.
    static constexpr int kMaxFrames = 65535;
    // The most a read movie may hold: one per frame and one per object each
    // frame shows, the frames of sprites included (ten minutes at 24 frames
    // per second of 70 objects each). A few kilobytes of tags can ask for
    // 65,535 frames of thousands of objects each.
    static constexpr uint64_t kMaxDisplayListCells = uint64_t(1) << 20;
    // Larger files are refused as too large before their bytes are read:
    // the reader holds a file whole, twice while it loads.
    static constexpr uint32_t kMaxFileSize = uint32_t(256) << 20;

    // Neither the reader, the writer nor the progress is owned.
    flaMovie(flaReader* reader, flaDump* writer, Progress* progress);
    virtual ~flaMovie();
    flaMovie(const flaMovie&) = delete;
    flaMovie& operator=(const flaMovie&) = delete;

    virtual flaShape* FindShape(int id) const;
    virtual flaSprite* FindSprite(int id) const;
    virtual flaSound* FindSound(int id) const;
    virtual const std::vector<int>& GetUnsupportedFeatures() const { return m_unsupportedFeatures; }
    // A code of flaFeature, kept once, in the order first met.
    virtual void AddUnsupportedFeature(int code);

    // Loads an uncompressed SWF file. False when it cannot be read, is not
    // one, is compressed, is damaged in its header, shows a frame smaller
    // than a pixel, would hold more than kMaxDisplayListCells, or when the
    // progress stopped the reading: GetReadResult tells which. Tags cut
    // short by the end of the file end the reading with what came before.
    // A movie is read once, into a new movie.
    bool Read(const char* path, bool acceptClipping, bool dropBitmapFills);
    // The same over the bytes of a file held in memory.
    bool ReadBuffer(const uint8_t* data, size_t size, bool acceptClipping, bool dropBitmapFills);
    flaReadResult GetReadResult() const { return m_readResult; }

    void SetFrameRate(int rate);
    int GetFrameRate() const { return m_frameRate; }
    void SetSize(int width, int height);
    void GetSize(int& width, int& height) const;
    void SetAspect(double aspect) { m_aspect = aspect; }
    double GetAspect() const { return m_aspect; }

    // The movie owns what is added and hands out the character id (a
    // character that has one keeps it).
    int AddShape(flaShape* shape);
    int AddSprite(flaSprite* sprite);
    int AddSound(flaSound* sound);
    int AddBitsImage(flaBitmap* image);
    int AddJpeg2Image(flaBitmap* image);
    int AddJpeg3Image(flaBitmap* image);
    int AddLosslessImage(flaLosslessBitmap* image);
    int AddLossless2Image(flaLosslessBitmap* image);
    void SetJpegTables(const uint8_t* data, uint32_t length);
    // Null when the movie has no JPEGTables.
    const uint8_t* GetJpegTables() const { return m_hasJpegTables ? m_jpegTables.data() : nullptr; }
    uint32_t GetJpegTablesLength() const { return static_cast<uint32_t>(m_jpegTables.size()); }
    using BitmapList = std::vector<std::unique_ptr<flaBitmap>>;
    using LosslessBitmapList = std::vector<std::unique_ptr<flaLosslessBitmap>>;
    const BitmapList& GetBitsImages() const { return m_bitsImages; }
    const BitmapList& GetJpeg2Images() const { return m_jpeg2Images; }
    const BitmapList& GetJpeg3Images() const { return m_jpeg3Images; }
    const LosslessBitmapList& GetLosslessImages() const { return m_losslessImages; }
    const LosslessBitmapList& GetLossless2Images() const { return m_lossless2Images; }
    int GetShapeCount() const { return static_cast<int>(m_shapes.size()); }
    flaShape* GetShape(int i) const;
    int GetSpriteCount() const { return static_cast<int>(m_sprites.size()); }
    flaSprite* GetSprite(int i) const;
    int GetSoundCount() const { return static_cast<int>(m_sounds.size()); }
    flaSound* GetSound(int i) const;

    void AddFrames(int n);
    flaFrame* GetFrame(int i) const;
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }

    bool PlaceShape(flaShape* shape, flaPlacement* placement, flaFrame* frame);
    bool PlaceShapeAt(flaShape* shape, flaPlacement* placement, int index);
    bool PlaceShapeById(int id, flaPlacement* placement, int index);
    bool PlaceShapeById(int id, flaPlacement* placement, flaFrame* frame);
    bool PlaceSpriteById(int id, flaPlacement* placement, int index, int spriteFrame);
    bool RemoveShapeAt(int index, int depth);
    bool RemoveSpriteAt(int index, int depth);
    bool SetColorTransformAt(flaColorTransform* transform, int depth, int index);
    bool StartSoundAt(const flaSoundInfo& info, int index);
    bool StartSound(const flaSoundInfo& info, flaFrame* frame);
    bool SetStreamSoundAt(flaSound* sound, int index);
    bool SetStreamSound(flaSound* sound, flaFrame* frame);

    // False when the file cannot be created, when any byte, the final flush
    // or the close fails, or when the movie has more frames than the header
    // can count.
    bool Write(const char* path);
    // As Write, to the stream the writer holds open (flaDump::Attach).
    bool WriteOpened();

    // The tag loop of Read, from the reader's tagsStart.
    void ReadTags(bool acceptClipping, bool dropBitmapFills);

protected:
    friend class flaSprite;
    flaReader* Reader() const { return m_reader; }
    flaDump* Writer() const { return m_writer; }
    Progress* GetProgress() const { return m_progress; }

    // Tag parsers, each called after its tag header was read; a sprite
    // calls them on itself.
    void ReadPlaceObject();
    void ReadPlaceObject2(bool acceptClipping);
    void ReadRemoveObject();
    void ReadRemoveObject2();
    void ReadBackground();
    void ReadShape(bool withAlpha, bool dropBitmapFills);
    void ReadJpegTables();
    void ReadBitmap(int code);
    void ReadStartSound();
    void ReadSoundDefinition();
    void ReadSprite();
    void ReadStreamHead();
    void ReadStreamBlock();
    void ShowFrame();
    // Gives every frame from the current one on what the tags left.
    void FinishFrames();
    // Reads tags up to the End tag or the end, whichever comes first; a
    // sprite reads only what a sprite may hold. False when the progress
    // stopped it.
    bool ReadTagLoop(uint32_t end, bool inSprite, bool acceptClipping, bool dropBitmapFills);
    // The placements and colour transforms the reader makes; the frames
    // that show them share them.
    flaPlacement* KeepPlacement(std::unique_ptr<flaPlacement> placement);
    flaColorTransform* KeepColorTransform(std::unique_ptr<flaColorTransform> transform);

    int m_currentFrame = 0;

private:
    int NextId(int id);
    bool HasFrame(const flaFrame* frame) const;
    void GrowTo(int index);
    void WriteHeader();
    void WriteBitmaps();
    void WriteFrame(int k);

    // Sets the result and prints the file-format messages.
    bool CheckHeader(const uint8_t* header, uint64_t fileSize);
    bool ReadLoaded(const uint8_t* data, size_t length, bool acceptClipping, bool dropBitmapFills);
    bool ReadHeaderAndTags(bool acceptClipping, bool dropBitmapFills);
    void DispatchTag(int code, bool acceptClipping, bool dropBitmapFills);
    void DispatchSpriteTag(int code);
    // Tags after the last frame change no frame.
    bool ShowsCurrentFrame() const;

    std::vector<std::unique_ptr<flaShape>> m_shapes;
    std::vector<std::unique_ptr<flaSprite>> m_sprites;
    std::vector<std::unique_ptr<flaSound>> m_sounds;
    std::vector<uint8_t> m_jpegTables;
    bool m_hasJpegTables = false;
    std::vector<std::unique_ptr<flaFrame>> m_frames;
    Progress* m_progress;
    std::vector<std::unique_ptr<flaBitmap>> m_bitsImages, m_jpeg2Images, m_jpeg3Images;
    std::vector<std::unique_ptr<flaLosslessBitmap>> m_losslessImages, m_lossless2Images;
    int m_frameRate = 24;
    int m_width = 640;
    int m_height = 480;
    double m_aspect = 640.0 / 480.0;
    flaReader* m_reader;
    flaDump* m_writer;
    int m_nextCharacterId = 1;
    std::vector<int> m_unsupportedFeatures;
    flaReadResult m_readResult = flaReadResult::Ok;
    bool m_wasRead = false;
    std::vector<std::unique_ptr<flaPlacement>> m_readPlacements;
    std::vector<std::unique_ptr<flaColorTransform>> m_readColorTransforms;
    // What every frame from the current one on shows while tags are read.
    std::unique_ptr<flaDisplayState> m_display;

    // Adding and finding characters and frames must not search the
    // dictionary: a long movie adds thousands of them.
    std::unordered_set<const void*> m_members;
    std::unordered_map<int, flaShape*> m_shapeById;
    std::unordered_map<int, flaSprite*> m_spriteById;
    std::unordered_map<int, flaSound*> m_soundById;
    std::unordered_map<const flaFrame*, int> m_frameIndex;
};
