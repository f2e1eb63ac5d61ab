// Trains the eight mouth-shape models from speech espeak-ng synthesises with
// the time of every phoneme, and measures them on voices and texts the
// training never saw. Deterministic: fixed seeds, one thread, fixed order.
//
//   lipsync-train train <models folder>
//   lipsync-train compare <recordings folder> <today's models folder> [new models folder]
//                                  (held-out espeak-ng and festival voices,
//                                   and pocketsphinx-testdata's recordings)
//   lipsync-train fixture <file>   (held-out speech with its shapes)
//   lipsync-train festival-fixture <file>
//   lipsync-train recorded-fixture <file> <recordings folder>

#include "Engine/LS_ChannelNormalisation.h"
#include "Engine/LS_EngineSupport.h"
#include "Engine/LS_Matrix.h"
#include "Engine/LS_ModelSet.h"
#include "Engine/LS_Parameterise.h"
#include "Engine/LS_ShapeModel.h"
#include "LipSyncAlgorithm.h"
#include "LipSyncAugment.h"
#include "LipSyncFestival.h"
#include "LipSyncFlite.h"
#include "LipSyncModelStore.h"
#include "LipSyncRecogniser.h"
#include "LipSyncShapeRuns.h"
#include "LipSyncSpeech.h"
#include "MMX_SoundFile.h"
#include "String/UT_String.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Shape letters in model order; a letter's index here (found with strchr) is its model number, 0
// for A to 7 for X.
const char kShapes[] = "ABCDEFGX";
// Which of a frame's 27 values feed each stream: the first three streams take eight consecutive
// values from each block of nine, the fourth takes the ninth value of each block (columns 8, 17
// and 26).
constexpr int kColumns[kLS_ShapeStreams][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {9, 10, 11, 12, 13, 14, 15, 16}, {18, 19, 20, 21, 22, 23, 24, 25}, {8, 17, 26}};
// Fixed self-loop probabilities for the three emitting states of each shape's model, copied into
// every trained model and never re-estimated.
constexpr float kSelfLoops[8][3] = {{0.6480f, 0.6036f, 0.5860f}, {0.6034f, 0.7565f, 0.5113f},
                                    {0.5815f, 0.7859f, 0.6464f}, {0.6903f, 0.8375f, 0.7065f},
                                    {0.7287f, 0.8576f, 0.7772f}, {0.6494f, 0.8008f, 0.7512f},
                                    {0.5718f, 0.7462f, 0.5776f}, {0.7948f, 0.8872f, 0.6798f}};

// Sentences used only for training; kHeldOutSentences below are used only for measuring and for
// fixtures.
const char* const kTrainSentences[] = {
    "The quick brown fox jumps over the lazy dog.",
    "Please bring me the paper from the porch before it rains.",
    "We were walking along the river when the boat went by.",
    "My mother made a marvellous pie for the party on Monday.",
    "Five or six fat frogs sat very still on the log.",
    "Who would have thought that you could do it so soon?",
    "Open the window and let some fresh air into the room.",
    "Are you sure that the car is parked in the right place?",
    "I think she should see the doctor about her cough.",
    "Bob and Pam bought a big bag of apples at the market.",
    "Over the hills and far away the old road winds on.",
    "Every morning he walks the dog around the block twice.",
    "What time does the last train leave for the city tonight?",
    "The children laughed as the clown fell off the bicycle.",
    "Move the boxes from the garage into the basement, please.",
    "How often do you water the flowers in the summer?",
    "A warm wind blew across the valley at dawn.",
    "You will find the keys under the mat by the door.",
    "Paul played the piano while Mary sang a happy song.",
    "Nobody knows why the bridge was built so far upstream.",
    "Thank you very much for your help with the move.",
    "The farmer fed the cows and then fixed the fence.",
    "Look at all those birds flying south for the winter.",
    "I owe you one, so lunch is on me today.",
    "Bubbles floated up from the bottom of the pool.",
    "She wore a blue dress and brown shoes to the wedding.",
    "Quiet voices whispered in the hallway after midnight.",
    "Boil the water before you pour it over the tea.",
    "Our new house has four bedrooms and a large yard.",
    "Wow, look how far we have come in only one year.",
};

const char* const kHeldOutSentences[] = {
    "Could you pass me the butter and the bread, please?",
    "The museum opens at nine and closes at half past five.",
    "We often go fishing by the lake when the weather is fine.",
    "Maybe the movie will be better than the book.",
    "Fourteen people waited patiently outside the office.",
    "Remember to lock the front door when you go out.",
    "The orange balloon floated slowly over the rooftops.",
    "He bought a bunch of flowers for his wife's birthday.",
};

// A fixed linear congruential generator: the same words on every machine.
struct Random {
    // The whole generator state; seeding with the same value gives the same sequence.
    uint64_t state;
    uint32_t Next()
    {
        // 64-bit multiply and add, wrapping modulo 2^64.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Returns the top 31 bits of the state, the better-mixed bits of such a generator.
        return static_cast<uint32_t>(state >> 33);
    }
};

