// Trains the eight mouth-shape models from speech espeak-ng synthesises with
// the time of every phoneme, and measures them on voices and texts the
// training never saw. Deterministic: fixed seeds, one thread, fixed order.
//
//   lipsync-train train <models folder>
//   lipsync-train eval [models folder]
//   lipsync-train festival          (festival's voices, its phone times)
//   lipsync-train recordings <folder>  (pocketsphinx-testdata's, transcripts)
//   lipsync-train fixture <file>   (held-out speech with its shapes)
//   lipsync-train festival-fixture <file>

#include "Engine/LS_EngineSupport.h"
#include "Engine/LS_Matrix.h"
#include "Engine/LS_ModelSet.h"
#include "Engine/LS_Parameterise.h"
#include "Engine/LS_ShapeModel.h"
#include "LipSyncAlgorithm.h"
#include "LipSyncFestival.h"
#include "LipSyncModelStore.h"
#include "LipSyncRecogniser.h"
#include "LipSyncSpeech.h"
#include "MMX_SoundFile.h"
#include "String/UT_String.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

const char kShapes[] = "ABCDEFGX";
constexpr int kColumns[kLS_ShapeStreams][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {9, 10, 11, 12, 13, 14, 15, 16}, {18, 19, 20, 21, 22, 23, 24, 25}, {8, 17, 26}};
constexpr float kSelfLoops[8][3] = {{0.6480f, 0.6036f, 0.5860f}, {0.6034f, 0.7565f, 0.5113f},
                                    {0.5815f, 0.7859f, 0.6464f}, {0.6903f, 0.8375f, 0.7065f},
                                    {0.7287f, 0.8576f, 0.7772f}, {0.6494f, 0.8008f, 0.7512f},
                                    {0.5718f, 0.7462f, 0.5776f}, {0.7948f, 0.8872f, 0.6798f}};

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
    uint64_t state;
    uint32_t Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33);
    }
};

