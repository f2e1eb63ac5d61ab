#pragma once
// A sound of a movie: an event sound, defined once by DefineSound and started
// by StartSound records, or a sound stream whose data comes in one block per
// frame after its SoundStreamHead2.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class flaDump;
class flaReader;

struct flaSoundBlock {
    std::vector<uint8_t> data;
    uint16_t sampleCount = 0;  // MP3 blocks only
    int16_t seekSamples = 0;   // MP3 blocks only
};

class flaSound {
public:
    // SoundFormat values the movie writes and the import understands.
    enum { kUncompressed = 0, kAdpcm = 1, kMp3 = 2, kLittleEndian = 3 };

    flaSound() = default;
    explicit flaSound(const char* fileName);
    flaSound(const flaSound&) = delete;
    flaSound& operator=(const flaSound&) = delete;

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetReportId() const { return m_reportId; }
    void SetReportId(int reportId) { m_reportId = reportId; }
    const char* GetFileName() const { return m_hasFileName ? m_fileName.c_str() : nullptr; }
    void SetFileName(const char* fileName);

    // False for a sound whose data the system cannot use as it is: a rate
    // or, for a sound read from a movie, a format it does not know.
    bool IsSupported() const { return m_supported != 0; }
    bool IsStream() const { return m_stream != 0; }
    void SetStream(bool stream) { m_stream = stream ? 1 : 0; }
    bool IsWritten() const { return m_written != 0; }

    int GetFormat() const { return m_format; }
    void SetFormat(int format) { m_format = format; }
    uint16_t GetChannels() const { return m_channels; }
    void SetChannels(uint16_t channels) { m_channels = channels; }
    int GetRateCode() const { return m_rateCode; }
    void SetRateCode(int rateCode) { m_rateCode = rateCode; }
    uint16_t SampleBits() const { return m_bitsPerSample; }
    void SetSampleBits(uint16_t bits) { m_bitsPerSample = bits; }
    uint32_t GetSampleCount() const { return m_sampleCount; }
    void SetSampleCount(uint32_t count) { m_sampleCount = count; }
    uint8_t GetPlaybackByte() const { return m_playbackByte; }
    void SetPlaybackByte(uint8_t value) { m_playbackByte = value; }
    int16_t GetLatencySeek() const { return m_latencySeek; }

    const uint8_t* GetData() const { return m_data.data(); }
    uint32_t GetDataLength() const { return static_cast<uint32_t>(m_data.size()); }
    void SetData(const uint8_t* data, uint32_t length);
    std::map<int, flaSoundBlock>& BlockMap() { return m_blocks; }
    const std::map<int, flaSoundBlock>& BlockMap() const { return m_blocks; }

    // Each writes once per movie: an event sound or a stream, never both.
    void WriteDefinition(flaDump& writer);
    void WriteStreamHead(flaDump& writer);
    void WriteStreamBlock(flaDump& writer, int frame) const;

    // Each reads the body of a tag whose header has been read; false when
    // the tag is too short for the fields it announces.
    bool ReadDefinition(flaReader& reader);
    bool ReadStreamHead(flaReader& reader);
    bool ReadStreamBlock(flaReader& reader, int frame);

    // Reads the sound file named by the file name: a WAV (RIFF) or AIFF /
    // AIFC file of 16- or 8-bit linear samples at 11,025, 22,050 or 44,100
    // Hz, kept as they are (uncompressed), or an MPEG audio Layer III file,
    // whose frames are kept (MP3; IsSupported says whether the movie has its
    // rate). False, with no data, for anything else or a malformed file.
    bool LoadFile();

    // Byte order helpers of the file readers.
    static uint32_t Read32(const uint8_t* bytes, bool littleEndian);
    static uint16_t Read16(const uint8_t* bytes, bool littleEndian);
    static int16_t ReadSigned16(const uint8_t* bytes, bool littleEndian);
    // True when the first n bytes are equal (also for n of 0).
    static bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n);

    // The zero padding an uncompressed sound read from a movie gets up to its
    // stated sample count is capped at ten minutes of 16-bit stereo 44.1 kHz.
    static constexpr uint64_t kMaxPaddedBytes = 600ull * 44100 * 2 * 2;

private:
    class FileBytes;
    bool ReadWave(FileBytes& file);
    bool ReadAiff(FileBytes& file);
    bool ReadMp3(FileBytes& file);

    uint8_t FormatBits() const;
    void ReadFormatBits(flaReader& reader);

    int m_reportId = 0;
    std::string m_fileName;
    bool m_hasFileName = false;
    int m_supported = 0;
    int m_written = 0;
    int m_format = kUncompressed;
    uint16_t m_channels = 0;
    int m_rateCode = 0;
    uint16_t m_bitsPerSample = 0;
    uint32_t m_sampleCount = 0;
    std::vector<uint8_t> m_data;
    std::map<int, flaSoundBlock> m_blocks;
    int m_id = -1;
    int m_stream = 0;
    uint8_t m_playbackByte = 0;
    int16_t m_latencySeek = 0;
};
