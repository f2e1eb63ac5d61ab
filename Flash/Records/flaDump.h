#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// The bit writer every byte of a written movie passes through: bit fields
// most significant bit first, integers least significant byte first, and a
// length written as a placeholder patched afterwards. Failure is sticky: a
// refused byte, seek, flush or close makes Failed() true for good, so that
// the movie writer can answer false for a short file however many record
// writers ignored the result of their own write.
//
// Bytes gather in memory and reach the stream a megabyte at a time, and a
// length is patched in memory while its bytes are still there: a movie
// costs a few large writes instead of a write and a seek for every tag.
class flaDump {
public:
    // Learns how many bits every write adds (the export's size report).
    class SizeCallback {
    public:
        virtual ~SizeCallback() = default;
        virtual void Report(int reportId, int bitCount) = 0;
    };

    explicit flaDump(SizeCallback* callback = nullptr);
    ~flaDump();
    flaDump(const flaDump&) = delete;
    flaDump& operator=(const flaDump&) = delete;

    // Closes a stream left open (its outcome is forgotten) and starts afresh.
    bool Open(const char* path);
    // As Open, over a stream the caller opened for writing; the writer owns
    // it from now on and closes it.
    bool Attach(std::FILE* stream);
    // Writes a partly filled byte, flushes and closes; false when this or
    // any earlier write failed.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    bool Failed() const { return m_failed; }

    // value points at an unsigned integer of width bits (8, 16 or 32).
    bool WriteBits(const void* value, int nbits, int width, bool bitField);
    bool WriteU8(uint8_t value, int nbits = 8, bool bitField = false);
    bool WriteU16(uint16_t value, int nbits = 16, bool bitField = false);
    bool WriteU32(uint32_t value, int nbits = 32, bool bitField = false);
    // A two's-complement field of nbits bits.
    bool WriteSBits(int32_t value, int nbits) { return WriteU32(uint32_t(value), nbits, true); }
    bool WriteUBits(uint32_t value, int nbits) { return WriteU32(value, nbits, true); }
    bool Align();
    bool WriteBytes(const void* data, uint32_t size);
    bool WriteString(const char* text);
    // An aligned integer at an earlier offset; nothing for a bit field.
    bool PatchAt(uint32_t offset, uint32_t value, int width, int nbits, bool bitField);

    uint32_t GetPosition() const { return m_position; }
    // 1 for 0, the count of significant bits for a positive value, 0 for a
    // negative one; signed fields take the magnitude's count plus one.
    static int BitsNeeded(int32_t v);
    // Whether v fits a two's-complement field of nbits bits.
    static bool FitsSigned(int64_t v, int nbits);

    void SetWidth(int width) { m_width = width; }
    int GetWidth() const { return m_width; }
    int GetOrientation() const { return m_orientation; }
    void SetOrientation(int orientation) { m_orientation = orientation; }
    // Applied to every point of a shape path, in twips.
    void QuarterTurn(int32_t& x, int32_t& y) const;

    SizeCallback* GetCallback() const { return m_callback; }
    void SetCallback(SizeCallback* callback) { m_callback = callback; }
    int GetReportId() const { return m_reportId; }
    void SetReportId(int reportId) { m_reportId = reportId; }

    // Values a record could not hold (a matrix term beyond what its five-bit
    // bit count describes, say) are clamped by the record writers and
    // counted here, so that the export can warn.
    void CountClamped() { ++m_clamped; }
    int GetClampedCount() const { return m_clamped; }

private:
    bool EmitByte(uint8_t byte);
    bool FlushBuffer();
    bool PatchWritten(uint32_t offset, const uint8_t* bytes, int count);
    void Report(int bits);
    void Reset();

    std::FILE* m_file = nullptr;
    // The bytes from offset m_bufferStart on that the stream has not had yet.
    std::vector<uint8_t> m_buffer;
    uint32_t m_bufferStart = 0;
    uint8_t m_pendingByte = 0;
    int m_bitCount = 0;
    uint32_t m_position = 0;
    int m_width = 0;
    int m_orientation = 2;
    SizeCallback* m_callback = nullptr;
    int m_reportId = 0;
    bool m_failed = false;
    int m_clamped = 0;
};