std::vector<std::string> Words()
{
    std::vector<std::string> words;
    std::ifstream in("/usr/share/dict/american-english");
    std::string w;
    while (std::getline(in, w)) {
        if (w.size() < 2 || w.size() > 10)
            continue;
        if (std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            words.push_back(w);
    }
    return words;
}

std::vector<std::string> WordSequences(uint64_t seed, int count)
{
    const std::vector<std::string> words = Words();
    std::vector<std::string> texts;
    if (words.empty())
        return texts;
    Random random {seed};
    for (int i = 0; i < count; ++i) {
        std::string text;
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
    for (int16_t& s : samples)
        s = static_cast<int16_t>(std::clamp<int32_t>(s + static_cast<int32_t>(random.Next() % 41) - 20, -32768, 32767));
}

// Rest before and after the speech, with the hiss.
void Pad(LipSyncUtterance& u, uint32_t seed)
{
    Random random {seed};
    const int beforeMs = 150 + static_cast<int>(random.Next() % 400);
    const int afterMs = 150 + static_cast<int>(random.Next() % 400);
    std::vector<int16_t> samples(static_cast<std::size_t>(beforeMs * 8), 0);
    samples.insert(samples.end(), u.samples.begin(), u.samples.end());
    samples.resize(samples.size() + static_cast<std::size_t>(afterMs * 8), 0);
    AddHiss(samples, random);
    u.samples.swap(samples);
    for (LipSyncPhone& p : u.phones)
        p.startMs += beforeMs;
    u.phones.insert(u.phones.begin(), LipSyncPhone {"_", 0});
    const int speechEndMs = beforeMs + static_cast<int>((u.samples.size() / 8) - beforeMs - afterMs);
    u.phones.push_back(LipSyncPhone {"_", speechEndMs});
}

bool Say(const std::string& voice, int rate, int pitch, const std::string& text, LipSyncUtterance& u, uint32_t seed)
{
    if (!LipSyncSpeech_say(voice, rate, pitch, text, u))
        return false;
    Pad(u, seed);
    if (u.samples.size() > 65536)
        u.samples.resize(65536);
    return true;
}

struct Config {
    std::string voice;
    int rate;
    int pitch;
};

struct Frames {
    std::vector<std::vector<float>> vectors; // 27 values each
    std::vector<char> shapes;
};

bool Analyse(const Config& config, const std::string& text, Frames& out, uint32_t seed)
{
    LipSyncUtterance u;
    if (!Say(config.voice, config.rate, config.pitch, text, u, seed))
        return false;
    LS_ParameterBuffer buffer;
    ParameteriseChunk(u.samples.data(), static_cast<int32_t>(u.samples.size() * 2), buffer);
    SpOpen(buffer);
    out.shapes = LipSyncSpeech_frameShapes(u, buffer.frameCount);
    out.vectors.clear();
    for (int32_t t = 0; t < buffer.frameCount; ++t)
        out.vectors.emplace_back(buffer.Frame(t), buffer.Frame(t) + 27);
    return true;
}

std::vector<Config> TrainingConfigs()
{
    std::vector<Config> configs;
    int k = 0;
    for (const char* voice : {"en-us", "en-gb-x-rp", "en-gb", "en-gb-x-gbclan", "en-gb-x-gbcwmd"})
        for (const char* variant : {"", "+m1", "+m2", "+m3", "+m5", "+f1", "+f2", "+f3", "+f5", "+klatt", "+klatt2"})
            for (int rate : {140, 175, 210}) {
                ++k;
                configs.push_back({std::string(voice) + variant, rate, 30 + (k * 17) % 50});
            }
    return configs;
}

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
    double weight = 0;
    std::vector<double> mean;
    std::vector<double> cov; // full, w x w
    std::vector<double> inv;
    double gConst = 0;
};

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
    for (int i = 0; i < w; ++i)
        g.cov[static_cast<std::size_t>(i * w + i)] = std::max(g.cov[static_cast<std::size_t>(i * w + i)], floor[static_cast<std::size_t>(i)]);
    LS_Matrix m(w, w), inv;
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < w; ++j)
            m(i + 1, j + 1) = static_cast<float>(g.cov[static_cast<std::size_t>(i * w + j)]);
    const double logDet = InvertSymMatrix(m, inv);
    g.inv.assign(static_cast<std::size_t>(w * w), 0);
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < w; ++j)
            g.inv[static_cast<std::size_t>(i * w + j)] = 0.5 * (inv(i + 1, j + 1) + inv(j + 1, i + 1));
    g.gConst = w * std::log(kLS_TwoPi) + logDet;
}

std::vector<Gaussian> TrainMixture(const std::vector<const float*>& data, int w, const std::vector<double>& floor)
{
    const int k = kLS_ShapeMixtures;
    const std::size_t n = data.size();
    std::vector<Gaussian> g(static_cast<std::size_t>(k));
    // k-means from evenly spaced points of the data.
    std::vector<std::vector<double>> centres(static_cast<std::size_t>(k), std::vector<double>(static_cast<std::size_t>(w), 0));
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
        for (int c = 0; c < k; ++c)
            if (counts[static_cast<std::size_t>(c)] > 0)
                for (int i = 0; i < w; ++i)
                    centres[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = sums[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] / counts[static_cast<std::size_t>(c)];
    }
    // Start EM from the clusters.
    std::vector<std::vector<double>> resp(n, std::vector<double>(static_cast<std::size_t>(k), 0));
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
            const double minOcc = 2.0 * w;
            if (occ < minOcc) { // too little data: a broad component around the whole set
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
                if (r < 1e-12)
                    continue;
                for (int i = 0; i < w; ++i)
                    for (int j = 0; j < w; ++j)
                        m.cov[static_cast<std::size_t>(i * w + j)] += r * (data[p][i] - m.mean[static_cast<std::size_t>(i)]) * (data[p][j] - m.mean[static_cast<std::size_t>(j)]);
            }
            for (double& v : m.cov)
                v /= occ;
            m.weight = occ / static_cast<double>(n);
            Finish(m, w, floor);
        }
        double total = 0;
        for (const Gaussian& m : g)
            total += m.weight;
        for (Gaussian& m : g)
            m.weight = std::max(m.weight / total, 1e-4);
        total = 0;
        for (const Gaussian& m : g)
            total += m.weight;
        for (Gaussian& m : g)
            m.weight /= total;
        if (round == 9)
            break;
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

