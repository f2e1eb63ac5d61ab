/*
 * Turns clean 8,000 Hz speech into varied training audio by picking a recording setup from a seed
 * and then imitating it on the samples. LipSyncAugment_draw fills a LipSyncAugmentation from one
 * seeded Draw stream. LipSyncAugment_apply takes that description and a second seed for the random
 * noise. It then runs a fixed chain of steps: room tail, first-order tilt, resonance peak,
 * telephone band, background noise, and finally gain with clamping back to int16.
 * LipSyncAugment_breathe is separate and adds a filtered noise breath into the silence before
 * speech. Each public function builds its own Draw from its seed, so a given seed always gives the
 * same result.
 */
#include "LipSyncAugment.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRate = 8000.0;
constexpr double kPi = 3.14159265358979323846;

// A fixed generator, independent of the standard library's.
struct Draw {
    uint64_t state;
    double Uniform()
    {
        // Each call advances the 64-bit state. The top 53 bits are then scaled into [0, 1), so
        // Uniform never returns 1.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
    double Between(double low, double high) { return low + (high - low) * Uniform(); }
    bool Chance(double p) { return Uniform() < p; }
    double Gauss()
    {
        // Box-Muller transform. The floor keeps log away from zero when Uniform returns exactly 0.
        const double u = std::max(Uniform(), 1e-12);
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * kPi * Uniform());
    }
};

// A direct-form biquad of the usual audio-cookbook designs.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    // Divides every coefficient by a0, so Run can treat the leading output coefficient as 1.
    static Biquad Make(double b0, double b1, double b2, double a0, double a1, double a2)
    {
        Biquad q;
        q.b0 = b0 / a0;
        q.b1 = b1 / a0;
        q.b2 = b2 / a0;
        q.a1 = a1 / a0;
        q.a2 = a2 / a0;
        return q;
    }
    static Biquad HighPass(double hz)
    {
        // Q is 0.7071. Because Filter works on a copy, each call starts from zeroed history.
        const double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * 0.7071), c = std::cos(w);
        return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    static Biquad LowPass(double hz)
    {
        const double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * 0.7071), c = std::cos(w);
        return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    static Biquad Peak(double hz, double db)
    {
        const double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * 1.4), c = std::cos(w);
        // A gain of +6 dB gives a of about 1.41. The peak then rises by that factor on the
        // numerator's alpha and falls by it on the denominator's.
        const double a = std::pow(10.0, db / 40);
        return Make(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
    }
};

void Filter(std::vector<double>& x, Biquad q)
{
    for (double& v : x)
        v = q.Run(v);
}

// A room's response: the direct sound, then a tail of decaying noise whose
// energy is `wet` of the direct sound's.
void Reverberate(std::vector<double>& x, double seconds, double wet, Draw& draw)
{
    // The tail is capped at 0.8 s (6,400 samples), so longer reverb times are cut short. Tails
    // under 8 samples are skipped entirely.
    const std::size_t length = static_cast<std::size_t>(std::min(seconds, 0.8) * kRate);
    if (length < 8)
        return;
    std::vector<double> tail(length);
    double energy = 0;
    // The amplitude falls by a factor of 1000 over `seconds`. For example, with 0.5 s the sample
    // at i = 4,000 is scaled by exp(-ln 1000) = 1/1000.
    const double fall = std::log(1000.0) / (seconds * kRate); // 60 dB of amplitude
    for (std::size_t i = 0; i < length; ++i) {
        // The first few milliseconds stay sparse, as early reflections are.
        const double onset = i < 40 ? (draw.Chance(0.1) ? 1.0 : 0.0) : 1.0;
        tail[i] = onset * draw.Gauss() * std::exp(-fall * static_cast<double>(i));
        energy += tail[i] * tail[i];
    }
    // Scales the tail so that its total energy relative to a unit impulse equals `wet`.
    const double scale = std::sqrt(wet / std::max(energy, 1e-12));
    std::vector<double> out(x.size() + length, 0.0);
    for (std::size_t n = 0; n < x.size(); ++n) {
        // Skipping silent samples saves the inner loop, which costs length operations for every
        // nonzero sample.
        if (x[n] == 0)
            continue;
        out[n] += x[n];
        for (std::size_t k = 0; k < length; ++k)
            out[n + 1 + k] += x[n] * tail[k] * scale;
    }
    // Drops the tail that runs past the input, so the output keeps its original length.
    out.resize(x.size());
    x.swap(out);
}

