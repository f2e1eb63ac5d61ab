#pragma once
// The SWF movie in memory: a dictionary of characters numbered from one
// counter, and frames that each hold their whole display list. Written as an
// uncompressed version-4 SWF file; the display-list tags are derived by
// comparing each frame with the one before.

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

    // Neither the reader, the writer nor the progress is owned.
    flaMovie(flaReader* reader, flaDump* writer, Progress* progress);
    virtual ~flaMovie();
    flaMovie(const flaMovie&) = delete;
    flaMovie& operator=(const flaMovie&) = delete;

    virtual flaShape* FindShape(int id) const;
    virtual flaSound* FindSound(int id) const;
    virtual const std::vector<int>& GetUnsupportedFeatures() const { return m_unsupportedFeatures; }
    void AddUnsupportedFeature(int code);

    void SetFrameRate(int rate);
    int GetFrameRate() const { return m_frameRate; }
    void SetSize(int width, int height);
    void GetSize(int& width, int& height) const;
    void SetAspect(double aspect) { m_aspect = aspect; }
    double GetAspect() const { return m_aspect; }

    // The movie owns what is added and hands out the character id (a
    // character that has one keeps it).
    int AddShape(flaShape* shape);
    int AddSound(flaSound* sound);
    int AddBitsImage(flaBitmap* image);
    int AddJpeg2Image(flaBitmap* image);
    int AddJpeg3Image(flaBitmap* image);
    int AddLosslessImage(flaLosslessBitmap* image);
    int AddLossless2Image(flaLosslessBitmap* image);
    void SetJpegTables(const uint8_t* data, uint32_t length);

    void AddFrames(int n);
    flaFrame* GetFrame(int i) const;
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }

    bool PlaceShape(flaShape* shape, flaPlacement* placement, flaFrame* frame);
    bool PlaceShapeAt(flaShape* shape, flaPlacement* placement, int index);
    bool PlaceShapeById(int id, flaPlacement* placement, int index);
    bool PlaceShapeById(int id, flaPlacement* placement, flaFrame* frame);
    bool RemoveShapeAt(int index, int depth);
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

protected:
    flaReader* Reader() const { return m_reader; }
    flaDump* Writer() const { return m_writer; }
    Progress* GetProgress() const { return m_progress; }
    int m_currentFrame = 0;

private:
    int NextId(int id);
    bool HasFrame(const flaFrame* frame) const;
    void GrowTo(int index);
    void WriteHeader();
    void WriteBitmaps();
    void WriteFrame(int k);

    std::vector<std::unique_ptr<flaShape>> m_shapes;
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

    // Adding and finding characters and frames must not search the
    // dictionary: a long movie adds thousands of them.
    std::unordered_set<const void*> m_members;
    std::unordered_map<int, flaShape*> m_shapeById;
    std::unordered_map<int, flaSound*> m_soundById;
    std::unordered_map<const flaFrame*, int> m_frameIndex;
};
