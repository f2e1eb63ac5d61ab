#pragma once
// One StartSound record: which event sound starts, how often it loops, which
// part of it plays and its volume envelope.

#include <cstdint>

class flaDump;
class flaReader;

class flaSoundInfo {
public:
    struct EnvelopePoint {
        uint32_t pos44 = 0;  // in samples at 44 kHz
        uint16_t left = 0;
        uint16_t right = 0;
    };
    static constexpr int kMaxEnvelopePoints = 8;

    int GetSoundId() const { return m_soundId; }
    void SetSoundId(int id) { m_soundId = id; }
    uint8_t GetSyncFlags() const { return m_syncFlags; }
    void SetSyncFlags(uint8_t flags) { m_syncFlags = flags & 0x0F; }
    bool IsSyncStop() const { return (m_syncFlags & 0x02) != 0; }

    // Keeps the first eight points at most.
    void SetEnvelope(const EnvelopePoint* points, int count);
    bool HasEnvelope() const { return m_hasEnvelope != 0; }
    int GetEnvelopeCount() const { return m_envelopeCount; }
    EnvelopePoint GetEnvelopePoint(int i) const;

    void SetLoopCount(uint16_t loops);
    bool HasLoops() const { return m_hasLoops != 0; }
    uint16_t GetLoopCount() const { return m_loopCount; }
    void SetOutPoint(uint32_t sample);
    bool HasOutPoint() const { return m_hasOutPoint != 0; }
    uint32_t GetOutPoint() const { return m_outPoint; }
    void SetInPoint(uint32_t sample);
    bool HasInPoint() const { return m_hasInPoint != 0; }
    uint32_t GetInPoint() const { return m_inPoint; }

    // The StartSound body of a tag whose header has been read; false when the
    // fields it announces run past the tag.
    bool Read(flaReader& reader);
    // The whole StartSound tag, header included.
    void Write(flaDump& writer) const;

private:
    int m_soundId = -1;
    uint8_t m_syncFlags = 0;
    int m_hasEnvelope = 0;
    uint8_t m_envelopeCount = 0;
    EnvelopePoint m_envelope[kMaxEnvelopePoints];
    int m_hasLoops = 0;
    uint16_t m_loopCount = 0;
    int m_hasOutPoint = 0;
    uint32_t m_outPoint = 0;
    int m_hasInPoint = 0;
    uint32_t m_inPoint = 0;
};
