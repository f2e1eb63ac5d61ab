/*
 * Turns a chunk of 16-bit samples into frames of eight mel cepstra plus a log energy, stored in an
 * LS_ParameterBuffer. ParameteriseChunk pads short input with zeros, then runs AnalyseFrame on a
 * 200-sample window at every 80-sample step. For each window, AnalyseFrame measures the raw
 * energy, applies pre-emphasis and a Hamming window, and takes 256-point magnitudes through a
 * 128-point complex FFT. It then applies a triangular mel filterbank, takes logs and applies a
 * cosine transform. The filterbank, window, twiddle and cosine tables are built on first use in
 * function-local statics and shared by every later frame. Once all frames are stored, the energies
 * are shifted so the chunk's loudest frame holds 1.0.
 */
#include "Engine/LS_Parameterise.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

constexpr int kChannels = 30;
constexpr int kCepstra = 8;
// The 200-sample window is zero-padded to this size before the transform.
constexpr int kFftSize = 256;
// Each sample loses this share of the one before it, which lifts the high frequencies.
constexpr float kPreEmphasis = 0.9375f;

struct FilterBank {
    // Only indices 1 to kChannels+1 are set; centres[0] stays 0 and serves as the lower edge of
    // channel 1.
    float centres[kChannels + 2] = {}; // 1..31
    // For bin k, this is the channel whose centre lies at or below the bin's mel and which takes
    // the `weight` share; the rest goes to channel+1. 0 means the bin lies below the first centre.
    int channel[kFftSize / 2 + 1] = {};
    float weight[kFftSize / 2 + 1] = {};
};

// k is 1-based, so k = 1 is DC. With fres from Bank, (k-1)*fres is the bin's frequency divided by
// 700, with bins 31.25 Hz apart, and 1127*ln(1+x) converts it to mel.
float Mel(int k, double fres)
{
    const float x = static_cast<float>((k - 1) * fres);
    return static_cast<float>(1127.0 * std::log(1.0 + x));
}

const FilterBank& Bank()
{
    static const FilterBank bank = [] {
        FilterBank b;
        // 1e7/1250 gives 8,000, so fres = 8000/(256*700). For example, k = 33 gives x =
        // 32*31.25/700 ≈ 1.43.
        const double fres = 1e7 / (1250.0 * kFftSize * 700.0);
        const int m = kChannels + 1;
        // Mel(129) is the mel of 4,000 Hz. The 31 centres are spaced evenly up to it, so
        // centres[31] is this top value. Every bin 1..128 lies below it, which keeps channel[k]
        // within 0..30.
        const float mhi = Mel(kFftSize / 2 + 1, fres);
        for (int i = 1; i <= m; ++i)
            b.centres[i] = (static_cast<float>(i) / m) * mhi;
        int ch = 1;
        for (int k = 1; k <= kFftSize / 2; ++k) {
            const float mel = Mel(k, fres);
            // Both mel and ch only rise with k, so one pass places every bin. For example, a bin
            // whose mel lies between centres[3] and centres[4] stops at ch = 4 and gets channel 3.
            while (ch <= m && b.centres[ch] < mel)
                ++ch;
            b.channel[k] = ch - 1;
        }
        for (int k = 1; k <= kFftSize / 2; ++k) {
            const int c = b.channel[k];
            const float mel = Mel(k, fres);
            // The weight falls linearly from 1 at the lower centre to 0 at the upper one; a bin
            // halfway between gives 0.5 to each. For channel 0, mel 0 acts as the lower edge.
            b.weight[k] = c > 0 ? (b.centres[c + 1] - mel) / (b.centres[c + 1] - b.centres[c])
                                : (b.centres[1] - mel) / b.centres[1];
        }
        return b;
    }();
    return bank;
}

const std::vector<float>& Hamming()
{
    static const std::vector<float> window = [] {
        std::vector<float> w(kLS_WindowSamples);
        // 6.2831853 is 2π, so w[i] = 0.54 - 0.46 cos(2πi/199), which runs from 0.08 at both ends
        // up to nearly 1 in the middle.
        const float a = static_cast<float>(6.2831853 / (kLS_WindowSamples - 1));
        for (int i = 0; i < kLS_WindowSamples; ++i)
            w[static_cast<std::size_t>(i)] = static_cast<float>(0.54 - 0.46 * std::cos(a * i));
        return w;
    }();
    return window;
}