// Lowercase-only words of 2 to 10 letters from the system dictionary, in file order; an unreadable
// dictionary gives an empty list.
std::vector<std::string> Words()
{
    std::vector<std::string> words;
    std::ifstream in("/usr/share/dict/american-english");
    std::string w;
    while (std::getline(in, w)) {
        if (w.size() < 2 || w.size() > 10)
            continue;
        // Drops any word with a character outside a to z, such as capitals or apostrophes.
        if (std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            words.push_back(w);
    }
    return words;
}

// `count` pseudo-sentences of random dictionary words, each ending with a full stop; the same seed
// and dictionary give the same texts.
std::vector<std::string> WordSequences(uint64_t seed, int count)
{
    const std::vector<std::string> words = Words();
    std::vector<std::string> texts;
    // Without a dictionary there are no texts, and callers are left with their fixed sentences.
    if (words.empty())
        return texts;
    Random random {seed};
    for (int i = 0; i < count; ++i) {
        std::string text;
        // 4 to 9 words, as Next() % 6 is 0 to 5.
        const int n = 4 + static_cast<int>(random.Next() % 6);
        for (int k = 0; k < n; ++k)
            text += (k ? " " : "") + words[random.Next() % words.size()];
        texts.push_back(text + ".");
    }
    return texts;
}

// A faint deterministic hiss as a microphone has: digital silence would
// teach the rest model nothing real, nor test it.
void AddHiss(std::vector<int16_t>& samples, Random& random)
{
    // Adds a uniform offset of -20 to +20 to every sample, clamped to the 16-bit range so loud
    // samples do not wrap.
    for (int16_t& s : samples)
        s = static_cast<int16_t>(std::clamp<int32_t>(s + static_cast<int32_t>(random.Next() % 41) - 20, -32768, 32767));
}

// Rest before and after the speech, with the hiss.
void Pad(LipSyncUtterance& u, uint32_t seed)
{
    // One seed drives both rest lengths (150 to 549 ms each) and the hiss.
    Random random {seed};
    const int beforeMs = 150 + static_cast<int>(random.Next() % 400);
    const int afterMs = 150 + static_cast<int>(random.Next() % 400);
    // 8 samples per millisecond at 8 kHz.
    std::vector<int16_t> samples(static_cast<std::size_t>(beforeMs * 8), 0);
    samples.insert(samples.end(), u.samples.begin(), u.samples.end());
    samples.resize(samples.size() + static_cast<std::size_t>(afterMs * 8), 0);
    AddHiss(samples, random);
    u.samples.swap(samples);
    // Phones move with the speech by the length of the leading rest.
    for (LipSyncPhone& p : u.phones)
        p.startMs += beforeMs;
    // Rest phones mark the padding, one at 0 and one where speech ends, so frame shapes there are
    // X.
    u.phones.insert(u.phones.begin(), LipSyncPhone {"_", 0});
    // Equals beforeMs plus the length of the original speech; e.g. 200 ms before, 1000 ms of
    // speech and 300 ms after give 12000 samples and 200 + (1500 - 200 - 300) = 1200 ms.
    const int speechEndMs = beforeMs + static_cast<int>((u.samples.size() / 8) - beforeMs - afterMs);
    u.phones.push_back(LipSyncPhone {"_", speechEndMs});
}

bool Say(const std::string& voice, int rate, int pitch, const std::string& text, LipSyncUtterance& u, uint32_t seed)
{
    if (!LipSyncSpeech_say(voice, rate, pitch, text, u))
        return false;
    Pad(u, seed);
    // 65536 samples are 8.192 s at 8 kHz; phones past the cut remain, but frame shapes past the
    // end of the samples are X.
    if (u.samples.size() > 65536)
        u.samples.resize(65536);
    return true;
}

struct Config {
    // An espeak-ng voice name, possibly with a "+variant".
    std::string voice;
    // espeakRATE in words per minute; pitch on espeak-ng's 0 to 100 scale.
    int rate;
    int pitch;
};

// One utterance as training data: the front end's vectors and the reference shape of each, index
// for index.
struct Frames {
    std::vector<std::vector<float>> vectors; // 27 values each
    std::vector<char> shapes;
};

// The front end's frames of a chunk, normalised for the channel when the
// recogniser does so, and prepared with their differences.
LS_ParameterBuffer Prepare(const std::vector<int16_t>& samples)
{
    LS_ParameterBuffer buffer;
    // The front end takes a byte count: two bytes per 16-bit sample.
    ParameteriseChunk(samples.data(), static_cast<int32_t>(samples.size() * 2), buffer);
    // The normalisation is a global switch; training and recognition must agree on it, which
    // MeasureWith sets per model set.
    if (LS_ChannelNormalisationOn())
        LS_NormaliseChannel(buffer);
    // After normalisation, so SpOpen works on the normalised values.
    SpOpen(buffer);
    return buffer;
}

// What the models learn from besides espeak-ng's voices, and how the
// utterances are heard. Festival's ked voice is left out of the training:
// the measurement hears it as a voice the models never heard.
constexpr std::size_t kEspeakPerConfig = 8;
// Only kal and slt; ked appears only in kFestivalVoices, for measuring.
const char* const kFestivalTrainingVoices[] = {"kal_diphone", "cmu_us_slt_arctic_hts"};
// Each festival and flite training voice is used at each of these three stretch values.
constexpr double kStretches[] = {0.8, 1.0, 1.25};
// Texts per voice and stretch; e.g. 2 festival voices × 3 stretches × 60 give 360 utterances.
constexpr int kTextsPerStretch = 60;
// The ways of hearing the speech as a recording would, each off in the
// committed models. Measured beside them (scripts/eval-lipsync): flite's awb
// and rms voices, half the utterances through a drawn room, microphone and
// noise, and breaths before two in three raised the recordings' shape runs
// from 45 % to 49-50 %, but left espeak-ng's held-out frames 0.3-0.7 points
// lower and found a sentence that starts 0.15 s before a chunk's end two
// frames late at 30 fps (the driver's sixty-second test).
const std::vector<const char*> kFliteTrainingVoices = {};
// One utterance in this many is heard through a drawn room, microphone and
// noise (0: none).
constexpr uint32_t kAugmentEvery = 0;
// Two utterances in three get a breath before their speech.
constexpr bool kBreathe = false;
// The trained covariances are narrowed by this factor at the end: the
// models' likelihoods then weigh more against the stored bigram and
// transition probabilities, which the decoder's format fixes and which
// otherwise smooth short shapes away.
constexpr double kNarrowing = 0.5;

// One utterance as the models learn it: said, then perhaps heard with a
// breath before it and through a room, a microphone and some noise.
Frames Analyse(LipSyncUtterance& u, uint32_t seed, char (*shapeOf)(const std::string&))
{
    // With kBreathe, seeds not divisible by 3 (two in three) get a breath at the first phone whose
    // shape is not X.
    if (kBreathe && seed % 3 != 0)
        for (const LipSyncPhone& p : u.phones)
            if (shapeOf(p.name) != 'X') {
                // startMs × 8 turns milliseconds into a sample index at 8 kHz.
                LipSyncAugment_breathe(static_cast<std::size_t>(p.startMs) * 8, seed, u.samples);
                break;
            }
    // seed % kAugmentEvery == 1 picks one utterance in kAugmentEvery; the > 0 test keeps the
    // modulo from dividing by zero.
    if (kAugmentEvery > 0 && seed % kAugmentEvery == 1)
        LipSyncAugment_apply(LipSyncAugment_draw(seed), seed, u.samples);
    const LS_ParameterBuffer buffer = Prepare(u.samples);
    Frames out;
    // Reference shapes are made for exactly the front end's frame count, so shapes and vectors
    // line up index for index.
    out.shapes = LipSyncSpeech_frameShapes(u, buffer.frameCount, shapeOf);
    for (int32_t t = 0; t < buffer.frameCount; ++t)
        out.vectors.emplace_back(buffer.Frame(t), buffer.Frame(t) + 27);
    return out;
}

// Says one text with one configuration; the same seed pads the speech and drives any augmentation.
// Returns false when espeak-ng fails, leaving `out` untouched.
bool Analyse(const Config& config, const std::string& text, Frames& out, uint32_t seed)
{
    LipSyncUtterance u;
    if (!Say(config.voice, config.rate, config.pitch, text, u, seed))
        return false;
    out = Analyse(u, seed, LipSyncSpeech_shapeOf);
    return true;
}

// Many voices, each at a slow, a middling and a fast rate, over a wide
// range of pitch: real speakers differ in all three.
std::vector<Config> TrainingConfigs()
{
    // Five accents × 18 variants × 3 rates give 270 configurations.
    std::vector<Config> configs;
    int k = 0;
    for (const char* voice : {"en-us", "en-gb-x-rp", "en-gb", "en-gb-x-gbclan", "en-gb-x-gbcwmd"})
        for (const char* variant : {"", "+m1", "+m2", "+m3", "+m5", "+f1", "+f2", "+f3", "+f5", "+klatt", "+klatt2",
                                    "+Andy", "+Annie", "+max", "+Michael", "+steph", "+robert", "+linda"})
            for (int rate : {130, 175, 230}) {
                ++k;
                // k runs 1 to 270; the rate gets an offset of 0 to 19 and the pitch (k × 37) % 100
                // sweeps 0 to 99, e.g. k = 1 gives rate 137 and pitch 37, k = 2 gives rate 189 and
                // pitch 74.
                configs.push_back({std::string(voice) + variant, rate + (k * 7) % 20, (k * 37) % 100});
            }
    return configs;
}

// Six configurations from accents and variants absent from TrainingConfigs, all at one rate and
// pitch.
std::vector<Config> HeldOutConfigs()
{
    std::vector<Config> configs;
    for (const char* voice : {"en-gb-scotland", "en-029"})
        for (const char* variant : {"+m7", "+f4", "+klatt4"})
            configs.push_back({std::string(voice) + variant, 170, 50});
    return configs;
}

// --- Gaussian mixtures ---------------------------------------------------

struct Gaussian {
    // Mixture weight; TrainMixture normalises the weights of a mixture to sum to one.
    double weight = 0;
    std::vector<double> mean;
    std::vector<double> cov; // full, w x w
    // Inverse of cov, row-major w × w, symmetrised in Finish.
    std::vector<double> inv;
    // w·log 2π plus the log determinant of cov, so LogDensity needs no logarithm per call.
    double gConst = 0;
};

// Log density of x under g, -0.5 (gConst + dᵀ·inv·d) with d = x - mean; w must be at most 8, the
// size of d.
double LogDensity(const Gaussian& g, const float* x, int w)
{
    double d[8];
    for (int i = 0; i < w; ++i)
        d[i] = x[i] - g.mean[static_cast<std::size_t>(i)];
    double q = 0;
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < w; ++j)
            q += d[i] * d[j] * g.inv[static_cast<std::size_t>(i * w + j)];
    return -0.5 * (g.gConst + q);
}