struct Corpus {
    std::vector<Frames> utterances;
};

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
    std::vector<int> states(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        states[static_cast<std::size_t>(i)] = std::min(2, (i * 3) / std::max(length, 1));
    return states;
}

// The store's models held in memory, for realignment.
class MemoryStore : public LipSyncModelStore {
public:
    std::vector<uint8_t> models[8];
    const uint8_t* Find(const char* name, uint32_t& length) const override
    {
        if (name && name[0] && !name[1])
            if (const char* at = std::strchr(kShapes, name[0])) {
                length = static_cast<uint32_t>(models[at - kShapes].size());
                return models[at - kShapes].data();
            }
        return LipSyncModelStore::Find(name, length);
    }
};

struct Segment {
    std::size_t utterance, start, end;
    int shape;
};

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
    std::unique_ptr<LS_HMMDef> defs[8];
    for (int i = 0; i < 8; ++i)
        defs[i] = HOpen(std::string(1, kShapes[i]).c_str(), store);
    const int16_t widths[5] = {0, 8, 8, 8, 3};
    LS_Observation obs = MakeStreams(4, widths);
    double total = 0;
    for (const Segment& seg : segments) {
        const Frames& u = corpus.utterances[seg.utterance];
        const int length = static_cast<int>(seg.end - seg.start);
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
        score[0] = {b[0][0], -1e300, -1e300};
        for (int t = 1; t < length; ++t)
            for (int j = 0; j < 3; ++j) {
                const double stay = score[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(j)] + def.transP(j + 2, j + 2);
                const double move = j > 0 ? score[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(j - 1)] + def.transP(j + 1, j + 2) : -1e300;
                score[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)] = std::max(stay, move) + b[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)];
                from[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)] = move > stay ? j - 1 : j;
            }
        total += score[static_cast<std::size_t>(length - 1)][2];
        int j = 2;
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
    const uint8_t* bytes = LipSyncModelStore().Find("bigram", length);
    auto stored = [bytes](int row, int col) {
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
            row += pairs[{kShapes[a], kShapes[b]}];
            storedRow += stored(a, b);
        }
        for (int b = 0; b < 8; ++b) {
            const double p = row > 0 ? pairs[{kShapes[a], kShapes[b]}] / row : 0.0;
            const double q = std::max(stored(a, b) / storedRow, 1e-4);
            if (p > 0)
                divergence += p * std::log(p / q) / 8;
        }
    }
    return divergence;
}

// Each change of shape from one 10 ms frame to the next.
void CountShapePairs(const std::vector<char>& shapes, ShapePairs& pairs)
{
    for (std::size_t t = 1; t < shapes.size(); ++t)
        if (shapes[t] != shapes[t - 1])
            pairs[{shapes[t - 1], shapes[t]}] += 1;
}