const std::vector<std::complex<float>>& Twiddles()
{
    static const std::vector<std::complex<float>> table = [] {
        // Holds e^(-2πik/256) for k below 128. The complex FFT reaches it with a stride, and
        // RealMagnitudes uses it directly to split out the real spectrum.
        std::vector<std::complex<float>> t(kFftSize / 2);
        for (int k = 0; k < kFftSize / 2; ++k)
            t[static_cast<std::size_t>(k)] = std::complex<float>(static_cast<float>(std::cos(-2.0 * M_PI * k / kFftSize)),
                                                                 static_cast<float>(std::sin(-2.0 * M_PI * k / kFftSize)));
        return t;
    }();
    return table;
}

// In-place radix-2 transform of n (a power of two, at most kFftSize)
// complex points.
void Fft(std::complex<float>* x, int n, const std::complex<float>* twiddles)
{
    // Bit-reversal reordering: j carries the bit-reversed i, advanced by adding one from the top
    // bit down. Swapping only when i < j exchanges each pair once.
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    for (int len = 2; len <= n; len <<= 1) {
        // Picks the twiddles for a len-point stage out of the 256-point table. For n = 128, the
        // len = 2 stage uses only entry 0 (that is, 1), and len = 128 uses the even entries up to
        // 126.
        const int stride = kFftSize / len;
        const int half = len / 2;
        for (int i = 0; i < n; i += len)
            for (int k = 0; k < half; ++k) {
                const std::complex<float> w = twiddles[k * stride];
                std::complex<float>& a = x[i + k];
                std::complex<float>& b = x[i + k + half];
                // Butterfly: with t = w·b, b becomes a - t and a becomes a + t, both computed from
                // the old a.
                const float tr = w.real() * b.real() - w.imag() * b.imag();
                const float ti = w.real() * b.imag() + w.imag() * b.real();
                b = std::complex<float>(a.real() - tr, a.imag() - ti);
                a = std::complex<float>(a.real() + tr, a.imag() + ti);
            }
    }
}

// Magnitudes of the bins 0 to kFftSize/2 - 1 of kFftSize real values, through
// the transform of half as many complex ones.
void RealMagnitudes(const float* real, float* magnitudes)
{
    constexpr int half = kFftSize / 2;
    const std::vector<std::complex<float>>& twiddles = Twiddles();
    // Even samples go into the real parts and odd samples into the imaginary parts, so one
    // 128-point transform covers 256 real values.
    std::complex<float> z[half];
    for (int n = 0; n < half; ++n)
        z[n] = std::complex<float>(real[2 * n], real[2 * n + 1]);
    Fft(z, half, twiddles.data());
    for (int k = 0; k < half; ++k) {
        const std::complex<float> a = z[k];
        // Pairs Z[k] with conj(Z[(128-k) mod 128]). Half their sum is the even samples' spectrum,
        // and -i/2 times their difference is the odd samples' spectrum. X[k] = E[k] +
        // e^(-2πik/256)·O[k] then rebuilds bins 0..127; bin 128 is never produced.
        const std::complex<float> b = std::conj(z[k == 0 ? 0 : half - k]);
        const std::complex<float> even = 0.5f * (a + b);
        const std::complex<float> odd = std::complex<float>(0.0f, -0.5f) * (a - b);
        const std::complex<float> w = twiddles[static_cast<std::size_t>(k)];
        const float re = even.real() + w.real() * odd.real() - w.imag() * odd.imag();
        const float im = even.imag() + w.real() * odd.imag() + w.imag() * odd.real();
        magnitudes[k] = std::sqrt(re * re + im * im);
    }
}

const float* CosineTable()
{
    static const std::vector<float> table = [] {
        // Row i-1 holds cos(πi(j-0.5)/30) for channels j = 1..30, so cepstra 1 to 8 are computed
        // and the zeroth is left out.
        std::vector<float> t(static_cast<std::size_t>(kCepstra * kChannels));
        const float pi = 3.1415927f;
        for (int i = 1; i <= kCepstra; ++i) {
            const float x = static_cast<float>(i) * (pi / kChannels);
            for (int j = 1; j <= kChannels; ++j)
                t[static_cast<std::size_t>((i - 1) * kChannels + j - 1)] = std::cos(x * (j - 0.5f));
        }
        return t;
    }();
    return table.data();
}

