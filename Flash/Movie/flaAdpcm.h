#pragma once
// The ADPCM coding of Flash sounds: 2 to 5 bits a sample after a 2-bit code
// size, in blocks of 4096 sample frames that each open with the raw sample
// and the step index of every channel.

#include <cstddef>
#include <cstdint>

class flaAdpcm {
public:
    static constexpr int kBlockFrames = 4096;

    // bitsPerSample 2 to 5 to compress; 0 to decompress with the size the
    // data gives.
    void Init(bool stereo, int bitsPerSample);

    // Bytes that Compress writes for the frames.
    static size_t CompressedSize(uint64_t frames, bool stereo, int bitsPerSample);
    // The most sample frames that `length` bytes of coded data can hold, by
    // the code size their first two bits give: 0 for no data, never more
    // than the bits hold.
    static uint64_t MaxFramesIn(const uint8_t* input, size_t length, bool stereo);

    // Samples in host order, interleaved left, right when stereo; the output
    // holds CompressedSize bytes. The bytes written.
    size_t Compress(const int16_t* samples, uint8_t* output, uint32_t frames);
    // Decodes at most `frames` sample frames from `length` bytes of input,
    // each sample two bytes little-endian, interleaved when stereo; stops
    // where the input ends. The frames decoded.
    uint32_t Decompress(const uint8_t* input, size_t length, uint8_t* output, uint32_t frames);

    int GetBitsPerSample() const { return m_bitsPerSample; }

    // The bit stream, most significant bit first.
    uint32_t GetBits(int n);
    int32_t GetSBits(int n);
    void FillBits();
    void PutBits(uint32_t value, int n);
    void FlushBytes();
    void PadToByte();

private:
    void ResetBits(const uint8_t* input, size_t length, uint8_t* output);
    uint64_t BitsLeft() const { return m_bitCount + uint64_t(m_inputEnd - m_bytes) * 8; }
    void StartBlock(const int16_t* frame, const int16_t* next, int channels);
    uint32_t EncodeSample(int channel, int sample);
    int DecodeSample(int channel, uint32_t code);

    bool m_stereo = false;
    int m_bitsPerSample = 0;
    int m_predicted[2] = {0, 0};
    int m_index[2] = {0, 0};
    int m_counter = 0;
    const uint8_t* m_bytes = nullptr;
    const uint8_t* m_inputEnd = nullptr;
    uint8_t* m_output = nullptr;
    uint32_t m_bitBuffer = 0;
    int m_bitCount = 0;
};