double Power(const std::vector<double>& x)
{
    // The speech's level: the mean power of its louder half of 10 ms frames.
    std::vector<double> frames;
    // Frames are 80 samples (10 ms at 8,000 Hz), and a trailing partial frame is ignored. With
    // fewer than 80 samples the result is 0.
    for (std::size_t i = 0; i + 80 <= x.size(); i += 80) {
        double e = 0;
        for (std::size_t k = i; k < i + 80; ++k)
            e += x[k] * x[k];
        frames.push_back(e / 80);
    }
    if (frames.empty())
        return 0;
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    // With 5 frames this averages the sorted frames at indices 2 to 4; an odd count puts the
    // middle frame in the louder half.
    for (std::size_t i = frames.size() / 2; i < frames.size(); ++i)
        sum += frames[i];
    return sum / static_cast<double>(frames.size() - frames.size() / 2);
}

} // namespace

LipSyncAugmentation LipSyncAugment_draw(uint32_t seed)
{
    // Warm-up draws move the state away from the seed. The draw order below fixes which value each
    // field gets. Reverb and noise settings are drawn even when their flag is off, but the
    // resonance pair is drawn only on its branch, so it shifts every later draw.
    Draw draw {0x9e3779b97f4a7c15ull ^ seed};
    for (int i = 0; i < 4; ++i)
        draw.Uniform();
    LipSyncAugmentation a;
    a.reverb = draw.Chance(0.5);
    a.reverbSeconds = draw.Between(0.15, 0.7);
    a.reverbWet = draw.Between(0.1, 0.8);
    a.tilt = draw.Between(-0.6, 0.6);
    a.telephone = draw.Chance(0.2);
    if (draw.Chance(0.6)) {
        a.resonanceHz = draw.Between(250, 3500);
        a.resonanceDb = draw.Between(-9, 9);
    }
    a.noise = draw.Chance(0.7);
    a.noiseSnrDb = draw.Between(8, 35);
    a.noiseColour = draw.Between(0, 0.95);
    // Gain from -20 to 0 dB, which gives a factor between 0.1 and 1.
    a.gain = std::pow(10.0, draw.Between(-20, 0) / 20);
    return a;
}

