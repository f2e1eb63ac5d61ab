#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// The integers of a MATRIX record as they stand in the file.
struct flaRawMatrix {
    int32_t scaleX = 0x10000;
    int32_t scaleY = 0x10000;
    int32_t rotateSkew0 = 0;
    int32_t rotateSkew1 = 0;
    int32_t translateX = 0;
    int32_t translateY = 0;
};

// The integers of a CXFORM or CXFORMWITHALPHA record (R, G, B, A).
struct flaRawColorTransform {
    bool hasMultiply = false;
    bool hasAdd = false;
    int32_t multiply[4] = {256, 256, 256, 256};
    int32_t add[4] = {0, 0, 0, 0};
};

// Reads a movie held whole in memory. The file comes from anywhere, so no
// primitive trusts it: the reader keeps the buffer's end and the current
// tag's end, and a read that would pass either answers 0 and sets the
// overrun flag, which stays set until the next tag header. Record parsers
// test the flag and drop a record that ran past its tag.
class flaReader {
public:
    flaReader();
    ~flaReader();
    flaReader(const flaReader&) = delete;
    flaReader& operator=(const flaReader&) = delete;

    // Closes a stream left open and opens path for reading.
    bool Open(const char* path);
    void Close();
    std::FILE* GetFile() const { return m_file; }
    // Holds a copy of the bytes; reading starts at 0, with the whole buffer
    // as the current tag (a tag body fed on its own reads up to its end).
    void SetBuffer(const uint8_t* data, uint32_t size);
    const uint8_t* GetBuffer() const { return m_buffer.data(); }
    uint32_t GetBufferSize() const { return uint32_t(m_buffer.size()); }

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    void DropBits();
    uint32_t ReadUBits(int n);
    int32_t ReadSBits(int n);
    // Starts a tag: clears the overrun flag, then reads the header; a header
    // cut short by the buffer's end sets it again.
    int ReadTagHeader();
    // xmin, xmax, ymin, ymax.
    void ReadRect(int32_t out[4]);
    // Points into the buffer; a text with no zero byte before the tag's end
    // gives "" and the overrun flag.
    const char* ReadString();
    // A << 24 | R << 16 | G << 8 | B, A 255 without an alpha byte.
    uint32_t ReadColor(bool withAlpha);
    // Copies what is left of the tag (never more than destSize, never past
    // the buffer) and moves to the tag's end; gives the count copied.
    uint32_t ReadRest(uint8_t* dest, uint32_t destSize);
    // How many bytes ReadRest would copy.
    uint32_t GetRestLength() const;
    void ReadMatrix(flaRawMatrix& out);
    void ReadColorTransform(flaRawColorTransform& out, bool withAlpha);

    bool Overrun() const { return m_overrun; }
    void ClearOverrun() { m_overrun = false; }

    uint32_t GetPosition() const { return m_position; }
    // Clamped to the buffer's end; drops a half-read byte.
    void SetPosition(uint32_t position);
    uint32_t GetTagStart() const { return m_tagStart; }
    uint32_t GetTagEnd() const { return m_tagEnd; }
    uint32_t GetTagLength() const { return m_tagLength; }
    // Bounds reading to a part of the buffer, the body of a tag read
    // elsewhere (saturated at the largest offset).
    void SetTagEnd(uint32_t tagEnd) { m_tagEnd = tagEnd; }

    uint32_t GetLength() const { return m_length; }
    void SetLength(uint32_t length) { m_length = length; }
    uint32_t GetTagsStart() const { return m_tagsStart; }
    void SetTagsStart(uint32_t start) { m_tagsStart = start; }
    uint16_t GetVersion() const { return m_version; }
    void SetVersion(uint16_t version) { m_version = version; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetHeight() const { return m_height; }
    void SetHeight(int height) { m_height = height; }

private:
    uint32_t Limit() const;
    // Whether count more bytes lie within the limit; sets the flag if not.
    bool Available(uint32_t count);
    uint8_t NextByte();

    std::FILE* m_file = nullptr;
    std::vector<uint8_t> m_buffer;
    uint32_t m_position = 0;
    uint32_t m_length = 0;
    uint32_t m_tagsStart = 0;
    uint16_t m_version = 0;
    int m_bitsLeft = 0;
    int m_pendingByte = 0;
    uint32_t m_tagStart = 0;
    uint32_t m_tagEnd = 0;
    uint32_t m_tagLength = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_overrun = false;
};