void Finish(Gaussian& g, int w, const std::vector<double>& floor)
{
    // Floors each variance so a nearly constant column cannot make the matrix singular;
    // off-diagonal terms are left as they are.
    for (int i = 0; i < w; ++i)
        g.cov[static_cast<std::size_t>(i * w + i)] = std::max(g.cov[static_cast<std::size_t>(i * w + i)], floor[static_cast<std::size_t>(i)]);
    // LS_Matrix is indexed from 1, hence i + 1 and j + 1.
    LS_Matrix m(w, w), inv;
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < w; ++j)
            m(i + 1, j + 1) = static_cast<float>(g.cov[static_cast<std::size_t>(i * w + j)]);
    // The value InvertSymMatrix returns is used as the log determinant.
    const double logDet = InvertSymMatrix(m, inv);
    g.inv.assign(static_cast<std::size_t>(w * w), 0);
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < w; ++j)
            g.inv[static_cast<std::size_t>(i * w + j)] = 0.5 * (inv(i + 1, j + 1) + inv(j + 1, i + 1));
    g.gConst = w * std::log(kLS_TwoPi) + logDet;
}

// Fits a kLS_ShapeMixtures-component full-covariance Gaussian mixture to the w-wide vectors in
// `data`: 12 rounds of k-means give hard clusters, then 10 rounds of EM refine them. Every
// variance is floored by `floor`, which also scales the k-means distances. There is no random
// start, so the same data give the same mixture.
std::vector<Gaussian> TrainMixture(const std::vector<const float*>& data, int w, const std::vector<double>& floor)
{
    const int k = kLS_ShapeMixtures;
    const std::size_t n = data.size();
    std::vector<Gaussian> g(static_cast<std::size_t>(k));
    // k-means from evenly spaced points of the data.
    std::vector<std::vector<double>> centres(static_cast<std::size_t>(k), std::vector<double>(static_cast<std::size_t>(w), 0));
    // Initial centres at evenly spaced points, index c·n/k; e.g. n = 1000 with four components
    // uses points 0, 250, 500 and 750. The 1e-3·c offset keeps centres distinct when those points
    // are equal; with no data every centre stays at zero.
    for (int c = 0; c < k; ++c)
        if (n > 0)
            for (int i = 0; i < w; ++i)
                centres[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = data[(static_cast<std::size_t>(c) * n) / k + 0][i] + 1e-3 * c;
    std::vector<int> owner(n, 0);
    for (int round = 0; round < 12; ++round) {
        for (std::size_t p = 0; p < n; ++p) {
            double best = 1e300;
            for (int c = 0; c < k; ++c) {
                double d = 0;
                for (int i = 0; i < w; ++i) {
                    const double e = data[p][i] - centres[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
                    // Dividing by the floor, a hundredth of the column's variance, puts every
                    // column on a comparable scale.
                    d += e * e / floor[static_cast<std::size_t>(i)];
                }
                if (d < best) {
                    best = d;
                    owner[p] = c;
                }
            }
        }
        std::vector<std::vector<double>> sums(static_cast<std::size_t>(k), std::vector<double>(static_cast<std::size_t>(w), 0));
        std::vector<int> counts(static_cast<std::size_t>(k), 0);
        for (std::size_t p = 0; p < n; ++p) {
            ++counts[static_cast<std::size_t>(owner[p])];
            for (int i = 0; i < w; ++i)
                sums[static_cast<std::size_t>(owner[p])][static_cast<std::size_t>(i)] += data[p][i];
        }
        // A cluster that lost all its points keeps its previous centre.
        for (int c = 0; c < k; ++c)
            if (counts[static_cast<std::size_t>(c)] > 0)
                for (int i = 0; i < w; ++i)
                    centres[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = sums[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] / counts[static_cast<std::size_t>(c)];
    }
    // Start EM from the clusters.
    std::vector<std::vector<double>> resp(n, std::vector<double>(static_cast<std::size_t>(k), 0));
    // Responsibilities begin as the k-means ownership: 1 for the owning component, 0 for the
    // others.
    for (std::size_t p = 0; p < n; ++p)
        resp[p][static_cast<std::size_t>(owner[p])] = 1;
    for (int round = 0; round < 10; ++round) {
        for (int c = 0; c < k; ++c) {
            Gaussian& m = g[static_cast<std::size_t>(c)];
            double occ = 0;
            m.mean.assign(static_cast<std::size_t>(w), 0);
            m.cov.assign(static_cast<std::size_t>(w * w), 0);
            for (std::size_t p = 0; p < n; ++p) {
                const double r = resp[p][static_cast<std::size_t>(c)];
                occ += r;
                for (int i = 0; i < w; ++i)
                    m.mean[static_cast<std::size_t>(i)] += r * data[p][i];
            }
            // A full w × w covariance needs enough effective frames; below 2w (16 for an
            // eight-wide stream) the estimate is replaced.
            const double minOcc = 2.0 * w;
            if (occ < minOcc) { // too little data: a broad component around the whole set
                // A low weight, a mean pooling every frame together with the component's own
                // responsibility-weighted frames, and a diagonal covariance 100 times the floor,
                // so the component stays broad and rarely wins.
                m.weight = 1e-3;
                for (std::size_t p = 0; p < n; ++p)
                    for (int i = 0; i < w; ++i)
                        m.mean[static_cast<std::size_t>(i)] += data[p][i];
                for (int i = 0; i < w; ++i)
                    m.mean[static_cast<std::size_t>(i)] = n ? (m.mean[static_cast<std::size_t>(i)] - 0) / (n + occ) : 0;
                for (int i = 0; i < w; ++i)
                    m.cov[static_cast<std::size_t>(i * w + i)] = floor[static_cast<std::size_t>(i)] * 100;
                Finish(m, w, floor);
                continue;
            }
            for (int i = 0; i < w; ++i)
                m.mean[static_cast<std::size_t>(i)] /= occ;
            for (std::size_t p = 0; p < n; ++p) {
                const double r = resp[p][static_cast<std::size_t>(c)];
                // Frames the component barely owns are skipped, as their contribution would be
                // negligible.
                if (r < 1e-12)
                    continue;
                for (int i = 0; i < w; ++i)
                    for (int j = 0; j < w; ++j)
                        m.cov[static_cast<std::size_t>(i * w + j)] += r * (data[p][i] - m.mean[static_cast<std::size_t>(i)]) * (data[p][j] - m.mean[static_cast<std::size_t>(j)]);
            }
            for (double& v : m.cov)
                v /= occ;
            // Occupancy as a share of all frames; the broad components above take 1e-3 instead.
            m.weight = occ / static_cast<double>(n);
            Finish(m, w, floor);
        }
        double total = 0;
        for (const Gaussian& m : g)
            total += m.weight;
        // Normalises, floors each weight at 1e-4 so no log weight is minus infinity, then
        // normalises again so the weights sum to one.
        for (Gaussian& m : g)
            m.weight = std::max(m.weight / total, 1e-4);
        total = 0;
        for (const Gaussian& m : g)
            total += m.weight;
        for (Gaussian& m : g)
            m.weight /= total;
        // The last round stops after re-estimation, so the returned parameters come from the
        // latest responsibilities and no E-step is spent.
        if (round == 9)
            break;
        // E-step: each responsibility comes from log weight plus log density, with the largest
        // term subtracted before exp so the sum cannot underflow to zero.
        for (std::size_t p = 0; p < n; ++p) {
            double l[kLS_ShapeMixtures];
            double best = -1e300;
            for (int c = 0; c < k; ++c) {
                l[c] = std::log(g[static_cast<std::size_t>(c)].weight) + LogDensity(g[static_cast<std::size_t>(c)], data[p], w);
                best = std::max(best, l[c]);
            }
            double sum = 0;
            for (int c = 0; c < k; ++c)
                sum += std::exp(l[c] - best);
            for (int c = 0; c < k; ++c)
                resp[p][static_cast<std::size_t>(c)] = std::exp(l[c] - best) / sum;
        }
    }
    return g;
}

// --- Training ------------------------------------------------------------

bool SayWithFestival(const std::string& voice, const std::vector<std::string>& texts,
                     std::vector<LipSyncUtterance>& out, uint32_t seed, double stretch = 1.0);

// All training utterances from every synthesiser, in the order they were added.
struct Corpus {
    std::vector<Frames> utterances;
};

// Each configuration says perConfig texts, taken in turn from the list so neighbouring
// configurations say different ones; the running count is the seed. A failed utterance is left out
// but still uses up a text and a seed. With 270 configurations × 8 there are 2160 attempts.
Corpus Collect(const std::vector<Config>& configs, const std::vector<std::string>& texts, std::size_t perConfig)
{
    Corpus corpus;
    std::size_t next = 0;
    for (const Config& config : configs)
        for (std::size_t i = 0; i < perConfig && !texts.empty(); ++i) {
            Frames f;
            const std::string& text = texts[next % texts.size()];
            ++next;
            if (Analyse(config, text, f, static_cast<uint32_t>(next)))
                corpus.utterances.push_back(std::move(f));
        }
    return corpus;
}

// Frames of each segment (a run of one shape) split in three for states 2-4.
std::vector<int> ThirdsOf(int length)
{
    // Maps each frame of a run to state 0, 1 or 2 (states 2-4 of the model); e.g. length 5 gives
    // 0, 0, 1, 1, 2, and length 1 gives only 0.
    std::vector<int> states(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        states[static_cast<std::size_t>(i)] = std::min(2, (i * 3) / std::max(length, 1));
    return states;
}

// The store's models held in memory, for realignment.
class MemoryStore : public LipSyncModelStore {
public:
    // Serialised models by shape index, refilled by Train after each round.
    std::vector<uint8_t> models[8];
    const uint8_t* Find(const char* name, uint32_t& length) const override
    {
        // Only one-letter shape names are served from memory; anything else, such as "bigram",
        // comes from the built-in store.
        if (name && name[0] && !name[1])
            if (const char* at = std::strchr(kShapes, name[0])) {
                length = static_cast<uint32_t>(models[at - kShapes].size());
                return models[at - kShapes].data();
            }
        return LipSyncModelStore::Find(name, length);
    }
};

struct Segment {
    // Frames [start, end) of one utterance, all of one shape.
    std::size_t utterance, start, end;
    // Index into kShapes.
    int shape;
};

// Trains shape si's model from pool[j], the 27-value frames assigned to its state j, fitting one
// mixture per state and stream, with the fixed self-loops.
LS_ShapeModel TrainShape(int si, const std::vector<std::vector<float>> (&pool)[3],
                         const std::vector<double> (&floor)[kLS_ShapeStreams])
{
    LS_ShapeModel model;
    for (int j = 0; j < 3; ++j)
        model.selfLoop[static_cast<std::size_t>(j)] = kSelfLoops[si][j];
    for (int j = 0; j < 3; ++j)
        for (int s = 0; s < kLS_ShapeStreams; ++s) {
            const int w = kLS_ShapeWidths[s];
            std::vector<std::vector<float>> streamData;
            for (const std::vector<float>& v : pool[j]) {
                std::vector<float> x;
                for (int i = 0; i < w; ++i)
                    x.push_back(v[static_cast<std::size_t>(kColumns[s][i])]);
                streamData.push_back(std::move(x));
            }
            std::vector<const float*> data;
            for (const auto& x : streamData)
                data.push_back(x.data());
            const std::vector<Gaussian> g = TrainMixture(data, w, floor[s]);
            for (int m = 0; m < kLS_ShapeMixtures; ++m) {
                LS_ShapeMixture& out = model.mixtures[j][s][m];
                const Gaussian& gm = g[static_cast<std::size_t>(m)];
                out.weight = static_cast<float>(gm.weight);
                for (int i = 0; i < w; ++i)
                    out.mean.push_back(static_cast<float>(gm.mean[static_cast<std::size_t>(i)]));
                // Only the upper triangle of the inverse is stored, row by row: for w = 3 the
                // order is (0,0), (0,1), (0,2), (1,1), (1,2), (2,2).
                for (int i = 0; i < w; ++i)
                    for (int k = i; k < w; ++k)
                        out.inverse.push_back(static_cast<float>(gm.inv[static_cast<std::size_t>(i * w + k)]));
                out.gConst = static_cast<float>(gm.gConst);
            }
        }
    if (si == 0) { // the stored form fixes the first weight of the first model
        const float first = 0.2002456f;
        float rest = 0;
        for (int m = 1; m < kLS_ShapeMixtures; ++m)
            rest += model.mixtures[0][0][m].weight;
        // The other weights of that mixture are rescaled so the total stays one.
        for (int m = 1; m < kLS_ShapeMixtures; ++m)
            model.mixtures[0][0][m].weight *= (1.0f - first) / rest;
        model.mixtures[0][0][0].weight = first;
    }
    return model;
}

// The best split of each segment into its model's three states, by the
// current models; returns the total log likelihood.
double Realign(const Corpus& corpus, const std::vector<Segment>& segments, const MemoryStore& store,
               std::vector<std::vector<int>>& states)
{
    // Models are loaded back from the serialised bytes, so the alignment scores what
    // LS_WriteShapeModel produced.
    std::unique_ptr<LS_HMMDef> defs[8];
    for (int i = 0; i < 8; ++i)
        defs[i] = HOpen(std::string(1, kShapes[i]).c_str(), store);
    // Widths of MakeStreams's four streams, 8, 8, 8 and 3, after a leading 0.
    const int16_t widths[5] = {0, 8, 8, 8, 3};
    LS_Observation obs = MakeStreams(4, widths);
    double total = 0;
    for (const Segment& seg : segments) {
        const Frames& u = corpus.utterances[seg.utterance];
        const int length = static_cast<int>(seg.end - seg.start);
        // A run shorter than three frames cannot pass through all three states; its frames keep
        // their previous states and it adds nothing to the total.
        if (length < 3)
            continue;
        const LS_HMMDef& def = *defs[seg.shape];
        std::vector<std::array<double, 3>> b(static_cast<std::size_t>(length));
        for (int t = 0; t < length; ++t) {
            Vec2Streams(u.vectors[seg.start + static_cast<std::size_t>(t)].data(), 27, kLS_MfccEDA, obs);
            for (int j = 0; j < 3; ++j)
                b[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)] = StateLogProb(obs, def, j + 2);
        }
        // Viterbi through states 2, 3, 4 entering at the first frame and
        // leaving after the last.
        std::vector<std::array<double, 3>> score(static_cast<std::size_t>(length));
        std::vector<std::array<int, 3>> from(static_cast<std::size_t>(length));
        // The path must begin in the first state.
        score[0] = {b[0][0], -1e300, -1e300};
        for (int t = 1; t < length; ++t)
            for (int j = 0; j < 3; ++j) {
                const double stay = score[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(j)] + def.transP(j + 2, j + 2);
                // Only staying or moving one state forward is allowed; the first state has no
                // predecessor.
                const double move = j > 0 ? score[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(j - 1)] + def.transP(j + 1, j + 2) : -1e300;
                score[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)] = std::max(stay, move) + b[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)];
                // On a tie the path stays.
                from[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)] = move > stay ? j - 1 : j;
            }
        // The path must end in the last state; its best score adds to the total.
        total += score[static_cast<std::size_t>(length - 1)][2];
        int j = 2;
        // The backtrace writes state indices 0 to 2 into `states`, which the next round's pools
        // read.
        for (int t = length - 1; t >= 0; --t) {
            states[seg.utterance][seg.start + static_cast<std::size_t>(t)] = j;
            if (t > 0)
                j = from[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)];
        }
    }
    return total;
}