int Train(const std::string& folder)
{
    std::vector<std::string> texts(std::begin(kTrainSentences), std::end(kTrainSentences));
    for (const std::string& t : WordSequences(20261216, 600))
        texts.push_back(t);
    const Corpus corpus = Collect(TrainingConfigs(), texts, 8);
    std::fprintf(stderr, "%zu utterances\n", corpus.utterances.size());
    std::vector<Segment> segments;
    std::vector<std::vector<int>> states(corpus.utterances.size());
    std::vector<double> floor[kLS_ShapeStreams];
    std::vector<double> mean(27, 0), square(27, 0);
    double frames = 0;
    ShapePairs pairs;
    for (std::size_t n = 0; n < corpus.utterances.size(); ++n) {
        const Frames& u = corpus.utterances[n];
        states[n].assign(u.shapes.size(), 0);
        std::size_t t = 0;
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
            floor[s].push_back(std::max(1e-6, 0.01 * (square[static_cast<std::size_t>(c)] / frames - m * m)));
        }
    MemoryStore store;
    const int rounds = 3;
    double previous = -1e300;
    for (int round = 0;; ++round) {
        std::vector<std::vector<float>> pool[8][3];
        for (const Segment& seg : segments)
            for (std::size_t k = seg.start; k < seg.end; ++k)
                pool[seg.shape][states[seg.utterance][k]].push_back(corpus.utterances[seg.utterance].vectors[k]);
        for (int si = 0; si < 8; ++si)
            store.models[si] = LS_WriteShapeModel(TrainShape(si, pool[si], floor));
        if (round == rounds)
            break;
        const double likelihood = Realign(corpus, segments, store, states);
        std::printf("round %d: log likelihood per frame %.4f\n", round + 1, likelihood / frames);
        if (likelihood - previous < 1e-3 * std::fabs(likelihood))
            break; // settled
        previous = likelihood;
    }
    for (int si = 0; si < 8; ++si) {
        const std::string path = folder + "/" + kShapes[si] + ".hmm";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(store.models[si].data()),
                  static_cast<std::streamsize>(store.models[si].size()));
    }
    // How far the corpus's shape succession is from the stored bigram.
    std::printf("shape bigram of the corpus (rows: shape, columns A..X):\n");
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
    explicit FolderStore(const std::string& folder)
    {
        for (int i = 0; i < 8; ++i) {
            std::ifstream in(folder + "/" + kShapes[i] + ".hmm", std::ios::binary);
            m_models[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    const uint8_t* Find(const char* name, uint32_t& length) const override
    {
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
    LipSync_Recognise(samples.data(), static_cast<int32_t>(samples.size() * 2), segments, nullptr);
    LipSync_PlaceAtWindowCentres(segments);
    std::vector<uint32_t> values;
    LipSync_ConvertToFrames(segments, 24.0f, values);
    return values;
}

// Reference and recognised values at 24 fps for one utterance.
void Compare(const LipSyncUtterance& u, Score& score, std::vector<uint32_t>* keepValues = nullptr,
             ShapeOf shapeOf = LipSyncSpeech_shapeOf)
{
    const std::vector<uint32_t> values = RecogniseAt24(u.samples);
    const int32_t frames = static_cast<int32_t>(u.samples.size() * 24 / 8000);
    // The reference: the phone at each video frame's centre.
    for (int32_t i = 0; i < frames && i < static_cast<int32_t>(values.size()); ++i) {
        const double centreMs = (i + 0.5) * 1000.0 / 24.0;
        char shape = 'X';
        for (const LipSyncPhone& p : u.phones)
            if (p.startMs <= centreMs)
                shape = shapeOf(p.name);
        const uint32_t want = shape == 'X' ? 8u : static_cast<uint32_t>(shape - 64);
        score.agree += values[static_cast<std::size_t>(i)] == want;
        score.commonest += want == 2; // B
        // X when quiet, else B.
        const std::size_t from = static_cast<std::size_t>(centreMs * 8) > 160 ? static_cast<std::size_t>(centreMs * 8) - 160 : 0;
        double energy = 0;
        for (std::size_t k = from; k < from + 320 && k < u.samples.size(); ++k)
            energy += double(u.samples[k]) * u.samples[k];
        const uint32_t guess = energy / 320 < 1e4 ? 8u : 2u;
        score.quiet += guess == want;
        score.total += 1;
        if (keepValues)
            keepValues->push_back(want);
    }
}

int Evaluate()
{
    Score score;
    ShapePairs pairs;
    std::vector<std::string> texts(std::begin(kHeldOutSentences), std::end(kHeldOutSentences));
    for (const std::string& t : WordSequences(7, 40))
        texts.push_back(t);
    std::size_t next = 0;
    for (const Config& config : HeldOutConfigs())
        for (int i = 0; i < 12; ++i) {
            LipSyncUtterance u;
            ++next;
            if (!Say(config.voice, config.rate, config.pitch, texts[next % texts.size()], u, 9000 + next))
                continue;
            Score one;
            Compare(u, one);
            score.Add(one);
            CountShapePairs(LipSyncSpeech_frameShapes(u, static_cast<int32_t>(u.samples.size() / 80)), pairs);
            std::printf("%-20s %5.1f %%\n", config.voice.c_str(), 100 * one.agree / std::max(one.total, 1.0));
        }
    std::printf("held-out espeak-ng voices: %.1f %% of %g frames at 24 fps agree (baselines: commonest %.1f %%, "
                "X when quiet else B %.1f %%)\n",
                100 * score.agree / score.total, score.total, 100 * score.commonest / score.total,
                100 * score.quiet / score.total);
    std::printf("held-out espeak-ng voices: bigram divergence of their shapes (from stored, mean over rows): %.4f\n",
                BigramDivergence(pairs));
    return 0;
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

bool SayWithFestival(const std::string& voice, const std::vector<std::string>& texts,
                     std::vector<LipSyncUtterance>& out, uint32_t seed)
{
    if (!LipSyncFestival_say(voice, texts, out))
        return false;
    Random random {seed};
    for (LipSyncUtterance& u : out) {
        if (u.samples.size() > 65536)
            u.samples.resize(65536);
        AddHiss(u.samples, random);
    }
    return true;
}

int EvaluateFestival()
{
    if (!LipSyncFestival_available()) {
        std::printf("festival voices: festival is not installed, not measured\n");
        return 0;
    }
    Score all;
    ShapePairs pairs;
    uint32_t seed = 5000;
    for (const char* voice : kFestivalVoices) {
        std::vector<LipSyncUtterance> utterances;
        if (!SayWithFestival(voice, FestivalTexts(), utterances, ++seed)) {
            std::printf("festival %-22s not measured (voice missing or failing)\n", voice);
            continue;
        }
        Score score;
        for (const LipSyncUtterance& u : utterances) {
            Compare(u, score, nullptr, LipSyncFestival_shapeOf);
            CountShapePairs(LipSyncSpeech_frameShapes(u, static_cast<int32_t>(u.samples.size() / 80),
                                                      LipSyncFestival_shapeOf),
                            pairs);
        }
        all.Add(score);
        std::printf("festival %-22s %5.1f %% of %g frames (baselines %.1f %%, %.1f %%)\n", voice,
                    100 * score.agree / std::max(score.total, 1.0), score.total,
                    100 * score.commonest / std::max(score.total, 1.0), 100 * score.quiet / std::max(score.total, 1.0));
    }
    std::printf("festival voices: %.1f %% of %g frames at 24 fps agree (baselines: commonest %.1f %%, "
                "X when quiet else B %.1f %%)\n",
                100 * all.agree / std::max(all.total, 1.0), all.total, 100 * all.commonest / std::max(all.total, 1.0),
                100 * all.quiet / std::max(all.total, 1.0));
    std::printf("festival voices: bigram divergence of their shapes (from stored, mean over rows): %.4f\n",
                BigramDivergence(pairs));
    return 0;
}

// --- Recordings with transcripts only ------------------------------------

// The shapes of a run of values or phones with rests left out and repeats
// collapsed: what a viewer sees the mouth do, without its timing.
std::string ShapeRuns(const std::string& shapes)
{
    std::string runs;
    for (char c : shapes)
        if (c != 'X' && (runs.empty() || runs.back() != c))
            runs += c;
    return runs;
}

std::string ShapesOfValues(const std::vector<uint32_t>& values)
{
    std::string shapes;
    for (uint32_t v : values)
        shapes += v >= 1 && v <= 8 ? kShapes[v - 1] : 'X';
    return shapes;
}

std::size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

struct Recording {
    std::string path;
    std::string transcript;
};

// "<s> words </s> (id)" lines of a transcription file, each naming the
// file id.wav beside it.
std::vector<Recording> ReadTranscription(const std::string& folder, const std::string& file)
{
    std::vector<Recording> recordings;
    std::ifstream in(folder + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t open = line.rfind('(');
        const std::size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::string words = line.substr(0, open);
        for (const char* tag : {"<s>", "</s>"})
            if (const std::size_t at = words.find(tag); at != std::string::npos)
                words.erase(at, std::strlen(tag));
        recordings.push_back({folder + "/" + line.substr(open + 1, close - open - 1) + ".wav", words});
    }
    return recordings;
}

struct RunScore {
    double distance = 0, length = 0;
    void Add(std::size_t d, std::size_t l)
    {
        distance += static_cast<double>(d);
        length += static_cast<double>(l);
    }
    double Agreement() const { return length > 0 ? 100 * (1 - distance / length) : 0; }
};

// The expected runs of a transcript: its phones as espeak-ng (en-us) says
// them. The same transcript synthesised and recognised shows what the
// measure gives where the models meet speech like their training's.
int EvaluateRecordings(const std::string& folder)
{
    std::vector<Recording> recordings = ReadTranscription(folder + "/cards", "cards.transcription");
    for (const Recording& r : ReadTranscription(folder + "/librivox", "transcription"))
        recordings.push_back(r);
    if (recordings.empty()) {
        std::printf("recordings: none found under %s, not measured\n", folder.c_str());
        return 0;
    }
    RunScore heard, synthesised;
    uint32_t seed = 3000;
    for (const Recording& r : recordings) {
        std::vector<int16_t> samples;
        std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(UT_String(r.path.c_str()));
        LipSyncUtterance said;
        if (!file || !file->ReadAll(8000, 1, samples) || !Say("en-us", 170, 50, r.transcript, said, ++seed)) {
            std::printf("%s: unreadable, left out\n", r.path.c_str());
            continue;
        }
        if (samples.size() > 65536)
            samples.resize(65536);
        std::string phoneShapes;
        for (const LipSyncPhone& p : said.phones)
            phoneShapes += LipSyncSpeech_shapeOf(p.name);
        const std::string expected = ShapeRuns(phoneShapes);
        const std::string got = ShapeRuns(ShapesOfValues(RecogniseAt24(samples)));
        const std::string fromSynthesis = ShapeRuns(ShapesOfValues(RecogniseAt24(said.samples)));
        const std::size_t d = EditDistance(expected, got);
        heard.Add(d, expected.size());
        synthesised.Add(EditDistance(expected, fromSynthesis), expected.size());
        std::printf("%-44s expected %-30s heard %-30s %5.1f %%\n", r.path.substr(folder.size() + 1).c_str(),
                    expected.c_str(), got.c_str(), 100 * (1 - double(d) / std::max<std::size_t>(expected.size(), 1)));
    }
    std::printf("recordings: shape runs agree %.1f %% (1 - edit distance / expected runs, %g runs; the same "
                "transcripts synthesised by espeak-ng: %.1f %%)\n",
                heard.Agreement(), heard.length, synthesised.Agreement());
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
        Compare(u, ignored, &values, shapeOf);
        samples.insert(samples.end(), u.samples.begin(), u.samples.end());
        reference.insert(reference.end(), values.begin(), values.end());
        std::printf("fixture: %.1f %% of %g frames agree\n", 100 * ignored.agree / std::max(ignored.total, 1.0),
                    ignored.total);
    }
    std::ofstream out(path, std::ios::binary);
    const uint32_t counts[2] = {static_cast<uint32_t>(samples.size()), static_cast<uint32_t>(reference.size())};
    out.write(reinterpret_cast<const char*>(counts), sizeof(counts));
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    out.write(reinterpret_cast<const char*>(reference.data()), static_cast<std::streamsize>(reference.size() * 4));
    return out ? 0 : 1;
}

int Fixture(const std::string& path)
{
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
    if (!SayWithFestival(voice, {text}, utterances, 4242))
        return 1;
    return WriteFixture(path, utterances, LipSyncFestival_shapeOf);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !LipSyncSpeech_init()) {
        std::fprintf(stderr, "usage: lipsync-train train <folder> | eval [folder] | festival | recordings <folder> | "
                             "fixture <file> | festival-fixture <file> <voice> <text>\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "train" && argc == 3)
        return Train(argv[2]);
    if (mode == "eval") {
        // The models of a folder when given, else those compiled in.
        std::unique_ptr<FolderStore> store;
        if (argc == 3) {
            store = std::make_unique<FolderStore>(argv[2]);
            LipSync_SetModelStore(store.get());
        }
        return Evaluate();
    }
    if (mode == "festival")
        return EvaluateFestival();
    if (mode == "recordings" && argc == 3)
        return EvaluateRecordings(argv[2]);
    if (mode == "fixture" && argc == 3)
        return Fixture(argv[2]);
    if (mode == "festival-fixture" && argc == 5)
        return FestivalFixture(argv[2], argv[3], argv[4]);
    return 2;
}
