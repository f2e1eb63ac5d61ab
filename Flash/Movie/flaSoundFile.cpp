// The sound-file side of flaSound: reading WAV, AIFF / AIFC and MP3 files
// into the data a DefineSound carries. Every size and count in a file is the
// file's word only: each is bounded by the bytes that are really there.

#include "Movie/flaSound.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

namespace {

constexpr uint8_t kRiff[4] = {'R', 'I', 'F', 'F'};
constexpr uint8_t kWave[4] = {'W', 'A', 'V', 'E'};
constexpr uint8_t kData[4] = {'d', 'a', 't', 'a'};
constexpr uint8_t kForm[4] = {'F', 'O', 'R', 'M'};
constexpr uint8_t kAiff[4] = {'A', 'I', 'F', 'F'};
constexpr uint8_t kAifc[4] = {'A', 'I', 'F', 'C'};
constexpr uint8_t kComm[4] = {'C', 'O', 'M', 'M'};
constexpr uint8_t kSsnd[4] = {'S', 'S', 'N', 'D'};
constexpr uint8_t kNone[4] = {'N', 'O', 'N', 'E'};

// The 80-bit extended values of the three rates a movie plays uncompressed.
constexpr uint8_t kAiffRates[3][10] = {
    {0x40, 0x0C, 0xAC, 0x44, 0, 0, 0, 0, 0, 0},  // 11025
    {0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0},  // 22050
    {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0},  // 44100
};

// The fields of the COMM chunk read here; an AIFC one adds the compression.
constexpr uint32_t kCommSize = 18;
constexpr uint32_t kAifcCommSize = 22;
constexpr uint32_t kWaveFormatSize = 16;

// A DefineSound's data length is 32 bits, and the tag's header takes some.
constexpr uint64_t kMaxFileSize = std::numeric_limits<uint32_t>::max() - 64;

int RateCodeOf(uint32_t rate)
{
    switch (rate) {
    case 11025: return 1;
    case 22050: return 2;
    case 44100: return 3;
    default: return -1;
    }
}

bool LinearSampleBits(uint16_t bits) { return bits == 8 || bits == 16; }

// One MPEG audio Layer III frame header.
struct Mp3Frame {
    uint32_t rate = 0;
    uint32_t length = 0;   // bytes, header included
    uint32_t samples = 0;  // per channel
    bool mono = false;
};

// Frames of other layers are refused: the movie labels its data MP3, which
// players decode as Layer III only. Free-format frames (bit-rate index 0)
// are refused as well, as their length cannot be known from the header.
bool ParseMp3Header(uint32_t h, Mp3Frame& frame)
{
    static constexpr uint32_t kRates[4][3] = {
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    static constexpr uint32_t kMpeg1Kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr uint32_t kMpeg2Kbps[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    const uint32_t version = h >> 19 & 3;
    const uint32_t layer = h >> 17 & 3;
    const uint32_t bitrateIndex = h >> 12 & 15;
    const uint32_t rateIndex = h >> 10 & 3;
    if ((h & 0xFFE00000u) != 0xFFE00000u || version == 1 || layer != 1 || bitrateIndex == 0 ||
        bitrateIndex == 15 || rateIndex == 3 || (h & 3) == 2)
        return false;
    const bool mpeg1 = version == 3;
    frame.rate = kRates[version][rateIndex];
    const uint32_t kbps = mpeg1 ? kMpeg1Kbps[bitrateIndex] : kMpeg2Kbps[bitrateIndex];
    frame.length = (mpeg1 ? 144000 : 72000) * kbps / frame.rate + (h >> 9 & 1);
    frame.samples = mpeg1 ? 1152 : 576;
    frame.mono = (h >> 6 & 3) == 3;
    return true;
}

// Frames of one stream agree on sync, version, layer and sample rate.
constexpr uint32_t kMp3StreamMask = 0xFFFE0C00u;

} // namespace

// The whole file in memory with a read position; reads past the end fail.
class flaSound::FileBytes {
public:
    std::vector<uint8_t> bytes;
    size_t position = 0;

    size_t Left() const { return bytes.size() - position; }
    const uint8_t* Take(size_t n)
    {
        if (n > Left())
            return nullptr;
        const uint8_t* at = bytes.data() + position;
        position += n;
        return at;
    }
    bool Skip(uint64_t n)
    {
        if (n > Left())
            return false;
        position += size_t(n);
        return true;
    }
};

uint32_t flaSound::Read32(const uint8_t* bytes, bool littleEndian)
{
    if (littleEndian)
        return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return uint32_t(bytes[3]) | uint32_t(bytes[2]) << 8 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[0]) << 24;
}

uint16_t flaSound::Read16(const uint8_t* bytes, bool littleEndian)
{
    if (littleEndian)
        return uint16_t(bytes[0] | bytes[1] << 8);
    return uint16_t(bytes[1] | bytes[0] << 8);
}

int16_t flaSound::ReadSigned16(const uint8_t* bytes, bool littleEndian)
{
    return static_cast<int16_t>(Read16(bytes, littleEndian));
}

bool flaSound::SameBytes(const uint8_t* a, const uint8_t* b, size_t n)
{
    return n == 0 || std::memcmp(a, b, n) == 0;
}

bool flaSound::LoadFile()
{
    m_data.clear();
    if (!m_hasFileName)
        return false;
    std::ifstream input(m_fileName, std::ios::binary | std::ios::ate);
    if (!input)
        return false;
    const std::streamoff size = input.tellg();
    if (size < 0 || uint64_t(size) > kMaxFileSize)
        return false;
    FileBytes file;
    file.bytes.resize(size_t(size));
    input.seekg(0);
    if (size > 0 && !input.read(reinterpret_cast<char*>(file.bytes.data()), size))
        return false;

    bool read = false;
    const uint8_t* head = file.bytes.size() >= 12 ? file.bytes.data() : nullptr;
    if (head && SameBytes(head, kRiff, 4) && SameBytes(head + 8, kWave, 4)) {
        file.position = 12;
        read = ReadWave(file);
    } else if (head && SameBytes(head, kForm, 4) && (SameBytes(head + 8, kAiff, 4) || SameBytes(head + 8, kAifc, 4))) {
        file.position = 8;
        read = ReadAiff(file);
    } else {
        read = ReadMp3(file);
    }
    if (!read)
        m_data.clear();
    return read;
}

bool flaSound::ReadWave(FileBytes& file)
{
    // The format chunk comes first, whatever it calls itself.
    const uint8_t* header = file.Take(8);
    if (!header)
        return false;
    const uint32_t formatSize = Read32(header + 4, true);
    if (formatSize < kWaveFormatSize || formatSize > file.Left())
        return false;
    const uint8_t* format = file.Take(formatSize);
    if (Read16(format, true) != 1) {
        m_supported = 0;
        return false;
    }
    const uint16_t channels = Read16(format + 2, true);
    const int rateCode = RateCodeOf(Read32(format + 4, true));
    const uint16_t blockAlign = Read16(format + 12, true);
    const uint16_t bits = Read16(format + 14, true);
    if (channels == 0 || blockAlign == 0 || rateCode < 0 || !LinearSampleBits(bits))
        return false;

    const uint8_t* dataHeader = file.Take(8);
    if (!dataHeader || !SameBytes(dataHeader, kData, 4))
        return false;
    // A file cut short keeps the whole frames it holds.
    uint32_t length = Read32(dataHeader + 4, true);
    if (length > file.Left())
        length = uint32_t(file.Left());
    length -= length % blockAlign;

    m_format = kUncompressed;
    m_supported = 1;
    m_channels = channels;
    m_rateCode = rateCode;
    m_bitsPerSample = bits;
    m_sampleCount = length / blockAlign;
    const uint8_t* samples = file.Take(length);
    m_data.assign(samples, samples + length);
    return true;
}

bool flaSound::ReadAiff(FileBytes& file)
{
    const uint8_t* formType = file.Take(4);
    const bool compressed = SameBytes(formType, kAifc, 4);
    // Finds the next chunk of the identifier, passing over the others (each
    // padded to an even size); its stated body size goes to `size`.
    auto findChunk = [&file](const uint8_t* id, uint32_t& size) -> bool {
        for (;;) {
            const uint8_t* header = file.Take(8);
            if (!header)
                return false;
            size = Read32(header + 4, false);
            if (SameBytes(header, id, 4))
                return true;
            if (!file.Skip(uint64_t(size) + (size & 1)))
                return false;
        }
    };

    uint32_t size = 0;
    if (!findChunk(kComm, size) || size < (compressed ? kAifcCommSize : kCommSize) || size > file.Left())
        return false;
    const uint8_t* comm = file.Take(size);
    file.Skip(size & 1);
    if (compressed && !SameBytes(comm + 18, kNone, 4))
        return false;
    const uint16_t channels = Read16(comm, false);
    const uint32_t frames = Read32(comm + 2, false);
    const uint16_t bits = Read16(comm + 6, false);
    int rateCode = -1;
    for (int i = 0; i < 3; ++i)
        if (SameBytes(comm + 8, kAiffRates[i], 10))
            rateCode = i + 1;
    if (rateCode < 0) {
        m_supported = 0;
        return false;
    }
    if (channels == 0 || !LinearSampleBits(bits))
        return false;

    // The sound data follows its offset and block-size words.
    if (!findChunk(kSsnd, size) || size < 8 || !file.Skip(8))
        return false;
    const uint32_t frameBytes = uint32_t(channels) * (bits / 8);
    uint64_t length = std::min<uint64_t>(size - 8, file.Left());
    length = std::min<uint64_t>(length - length % frameBytes, uint64_t(frames) * frameBytes);

    m_format = kUncompressed;
    m_supported = 1;
    m_channels = channels;
    m_rateCode = rateCode;
    m_bitsPerSample = bits;
    m_sampleCount = uint32_t(length / frameBytes);
    const uint8_t* samples = file.Take(size_t(length));
    m_data.assign(samples, samples + length);
    return true;
}

bool flaSound::ReadMp3(FileBytes& file)
{
    const std::vector<uint8_t>& bytes = file.bytes;
    size_t start = 0;
    size_t end = bytes.size();
    // An ID3v2 tag states its size (seven bits a byte) and may hold anything,
    // a false frame sync included; a footer adds ten bytes.
    if (end >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        const uint64_t tag = uint64_t(bytes[6] & 0x7F) << 21 | uint64_t(bytes[7] & 0x7F) << 14 |
                             uint64_t(bytes[8] & 0x7F) << 7 | uint64_t(bytes[9] & 0x7F);
        start = size_t(std::min<uint64_t>(10 + tag + ((bytes[5] & 0x10) ? 10 : 0), end));
    }
    // A trailing ID3v1 tag is no sound.
    if (end - start >= 128 && bytes[end - 128] == 'T' && bytes[end - 127] == 'A' && bytes[end - 126] == 'G')
        end -= 128;

    // A frame sync counts only when the next frame's header stands where the
    // frame's length says (or the frame ends the data).
    size_t first = end;
    Mp3Frame frame;
    for (size_t p = start; p + 4 <= end; ++p) {
        if (bytes[p] != 0xFF || (bytes[p + 1] & 0xE0) != 0xE0)
            continue;
        const uint32_t h = Read32(&bytes[p], false);
        if (!ParseMp3Header(h, frame) || frame.length > end - p)
            continue;
        const size_t next = p + frame.length;
        Mp3Frame following;
        if (next == end || (next + 4 <= end && ParseMp3Header(Read32(&bytes[next], false), following) &&
                            (Read32(&bytes[next], false) & kMp3StreamMask) == (h & kMp3StreamMask))) {
            first = p;
            break;
        }
    }
    if (first == end)
        return false;

    // The sample count is what the frames hold; the data ends with the last
    // whole frame of the stream.
    const uint32_t stream = Read32(&bytes[first], false) & kMp3StreamMask;
    const bool mono = frame.mono;
    const uint32_t rate = frame.rate;
    uint64_t samples = 0;
    size_t last = first;
    while (last + 4 <= end) {
        const uint32_t h = Read32(&bytes[last], false);
        if ((h & kMp3StreamMask) != stream || !ParseMp3Header(h, frame) || frame.length > end - last)
            break;
        samples += frame.samples;
        last += frame.length;
    }

    m_format = kMp3;
    m_channels = mono ? 1 : 2;
    m_bitsPerSample = 16;
    m_sampleCount = uint32_t(std::min<uint64_t>(samples, std::numeric_limits<uint32_t>::max()));
    m_rateCode = rate > 33075 ? 3 : rate >= 16538 ? 2 : rate >= 8251 ? 1 : 0;
    m_supported = (rate == 44100 || rate == 22050 || rate == 11025 || rate == 5500) ? 1 : 0;
    m_data.assign(bytes.begin() + std::ptrdiff_t(first), bytes.begin() + std::ptrdiff_t(last));
    return true;
}