using ShapePairs = std::map<std::pair<char, char>, double>;

// How far a corpus's shape succession is from the stored bigram: the
// divergence of the stored rows from the corpus's (natural logs; the stored
// successors among the eight shapes, renormalised; mean over rows).
double BigramDivergence(ShapePairs pairs)
{
    uint32_t length = 0;
    // The stored bigram comes from the built-in store, whichever models are being measured.
    const uint8_t* bytes = LipSyncModelStore().Find("bigram", length);
    auto stored = [bytes](int row, int col) {
        // Each value is a big-endian 32-bit float at byte offset 4·(1 + row·11 + 1 + col); row 0,
        // column 0 is at byte 8, row 1, column 2 at byte 60.
        const uint8_t* p = bytes + 4 * (1 + row * 11 + 1 + col);
        const uint32_t bits = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        float v;
        std::memcpy(&v, &bits, 4);
        return static_cast<double>(v);
    };
    double divergence = 0;
    for (int a = 0; a < 8; ++a) {
        double row = 0, storedRow = 0;
        for (int b = 0; b < 8; ++b) {
            // operator[] inserts zero entries for unseen pairs, which is why `pairs` is taken by
            // value.
            row += pairs[{kShapes[a], kShapes[b]}];
            storedRow += stored(a, b);
        }
        for (int b = 0; b < 8; ++b) {
            const double p = row > 0 ? pairs[{kShapes[a], kShapes[b]}] / row : 0.0;
            // Stored rows are renormalised over the eight shapes and floored at 1e-4, so a zero
            // stored probability cannot make the logarithm infinite.
            const double q = std::max(stored(a, b) / storedRow, 1e-4);
            // Kullback-Leibler divergence of the corpus row from the stored row, divided by 8 for
            // the mean over rows; rows with no counts add nothing.
            if (p > 0)
                divergence += p * std::log(p / q) / 8;
        }
    }
    return divergence;
}