void AnalyseFrame(const int16_t* samples, float* out)
{
    float s[kLS_WindowSamples];
    float energy = 0.0f;
    for (int i = 0; i < kLS_WindowSamples; ++i) {
        s[i] = static_cast<float>(samples[i]);
        // The energy is taken from the raw samples, before pre-emphasis and windowing.
        energy += s[i] * s[i];
    }
    // The samples are integers, so the energy is either 0 or at least 1. Only an all-zero window
    // falls below the threshold; it gets 3.0 in place of log(0).
    const float logEnergy = energy < 2.45e-308 ? 3.0f : static_cast<float>(std::log(energy));
    // Runs backwards so that each s[i-1] is still unfiltered when it is used.
    for (int i = kLS_WindowSamples - 1; i > 0; --i)
        s[i] -= kPreEmphasis * s[i - 1];
    // The first sample has no predecessor, so it is filtered as if it followed itself, leaving
    // 1/16 of it.
    s[0] *= 1.0f - kPreEmphasis;
    const std::vector<float>& window = Hamming();
    float frame[kFftSize] = {};
    for (int i = 0; i < kLS_WindowSamples; ++i)
        frame[i] = s[i] * window[static_cast<std::size_t>(i)];
    float magnitudes[kFftSize / 2];
    RealMagnitudes(frame, magnitudes);
    const FilterBank& bank = Bank();
    float fbank[kChannels + 2] = {};
    // magnitudes[k-1] is Mel's bin k, so starting at 2 leaves out DC. Each bin gives weight·m to
    // its lower channel and m - weight·m to the next. Bins below the first centre feed only
    // channel 1, and bins above centre 30 feed only channel 30.
    for (int k = 2; k <= kFftSize / 2; ++k) {
        const float m = magnitudes[k - 1];
        const int ch = bank.channel[k];
        const float part = bank.weight[k] * m;
        if (ch > 0)
            fbank[ch] += part;
        if (ch < kChannels)
            fbank[ch + 1] += m - part;
    }
    for (int j = 1; j <= kChannels; ++j)
        fbank[j] = std::log(std::max(fbank[j], 1.0f));
    // sqrt(2/30) scales the cosine sums.
    const float norm = static_cast<float>(std::sqrt(2.0 / kChannels));
    const float* cosines = CosineTable();
    for (int i = 0; i < kCepstra; ++i) {
        float sum = 0.0f;
        for (int j = 1; j <= kChannels; ++j)
            sum += fbank[j] * cosines[i * kChannels + j - 1];
        out[i] = norm * sum;
    }
    // The ninth value is the log energy, kept unnormalised until the whole chunk has been
    // analysed.
    out[kCepstra] = logEnergy;
}

} // namespace

void ParameteriseChunk(const int16_t* samples, int32_t byteCount, LS_ParameterBuffer& buffer)
{
    // A null pointer or a negative count gives no samples. An odd byte count drops its last byte.
    const int32_t given = samples ? std::max(byteCount, 0) / 2 : 0;
    std::vector<int16_t> padded;
    const int16_t* input = samples;
    // Padding to 440 samples gives at least four frames: (440-200)/80+1 = 4.
    if (given < kLS_MinChunkSamples) {
        padded.assign(kLS_MinChunkSamples, 0);
        if (given > 0)
            std::copy_n(samples, given, padded.begin());
        input = padded.data();
    }
    // Counted from the real samples, so the padding never adds frames past 440. For example,
    // 65,536 samples give 65336/80+1 = 817 frames.
    const int32_t frames = LS_FrameCount(given);
    constexpr int kValues = kCepstra + 1;
    // 100000 is 10 ms in 100 ns units, and each frame is 9 values of 4 bytes.
    SpCreate(100000, kValues * 4, kLS_MfccE, buffer);
    buffer.data.reserve(static_cast<std::size_t>(frames) * kValues);
    float values[kValues];
    float loudest = -1e30f;
    for (int32_t t = 0; t < frames; ++t) {
        AnalyseFrame(input + static_cast<std::ptrdiff_t>(t) * kLS_ShiftSamples, values);
        loudest = std::max(loudest, values[kCepstra]);
        PutSample(buffer, t, values);
    }
    // This indexes buffer.data as 9 floats per frame in frame order. The loudest frame becomes 1.0
    // and the others fall below it; for example, log energies 20 and 15 become 1.0 and -4.0.
    for (int32_t t = 0; t < frames; ++t) {
        float& e = buffer.data[static_cast<std::size_t>(t) * kValues + kCepstra];
        e = (e - loudest) * 1.0f + 1.0f;
    }
}