void LipSyncAugment_apply(const LipSyncAugmentation& a, uint32_t seed, std::vector<int16_t>& samples)
{
    // This uses a different constant from the draw function, so the noise and tail here do not
    // repeat the choices made there.
    Draw draw {0xd1b54a32d192ed03ull ^ seed};
    std::vector<double> x(samples.begin(), samples.end());
    if (a.reverb)
        Reverberate(x, a.reverbSeconds, a.reverbWet, draw);
    double previous = 0;
    for (double& v : x) {
        const double now = v;
        // A filter x + tilt·x[n-1] can reach a gain of 1 + |tilt|. Dividing by that keeps the
        // loudest frequency at gain 1; with tilt 0.5, DC stays at 1 and the top of the band drops
        // to 1/3.
        v = (now + a.tilt * previous) / (1 + std::fabs(a.tilt));
        previous = now;
    }
    if (a.resonanceHz > 0)
        Filter(x, Biquad::Peak(a.resonanceHz, a.resonanceDb));
    if (a.telephone) {
        // Running each filter twice gives steeper band edges than one pass would.
        Filter(x, Biquad::HighPass(300));
        Filter(x, Biquad::HighPass(300));
        Filter(x, Biquad::LowPass(3400));
        Filter(x, Biquad::LowPass(3400));
    }
    if (a.noise) {
        // Measured after the room and filters, so the SNR applies to what comes out. At 20 dB the
        // noise power is the speech power divided by 100, which makes its amplitude a tenth.
        const double level = std::sqrt(Power(x) / std::pow(10.0, a.noiseSnrDb / 10));
        std::vector<double> noise(x.size());
        double low = 0;
        for (double& n : noise) {
            // A one-pole low-pass: a colour of 0 leaves white noise, and values near 1 keep mostly
            // low frequencies.
            low = a.noiseColour * low + (1 - a.noiseColour) * draw.Gauss();
            n = low;
        }
        double power = 0;
        for (double n : noise)
            power += n * n;
        // Normalises the noise's mean power to level². The max guards against empty or all-zero
        // noise.
        const double scale = level / std::sqrt(std::max(power / static_cast<double>(std::max<std::size_t>(noise.size(), 1)), 1e-12));
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] += noise[i] * scale;
    }
    for (std::size_t i = 0; i < x.size(); ++i)
        samples[i] = static_cast<int16_t>(std::clamp(std::lround(x[i] * a.gain), -32768l, 32767l));
}

void LipSyncAugment_breathe(std::size_t speechStart, uint32_t seed, std::vector<int16_t>& samples)
{
    Draw draw {0x2545f4914f6cdd1dull ^ seed};
    // Gap is 240 to 1,200 samples and length is 1,200 to 3,200. Both are drawn before the early
    // return, so the draw sequence does not depend on speechStart.
    const std::size_t gap = static_cast<std::size_t>(draw.Between(0.03, 0.15) * kRate);
    std::size_t length = static_cast<std::size_t>(draw.Between(0.15, 0.4) * kRate);
    // Requiring at least gap + 400 samples means the trimmed length is never below 400, so the
    // divisions by length below are never by zero.
    if (speechStart > samples.size() || speechStart < gap + 400)
        return;
    length = std::min(length, speechStart - gap);
    // The breath ends `gap` samples before the speech. For example, speechStart 2,000 with gap 800
    // limits length to 1,200 and starts it at 0.
    const std::size_t from = speechStart - gap - length;
    std::vector<double> breath(length);
    for (double& b : breath)
        b = draw.Gauss();
    Filter(breath, Biquad::HighPass(draw.Between(300, 700)));
    Filter(breath, Biquad::LowPass(draw.Between(1800, 3200)));
    Filter(breath, Biquad::Peak(draw.Between(900, 1800), draw.Between(3, 9)));
    double power = 0;
    for (std::size_t i = 0; i < length; ++i) {
        // sin² rises from zero and returns to zero, so the breath fades in and out without clicks.
        const double envelope = std::sin(kPi * static_cast<double>(i) / static_cast<double>(length));
        breath[i] *= envelope * envelope;
        power += breath[i] * breath[i];
    }
    std::vector<double> speech(samples.begin() + static_cast<std::ptrdiff_t>(speechStart), samples.end());
    // The breath sits 15 to 35 dB below the speech's louder half. When speechStart equals the
    // sample count, Power returns 0 and nothing audible is added.
    const double level = std::sqrt(Power(speech) / std::pow(10.0, draw.Between(15, 35) / 10));
    // Power is measured after the envelope, so it is averaged over the whole breath. The factor √2
    // then raises the result by 3 dB.
    const double scale = level / std::sqrt(std::max(power / static_cast<double>(length), 1e-12)) * std::sqrt(2.0);
    for (std::size_t i = 0; i < length; ++i)
        samples[from + i] = static_cast<int16_t>(
            std::clamp(std::lround(samples[from + i] + breath[i] * scale), -32768l, 32767l));
}