// Each change of shape from one 10 ms frame to the next.
void CountShapePairs(const std::vector<char>& shapes, ShapePairs& pairs)
{
    // Only changes are counted, never a shape following itself, matching Train's count of
    // run-to-run successions.
    for (std::size_t t = 1; t < shapes.size(); ++t)
        if (shapes[t] != shapes[t - 1])
            pairs[{shapes[t - 1], shapes[t]}] += 1;
}

// Festival's training voices, each at three speeds.
void AddFestival(const std::vector<std::string>& texts, Corpus& corpus)
{
    // Texts continue through the list across voices and stretches; seeds start at 70001 and rise
    // for each call and each utterance, so none repeats.
    std::size_t next = 0;
    uint32_t seed = 70000;
    for (const char* voice : kFestivalTrainingVoices)
        for (const double stretch : kStretches) {
            std::vector<std::string> some;
            for (int i = 0; i < kTextsPerStretch; ++i)
                some.push_back(texts[next++ % texts.size()]);
            std::vector<LipSyncUtterance> said;
            if (!SayWithFestival(voice, some, said, ++seed, stretch))
                std::fprintf(stderr, "festival %s failed\n", voice);
            for (LipSyncUtterance& u : said)
                corpus.utterances.push_back(Analyse(u, ++seed, LipSyncFestival_shapeOf));
        }
}

// flite's training voices, each at three speeds and over six pitches.
void AddFlite(const std::vector<std::string>& texts, Corpus& corpus)
{
    // Starting at text 500 keeps flite's texts apart from festival's; with kFliteTrainingVoices
    // empty nothing is added.
    std::size_t next = 500;
    uint32_t seed = 80000;
    const double pitches[] = {0, 90, 120, 150, 190, 230};
    for (const char* voice : kFliteTrainingVoices)
        for (const double stretch : kStretches)
            for (int i = 0; i < kTextsPerStretch; ++i) {
                LipSyncUtterance u;
                ++seed;
                // seed % 6 picks one of the six pitches.
                if (!LipSyncFlite_say(voice, stretch, pitches[seed % 6], texts[next++ % texts.size()], u)) {
                    std::fprintf(stderr, "flite %s failed\n", voice);
                    continue;
                }
                // The same 65536-sample cut as Say, and the same hiss festival's silence gets.
                if (u.samples.size() > 65536)
                    u.samples.resize(65536);
                Random random {seed};
                AddHiss(u.samples, random);
                corpus.utterances.push_back(Analyse(u, seed, LipSyncFestival_shapeOf));
            }
}

// The models as written: their covariances narrowed (the inverses widened
// and the gconsts moved to match).
LS_ShapeModel Narrowed(LS_ShapeModel model, double factor)
{
    for (auto& state : model.mixtures)
        for (int s = 0; s < kLS_ShapeStreams; ++s)
            for (LS_ShapeMixture& mix : state[s]) {
                // Dividing the inverse by factor multiplies the covariance by factor; with 0.5 the
                // inverse doubles.
                for (float& v : mix.inverse)
                    v = static_cast<float>(v / factor);
                // The log determinant of a w-wide covariance scaled by factor moves by
                // w·log(factor); for w = 8 and 0.5 that is about -5.55.
                mix.gConst = static_cast<float>(mix.gConst + kLS_ShapeWidths[s] * std::log(factor));
            }
    return model;
}

int Train(const std::string& folder)
{
    // 30 sentences plus 600 word sequences: 630 texts.
    std::vector<std::string> texts(std::begin(kTrainSentences), std::end(kTrainSentences));
    for (const std::string& t : WordSequences(20261216, 600))
        texts.push_back(t);
    Corpus corpus = Collect(TrainingConfigs(), texts, kEspeakPerConfig);
    AddFestival(texts, corpus);
    AddFlite(texts, corpus);
    std::fprintf(stderr, "%zu utterances\n", corpus.utterances.size());
    std::vector<Segment> segments;
    std::vector<std::vector<int>> states(corpus.utterances.size());
    std::vector<double> floor[kLS_ShapeStreams];
    std::vector<double> mean(27, 0), square(27, 0);
    double frames = 0;
    ShapePairs pairs;
    // One pass over the corpus: splits each utterance into runs of one shape, counts successions
    // between runs, starts each run's frames on thirds, and sums every frame's values and squares
    // for the variance floor.
    for (std::size_t n = 0; n < corpus.utterances.size(); ++n) {
        const Frames& u = corpus.utterances[n];
        states[n].assign(u.shapes.size(), 0);
        std::size_t t = 0;
        // Reset per utterance, so no succession is counted across utterances.
        char previous = 0;
        while (t < u.shapes.size()) {
            std::size_t e = t;
            while (e < u.shapes.size() && u.shapes[e] == u.shapes[t])
                ++e;
            const char shape = u.shapes[t];
            if (previous)
                pairs[{previous, shape}] += 1;
            previous = shape;
            segments.push_back({n, t, e, static_cast<int>(std::strchr(kShapes, shape) - kShapes)});
            const std::vector<int> thirds = ThirdsOf(static_cast<int>(e - t));
            for (std::size_t k = t; k < e; ++k) {
                states[n][k] = thirds[k - t];
                for (int c = 0; c < 27; ++c) {
                    const double v = u.vectors[k][static_cast<std::size_t>(c)];
                    mean[static_cast<std::size_t>(c)] += v;
                    square[static_cast<std::size_t>(c)] += v * v;
                }
                frames += 1;
            }
            t = e;
        }
    }
    for (int s = 0; s < kLS_ShapeStreams; ++s)
        for (int i = 0; i < kLS_ShapeWidths[s]; ++i) {
            const int c = kColumns[s][i];
            const double m = mean[static_cast<std::size_t>(c)] / frames;
            // Each column's floor is 1 % of its variance over all frames, at least 1e-6.
            floor[s].push_back(std::max(1e-6, 0.01 * (square[static_cast<std::size_t>(c)] / frames - m * m)));
        }
    MemoryStore store;
    LS_ShapeModel trained[8];
    // At most three realignments, so at most four trainings.
    const int rounds = 3;
    double previous = -1e300;
    for (int round = 0;; ++round) {
        // Frames pooled by shape and state, rebuilt every round from the current states.
        std::vector<std::vector<float>> pool[8][3];
        for (const Segment& seg : segments)
            for (std::size_t k = seg.start; k < seg.end; ++k)
                pool[seg.shape][states[seg.utterance][k]].push_back(corpus.utterances[seg.utterance].vectors[k]);
        for (int si = 0; si < 8; ++si) {
            trained[si] = TrainShape(si, pool[si], floor);
            // The memory store gets the unnarrowed models, which Realign loads next.
            store.models[si] = LS_WriteShapeModel(trained[si]);
        }
        // Training always runs before this exit, so the kept models come from the latest
        // alignment.
        if (round == rounds)
            break;
        const double likelihood = Realign(corpus, segments, store, states);
        std::printf("round %d: log likelihood per frame %.4f\n", round + 1, likelihood / frames);
        // Stops when the gain is under 0.1 % of the likelihood's size; the first round always
        // continues, as previous starts at -1e300.
        if (likelihood - previous < 1e-3 * std::fabs(likelihood))
            break; // settled
        previous = likelihood;
    }
    for (int si = 0; si < 8; ++si) {
        const std::string path = folder + "/" + kShapes[si] + ".hmm";
        // Only the written files get narrowed models.
        const std::vector<uint8_t> bytes = LS_WriteShapeModel(Narrowed(trained[si], kNarrowing));
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // How far the corpus's shape succession is from the stored bigram.
    std::printf("shape bigram of the corpus (rows: shape, columns A..X):\n");
    // Each row shows a shape's successors as shares of its successions; a row with none prints
    // zeros.
    for (int a = 0; a < 8; ++a) {
        double row = 0;
        for (int b = 0; b < 8; ++b)
            row += pairs[{kShapes[a], kShapes[b]}];
        std::printf("%c", kShapes[a]);
        for (int b = 0; b < 8; ++b)
            std::printf(" %.3f", row > 0 ? pairs[{kShapes[a], kShapes[b]}] / row : 0.0);
        std::printf("\n");
    }
    const double divergence = BigramDivergence(pairs);
    std::printf("bigram divergence (corpus from stored, mean over rows): %.4f\n", divergence);
    return 0;
}

// --- Evaluation ----------------------------------------------------------

// The built-in store with the shape models of a folder.
class FolderStore : public LipSyncModelStore {
public:
    // A missing file leaves that shape's bytes empty, and Find then returns zero length for it.
    explicit FolderStore(const std::string& folder)
    {
        for (int i = 0; i < 8; ++i) {
            std::ifstream in(folder + "/" + kShapes[i] + ".hmm", std::ios::binary);
            m_models[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    const uint8_t* Find(const char* name, uint32_t& length) const override
    {
        // The same name rule as MemoryStore.
        if (name && name[0] && !name[1])
            if (const char* at = std::strchr(kShapes, name[0])) {
                const std::vector<uint8_t>& m = m_models[at - kShapes];
                length = static_cast<uint32_t>(m.size());
                return m.data();
            }
        return LipSyncModelStore::Find(name, length);
    }

private:
    std::vector<uint8_t> m_models[8];
};

struct Score {
    // Frames agreeing with the reference, agreements of the two baselines (always B, and X when
    // quiet else B), and frames compared.
    double agree = 0, commonest = 0, quiet = 0, total = 0;
    void Add(const Score& one)
    {
        agree += one.agree;
        commonest += one.commonest;
        quiet += one.quiet;
        total += one.total;
    }
};

using ShapeOf = char (*)(const std::string&);

// The recognised values at 24 fps (1 to 7 for A to G, 8 for X), as the
// driver stores them.
std::vector<uint32_t> RecogniseAt24(const std::vector<int16_t>& samples)
{
    std::vector<LipSyncSegment> segments;
    // The length is in bytes; segments are placed at their window centres before conversion to
    // frames.
    LipSync_Recognise(samples.data(), static_cast<int32_t>(samples.size() * 2), segments, nullptr);
    LipSync_PlaceAtWindowCentres(segments);
    std::vector<uint32_t> values;
    LipSync_ConvertToFrames(segments, 24.0f, values);
    return values;
}

// Reference and recognised values at 24 fps for one utterance.
void CompareValues(const LipSyncUtterance& u, const std::vector<uint32_t>& values, Score& score,
                   std::vector<uint32_t>* keepValues, ShapeOf shapeOf)
{
    // Video frames covered by the samples: 8000 samples give 24, 1000 give 3.
    const int32_t frames = static_cast<int32_t>(u.samples.size() * 24 / 8000);
    // The reference: the phone at each video frame's centre.
    for (int32_t i = 0; i < frames && i < static_cast<int32_t>(values.size()); ++i) {
        // Frame i's centre in ms; frame 0 at about 20.8 ms.
        const double centreMs = (i + 0.5) * 1000.0 / 24.0;
        char shape = 'X';
        // The last phone in list order starting at or before the centre wins; before every phone
        // the frame is X.
        for (const LipSyncPhone& p : u.phones)
            if (p.startMs <= centreMs)
                shape = shapeOf(p.name);
        // 'A' is 65, so A gives 1 and G gives 7.
        const uint32_t want = shape == 'X' ? 8u : static_cast<uint32_t>(shape - 64);
        score.agree += values[static_cast<std::size_t>(i)] == want;
        score.commonest += want == 2; // B
        // X when quiet, else B.
        const std::size_t from = static_cast<std::size_t>(centreMs * 8) > 160 ? static_cast<std::size_t>(centreMs * 8) - 160 : 0;
        double energy = 0;
        for (std::size_t k = from; k < from + 320 && k < u.samples.size(); ++k)
            energy += double(u.samples[k]) * u.samples[k];
        // Mean square below 1e4 (RMS below 100) guesses X.
        const uint32_t guess = energy / 320 < 1e4 ? 8u : 2u;
        score.quiet += guess == want;
        score.total += 1;
        // keepValues receives the reference, not the recognised values.
        if (keepValues)
            keepValues->push_back(want);
    }
}

// Recognises u and scores it against its own phones.
void Compare(const LipSyncUtterance& u, Score& score, std::vector<uint32_t>* keepValues = nullptr,
             ShapeOf shapeOf = LipSyncSpeech_shapeOf)
{
    CompareValues(u, RecogniseAt24(u.samples), score, keepValues, shapeOf);
}

// Festival's voices, with the times festival gave its phones. Festival
// leaves its pauses digitally silent: the hiss makes them a room's.
const char* const kFestivalVoices[] = {"kal_diphone", "ked_diphone", "cmu_us_slt_arctic_hts"};

std::vector<std::string> FestivalTexts()
{
    std::vector<std::string> texts(std::begin(kHeldOutSentences), std::end(kHeldOutSentences));
    for (const std::string& t : WordSequences(11, 16))
        texts.push_back(t);
    return texts;
}

// One Random runs through all utterances, so each gets different hiss; each is cut to 65536
// samples first.
bool SayWithFestival(const std::string& voice, const std::vector<std::string>& texts,
                     std::vector<LipSyncUtterance>& out, uint32_t seed, double stretch)
{
    if (!LipSyncFestival_say(voice, texts, out, stretch))
        return false;
    Random random {seed};
    for (LipSyncUtterance& u : out) {
        if (u.samples.size() > 65536)
            u.samples.resize(65536);
        AddHiss(u.samples, random);
    }
    return true;
}

struct Recording {
    std::string path;
    std::string transcript;
    std::string speaker;
    int rawRate = 0; // headerless 16-bit samples at this rate; 0 for a WAV file
};

// "<s> words </s> (id)" lines of a transcription file, each naming the
// file id.wav beside it.
std::vector<Recording> ReadTranscription(const std::string& folder, const std::string& file, const std::string& speaker)
{
    std::vector<Recording> recordings;
    std::ifstream in(folder + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        // The last '(' and ')' mark the id, so parentheses inside the words stay in them.
        const std::size_t open = line.rfind('(');
        const std::size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::string words = line.substr(0, open);
        // Removes the first occurrence of each tag; the spaces around the words remain.
        for (const char* tag : {"<s>", "</s>"})
            if (const std::size_t at = words.find(tag); at != std::string::npos)
                words.erase(at, std::strlen(tag));
        // The id names a WAV file in the same folder.
        recordings.push_back({folder + "/" + line.substr(open + 1, close - open - 1) + ".wav", words, speaker});
    }
    return recordings;
}

// pocketsphinx-testdata's recordings: four speakers. The two headerless
// ones have their words in the package's own tests and file name.
std::vector<Recording> Recordings(const std::string& folder)
{
    std::vector<Recording> recordings = ReadTranscription(folder + "/cards", "cards.transcription", "cards");
    for (const Recording& r : ReadTranscription(folder + "/librivox", "transcription", "librivox"))
        recordings.push_back(r);
    // Both raw files are 16 kHz; their transcripts are given here.
    recordings.push_back({folder + "/goforward.raw", "go forward ten meters", "goforward", 16000});
    recordings.push_back({folder + "/tidigits/dhd.2934z.raw", "two nine three four zero", "tidigits", 16000});
    return recordings;
}

bool ReadRecording(const Recording& r, std::vector<int16_t>& samples)
{
    // WAV files are read converted to 8 kHz mono; raw files are assembled from little-endian byte
    // pairs, with an odd trailing byte dropped, and converted through LipSyncSpeech_to8kHz.
    if (r.rawRate == 0) {
        std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(UT_String(r.path.c_str()));
        return file && file->ReadAll(8000, 1, samples);
    }
    std::ifstream in(r.path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> raw(bytes.size() / 2);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    // An empty or unreadable raw file fails.
    return !raw.empty() && LipSyncSpeech_to8kHz(raw, r.rawRate, samples);
}

// The shape runs of an utterance's phones.
std::string PhoneRuns(const LipSyncUtterance& u, ShapeOf shapeOf)
{
    // One letter per phone, in phone order, before LipSync_ShapeRuns turns them into runs.
    std::string shapes;
    for (const LipSyncPhone& p : u.phones)
        shapes += shapeOf(p.name);
    return LipSync_ShapeRuns(shapes);
}

// One piece of speech the models are measured on: synthetic speech with
// its phone times (frames and runs), or a recording with the runs its
// transcript gives as espeak-ng (en-us) says it (runs only).
struct Heard {
    Heard(std::string g, std::string n) : group(std::move(g)), name(std::move(n)) {}
    std::string group, name;
    LipSyncUtterance utterance;
    // Must match the synthesiser that produced the phones.
    ShapeOf shapeOf = LipSyncSpeech_shapeOf;
    // False for recordings: they have no phone times and are scored by runs only.
    bool timed = true;
    // The runs the recogniser is expected to hear.
    std::string expectedRuns;
};

// Six configurations × 12 texts give up to 72 utterances, with fixed text and padding seeds; each
// utterance adds its frame-shape successions to `pairs`.
std::vector<Heard> HeldOutEspeak(ShapePairs& pairs)
{
    std::vector<Heard> heard;
    std::vector<std::string> texts(std::begin(kHeldOutSentences), std::end(kHeldOutSentences));
    for (const std::string& t : WordSequences(7, 40))
        texts.push_back(t);
    std::size_t next = 0;
    for (const Config& config : HeldOutConfigs())
        for (int i = 0; i < 12; ++i) {
            Heard h {"espeak-ng held-out voices", config.voice};
            // Pre-incremented, so the first utterance uses text 1 and seed 9001.
            ++next;
            if (!Say(config.voice, config.rate, config.pitch, texts[next % texts.size()], h.utterance, 9000 + next))
                continue;
            // samples / 80 is the number of 10 ms frames at 8 kHz.
            CountShapePairs(LipSyncSpeech_frameShapes(h.utterance, static_cast<int32_t>(h.utterance.samples.size() / 80)), pairs);
            h.expectedRuns = PhoneRuns(h.utterance, h.shapeOf);
            heard.push_back(std::move(h));
        }
    return heard;
}

std::vector<Heard> HeldOutFestival(ShapePairs& pairs)
{
    std::vector<Heard> heard;
    // Without festival nothing is measured and `pairs` stays empty.
    if (!LipSyncFestival_available()) {
        std::printf("festival voices: festival is not installed, not measured\n");
        return heard;
    }
    uint32_t seed = 5000;
    for (const char* voice : kFestivalVoices) {
        std::vector<LipSyncUtterance> utterances;
        // Every voice says the same 24 FestivalTexts.
        if (!SayWithFestival(voice, FestivalTexts(), utterances, ++seed)) {
            std::printf("festival %-22s not measured (voice missing or failing)\n", voice);
            continue;
        }
        for (LipSyncUtterance& u : utterances) {
            CountShapePairs(LipSyncSpeech_frameShapes(u, static_cast<int32_t>(u.samples.size() / 80), LipSyncFestival_shapeOf), pairs);
            Heard h {"festival voices", voice};
            h.utterance = std::move(u);
            h.shapeOf = LipSyncFestival_shapeOf;
            h.expectedRuns = PhoneRuns(h.utterance, h.shapeOf);
            heard.push_back(std::move(h));
        }
    }
    return heard;
}

// The recordings, and their transcripts said by espeak-ng: what the runs
// measure gives where the speech is like the training's.
std::vector<Heard> HeldOutRecordings(const std::string& folder)
{
    std::vector<Heard> heard;
    uint32_t seed = 3000;
    for (const Recording& r : Recordings(folder)) {
        Heard recorded {"recordings", r.speaker};
        Heard said {"recordings' transcripts said by espeak-ng", "en-us"};
        // Both must succeed or the pair is dropped, as the recording needs the transcript's
        // expected runs.
        if (!ReadRecording(r, recorded.utterance.samples)
            || !Say("en-us", 170, 50, r.transcript, said.utterance, ++seed)) {
            std::printf("%s: unreadable, left out\n", r.path.c_str());
            continue;
        }
        if (recorded.utterance.samples.size() > 65536)
            recorded.utterance.samples.resize(65536);
        recorded.timed = false;
        // Both get runs from espeak-ng's phones for the transcript; `said` stays timed and is also
        // scored frame by frame.
        recorded.expectedRuns = said.expectedRuns = PhoneRuns(said.utterance, said.shapeOf);
        // The file name goes after a space, so MeasureWith's voice key stays the speaker.
        recorded.name += " " + r.path.substr(r.path.rfind('/') + 1);
        heard.push_back(std::move(recorded));
        heard.push_back(std::move(said));
    }
    return heard;
}

struct RunScore {
    double distance = 0, length = 0;
    void Add(std::size_t d, std::size_t l)
    {
        distance += static_cast<double>(d);
        length += static_cast<double>(l);
    }
    // Percentage of expected runs not edited away; e.g. distance 3 over 20 runs gives 85.
    double Agreement() const { return length > 0 ? 100 * (1 - distance / length) : 0; }
};

struct Measure {
    Score frames;
    RunScore runs;
};

// A set of models and the front end it was trained with.
struct ModelSet {
    std::string title;
    // May be null, the value MeasureWith itself passes to LipSync_SetModelStore when restoring the
    // default.
    const LipSyncModelStore* store;
    bool normalised;
};

// Each piece's measures by the models of `set`, by group and by voice or
// speaker within the group ("group" alone: the whole group).
std::map<std::string, Measure> MeasureWith(const ModelSet& set, const std::vector<Heard>& heard)
{
    // Destroyed first so recognition rebuilds with this store and normalisation setting, and again
    // at the end so later recognition does not keep these models.
    LipSyncRecogniser::Destroy();
    LipSync_SetModelStore(set.store);
    LS_SetChannelNormalisation(set.normalised);
    std::map<std::string, Measure> measures;
    for (const Heard& h : heard) {
        const std::vector<uint32_t> values = RecogniseAt24(h.utterance.samples);
        Measure one;
        if (h.timed)
            CompareValues(h.utterance, values, one.frames, nullptr, h.shapeOf);
        const std::string got = LipSync_ShapeRuns(LipSync_ShapesOfValues(values));
        one.runs.Add(LipSync_RunDistance(h.expectedRuns, got), h.expectedRuns.size());
        // Voice or speaker: the name up to its first space.
        const std::string voice = h.name.substr(0, h.name.find(' '));
        // A tab sorts a group's voices right after the group.
        for (const std::string& key : {h.group, h.group + "\t" + voice}) {
            // Each piece adds to its group's total and to its voice's.
            Measure& m = measures[key];
            m.frames.Add(one.frames);
            m.runs.Add(static_cast<std::size_t>(one.runs.distance), static_cast<std::size_t>(one.runs.length));
        }
        if (!h.timed)
            std::printf("%-22s %-44s expected %-28s heard %s\n", set.title.c_str(), h.name.c_str(),
                        h.expectedRuns.c_str(), got.c_str());
    }
    LipSyncRecogniser::Destroy();
    LipSync_SetModelStore(nullptr);
    // Restores the defaults: the built-in store and normalisation on.
    LS_SetChannelNormalisation(true);
    return measures;
}

std::string Percent(double part, double whole)
{
    char text[16];
    // No frames: a dash instead of a percentage.
    if (whole <= 0)
        return "    -  ";
    std::snprintf(text, sizeof(text), "%5.1f %%", 100 * part / whole);
    return text;
}

// Today's models (trained and recognising without the channel
// normalisation) beside the new ones, on speech neither heard: frames at
// 24 fps that agree with the phone times where there are any, and shape
// runs that agree (1 - edit distance / expected runs) everywhere.
int CompareModels(const std::string& recordings, const std::string& todayFolder, const std::string& newFolder)
{
    ShapePairs espeakPairs, festivalPairs;
    std::vector<Heard> heard = HeldOutEspeak(espeakPairs);
    for (Heard& h : HeldOutFestival(festivalPairs))
        heard.push_back(std::move(h));
    for (Heard& h : HeldOutRecordings(recordings))
        heard.push_back(std::move(h));
    const FolderStore today(todayFolder);
    // Without a new folder the second set has a null store, measured with the current
    // normalisation setting.
    std::unique_ptr<FolderStore> fresh = newFolder.empty() ? nullptr : std::make_unique<FolderStore>(newFolder);
    const ModelSet sets[2] = {{"today's models", &today, false},
                              {newFolder.empty() ? "these models" : newFolder, fresh.get(), LS_ChannelNormalisationOn()}};
    // Both sets hear the same pieces, so both maps have the same keys and at() below finds each.
    const std::map<std::string, Measure> measures[2] = {MeasureWith(sets[0], heard), MeasureWith(sets[1], heard)};
    std::printf("\n%-52s %-24s %-24s\n", "", sets[0].title.c_str(), sets[1].title.c_str());
    std::printf("%-52s %-9s %-14s %-9s %-14s\n", "held out (frames at 24 fps / shape runs)", "frames", "runs", "frames", "runs");
    // Map order puts each group before its voices, since the group name is a prefix of their keys.
    for (const auto& [key, unused] : measures[1]) {
        const bool whole = key.find('\t') == std::string::npos;
        std::string label = whole ? key + ", all" : "  " + key.substr(key.find('\t') + 1);
        std::printf("%-52s", label.c_str());
        for (const auto& m : measures) {
            const Measure& one = m.at(key);
            std::printf(" %s  %s of %-4g", Percent(one.frames.agree, one.frames.total).c_str(),
                        Percent(one.runs.length - one.runs.distance, one.runs.length).c_str(), one.runs.length);
        }
        std::printf("\n");
    }
    // Baselines only for the timed groups; the recordings have no frame reference.
    for (const char* group : {"espeak-ng held-out voices", "festival voices"})
        if (measures[1].count(group)) {
            const Score& s = measures[1].at(group).frames;
            std::printf("%s: %g frames; baselines: commonest %s, X when quiet else B %s\n", group, s.total,
                        Percent(s.commonest, s.total).c_str(), Percent(s.quiet, s.total).c_str());
        }
    std::printf("bigram divergence of the shapes (from stored, mean over rows): espeak-ng %.4f, festival %.4f\n",
                BigramDivergence(espeakPairs), BigramDivergence(festivalPairs));
    return 0;
}

// Held-out speech for the CI test: 8 kHz samples then the reference values
// at 24 fps, as little-endian 32-bit counts and values.
int WriteFixture(const std::string& path, std::vector<LipSyncUtterance>& utterances, ShapeOf shapeOf)
{
    std::vector<int16_t> samples;
    std::vector<uint32_t> reference;
    for (LipSyncUtterance& u : utterances) {
        // Whole video frames only, so that the utterances join on the grid.
        u.samples.resize(u.samples.size() / 1000 * 1000);
        Score ignored;
        std::vector<uint32_t> values;
        // The reference values go into the fixture; the recogniser's agreement is only printed.
        Compare(u, ignored, &values, shapeOf);
        samples.insert(samples.end(), u.samples.begin(), u.samples.end());
        reference.insert(reference.end(), values.begin(), values.end());
        std::printf("fixture: %.1f %% of %g frames agree\n", 100 * ignored.agree / std::max(ignored.total, 1.0),
                    ignored.total);
    }
    std::ofstream out(path, std::ios::binary);
    // Two counts, then the samples, then the reference values.
    const uint32_t counts[2] = {static_cast<uint32_t>(samples.size()), static_cast<uint32_t>(reference.size())};
    out.write(reinterpret_cast<const char*>(counts), sizeof(counts));
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    out.write(reinterpret_cast<const char*>(reference.data()), static_cast<std::streamsize>(reference.size() * 4));
    return out ? 0 : 1;
}

int Fixture(const std::string& path)
{
    // Held-out voices say the first two held-out sentences with seeds 777 and 778; any failure
    // writes nothing.
    const Config configs[] = {{"en-gb-scotland+m7", 170, 50}, {"en-029+f4", 170, 50}};
    std::vector<LipSyncUtterance> utterances;
    int k = 0;
    for (const Config& config : configs) {
        LipSyncUtterance u;
        if (!Say(config.voice, config.rate, config.pitch, kHeldOutSentences[k], u, 777 + k))
            return 1;
        ++k;
        utterances.push_back(std::move(u));
    }
    return WriteFixture(path, utterances, LipSyncSpeech_shapeOf);
}

// One short sentence of one festival voice: small enough to commit.
int FestivalFixture(const std::string& path, const std::string& voice, const std::string& text)
{
    std::vector<LipSyncUtterance> utterances;
    // A fixed seed, so the hiss is the same on every run.
    if (!SayWithFestival(voice, {text}, utterances, 4242))
        return 1;
    return WriteFixture(path, utterances, LipSyncFestival_shapeOf);
}

// A few seconds of recorded speech for the CI test: two sentences of the
// librivox reader and one of the cards speaker, joined, with the shape runs
// their transcripts give. Little-endian 32-bit counts of samples and of
// runs, the 8 kHz samples, then the runs' letters.
int RecordedFixture(const std::string& path, const std::string& folder)
{
    const std::string wanted[] = {"sense_and_sensibility_01_austen_64kb-0880.wav",
                                  "sense_and_sensibility_01_austen_64kb-0930.wav", "001.wav"};
    std::vector<int16_t> samples;
    std::string shapes;
    uint32_t seed = 3100;
    // Files come in the order of `wanted`; the recordings list is re-read for each, and a file
    // matches when its path ends with the name.
    for (const std::string& name : wanted)
        for (const Recording& r : Recordings(folder)) {
            if (r.path.size() < name.size() || r.path.compare(r.path.size() - name.size(), name.size(), name) != 0)
                continue;
            std::vector<int16_t> heard;
            LipSyncUtterance said;
            // Any unreadable file or failed synthesis aborts the fixture.
            if (!ReadRecording(r, heard) || !Say("en-us", 170, 50, r.transcript, said, ++seed))
                return 1;
            samples.insert(samples.end(), heard.begin(), heard.end());
            for (const LipSyncPhone& p : said.phones)
                shapes += LipSyncSpeech_shapeOf(p.name);
        }
    const std::string runs = LipSync_ShapeRuns(shapes);
    // Fails when nothing matched or the joined samples exceed 65536.
    if (samples.empty() || samples.size() > 65536)
        return 1;
    const std::string got = LipSync_ShapeRuns(LipSync_ShapesOfValues(RecogniseAt24(samples)));
    std::printf("recorded fixture: %zu samples; runs expected %s, heard %s: %.1f %% agree\n", samples.size(),
                runs.c_str(), got.c_str(),
                100.0 * (1.0 - double(LipSync_RunDistance(runs, got)) / double(runs.size())));
    std::ofstream out(path, std::ios::binary);
    const uint32_t counts[2] = {static_cast<uint32_t>(samples.size()), static_cast<uint32_t>(runs.size())};
    out.write(reinterpret_cast<const char*>(counts), sizeof(counts));
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    out.write(runs.data(), static_cast<std::streamsize>(runs.size()));
    return out ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // espeak-ng must initialise for every mode, even those that mostly read recordings.
    if (argc < 2 || !LipSyncSpeech_init()) {
        std::fprintf(stderr, "usage: lipsync-train train <folder> | compare <recordings folder> <today's models folder> "
                             "[new models folder] | fixture <file> | festival-fixture <file> <voice> <text> | "
                             "recorded-fixture <file> <recordings folder>\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "train" && argc == 3)
        return Train(argv[2]);
    if (mode == "compare" && (argc == 4 || argc == 5))
        return CompareModels(argv[2], argv[3], argc == 5 ? argv[4] : "");
    if (mode == "fixture" && argc == 3)
        return Fixture(argv[2]);
    if (mode == "festival-fixture" && argc == 5)
        return FestivalFixture(argv[2], argv[3], argv[4]);
    if (mode == "recorded-fixture" && argc == 4)
        return RecordedFixture(argv[2], argv[3]);
    // A known mode with the wrong number of arguments, or an unknown mode, returns 2 without the
    // usage text.
    return 2;
}
