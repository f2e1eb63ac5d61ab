// Trains the eight mouth-shape models from speech espeak-ng synthesises with
// the time of every phoneme, and measures them on voices and texts the
// training never saw. Deterministic: fixed seeds, one thread, fixed order.
//
//   lipsync-train train <models folder>
//   lipsync-train eval
//   lipsync-train fixture <file>   (held-out speech with its shapes)

#include "Engine/LS_EngineSupport.h"
#include "Engine/LS_Matrix.h"
#include "Engine/LS_Parameterise.h"
#include "Engine/LS_ShapeModel.h"
#include "LipSyncAlgorithm.h"
#include "LipSyncSpeech.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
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

// Rest before and after the speech, with a faint deterministic hiss as a
// microphone has: digital silence would teach the rest model nothing real.
void Pad(LipSyncUtterance& u, uint32_t seed)
{
    Random random {seed};
    const int beforeMs = 150 + static_cast<int>(random.Next() % 400);
    const int afterMs = 150 + static_cast<int>(random.Next() % 400);
    std::vector<int16_t> samples(static_cast<std::size_t>(beforeMs * 8), 0);
    samples.insert(samples.end(), u.samples.begin(), u.samples.end());
    samples.resize(samples.size() + static_cast<std::size_t>(afterMs * 8), 0);
    for (int16_t& s : samples)
        s = static_cast<int16_t>(std::clamp<int32_t>(s + static_cast<int32_t>(random.Next() % 41) - 20, -32768, 32767));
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
    for (const char* voice : {"en-us", "en-gb-x-rp"})
        for (const char* variant : {"", "+m1", "+m3", "+f2", "+klatt"})
            for (int rate : {150, 195})
                configs.push_back({std::string(voice) + variant, rate, rate == 150 ? 40 : 60});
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

int Train(const std::string& folder)
{
    std::vector<std::string> texts(std::begin(kTrainSentences), std::end(kTrainSentences));
    for (const std::string& t : WordSequences(20261216, 120))
        texts.push_back(t);
    const Corpus corpus = Collect(TrainingConfigs(), texts, 15);
    std::fprintf(stderr, "%zu utterances\n", corpus.utterances.size());
    // Per shape, state and stream, the frames' values.
    std::vector<std::vector<float>> pool[8][3];
    std::vector<double> floor[kLS_ShapeStreams];
    std::vector<double> mean(27, 0), square(27, 0);
    double frames = 0;
    std::map<std::pair<char, char>, double> pairs;
    std::map<char, double> starts;
    for (const Frames& u : corpus.utterances) {
        std::size_t t = 0;
        char previous = 0;
        while (t < u.shapes.size()) {
            std::size_t e = t;
            while (e < u.shapes.size() && u.shapes[e] == u.shapes[t])
                ++e;
            const char shape = u.shapes[t];
            if (previous)
                pairs[{previous, shape}] += 1;
            starts[shape] += 1;
            previous = shape;
            const int si = static_cast<int>(std::strchr(kShapes, shape) - kShapes);
            const std::vector<int> states = ThirdsOf(static_cast<int>(e - t));
            for (std::size_t k = t; k < e; ++k) {
                pool[si][states[k - t]].push_back(u.vectors[k]);
                for (int c = 0; c < 27; ++c) {
                    mean[static_cast<std::size_t>(c)] += u.vectors[k][static_cast<std::size_t>(c)];
                    square[static_cast<std::size_t>(c)] += u.vectors[k][static_cast<std::size_t>(c)] * u.vectors[k][static_cast<std::size_t>(c)];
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
    for (int si = 0; si < 8; ++si) {
        LS_ShapeModel model;
        for (int j = 0; j < 3; ++j)
            model.selfLoop[static_cast<std::size_t>(j)] = kSelfLoops[si][j];
        for (int j = 0; j < 3; ++j)
            for (int s = 0; s < kLS_ShapeStreams; ++s) {
                const int w = kLS_ShapeWidths[s];
                std::vector<std::vector<float>> streamData;
                for (const std::vector<float>& v : pool[si][j]) {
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
                    out.weight = static_cast<float>(g[static_cast<std::size_t>(m)].weight);
                    for (int i = 0; i < w; ++i)
                        out.mean.push_back(static_cast<float>(g[static_cast<std::size_t>(m)].mean[static_cast<std::size_t>(i)]));
                    for (int i = 0; i < w; ++i)
                        for (int k = i; k < w; ++k)
                            out.inverse.push_back(static_cast<float>(g[static_cast<std::size_t>(m)].inv[static_cast<std::size_t>(i * w + k)]));
                    out.gConst = static_cast<float>(g[static_cast<std::size_t>(m)].gConst);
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
        const std::vector<uint8_t> bytes = LS_WriteShapeModel(model);
        const std::string path = folder + "/" + kShapes[si] + ".hmm";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::fprintf(stderr, "%s: %zu bytes, %zu %zu %zu frames\n", path.c_str(), bytes.size(), pool[si][0].size(),
                     pool[si][1].size(), pool[si][2].size());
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
    return 0;
}

// --- Evaluation ----------------------------------------------------------

struct Score {
    double agree = 0, commonest = 0, quiet = 0, total = 0;
};

// Reference and recognised values at 24 fps for one utterance.
void Compare(const LipSyncUtterance& u, Score& score, std::vector<uint32_t>* keepValues = nullptr)
{
    std::vector<LipSyncSegment> segments;
    LipSync_Recognise(u.samples.data(), static_cast<int32_t>(u.samples.size() * 2), segments, nullptr);
    std::vector<uint32_t> values;
    LipSync_ConvertToFrames(segments, 24.0f, values);
    const int32_t frames = static_cast<int32_t>(u.samples.size() * 24 / 8000);
    // The reference: the phone at each video frame's centre.
    LipSyncUtterance copy = u;
    for (int32_t i = 0; i < frames && i < static_cast<int32_t>(values.size()); ++i) {
        const double centreMs = (i + 0.5) * 1000.0 / 24.0;
        char shape = 'X';
        for (const LipSyncPhone& p : u.phones)
            if (p.startMs <= centreMs)
                shape = LipSyncSpeech_shapeOf(p.name);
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
    std::vector<std::string> texts(std::begin(kHeldOutSentences), std::end(kHeldOutSentences));
    for (const std::string& t : WordSequences(7, 16))
        texts.push_back(t);
    std::size_t next = 0;
    for (const Config& config : HeldOutConfigs())
        for (int i = 0; i < 6; ++i) {
            LipSyncUtterance u;
            ++next;
            if (!Say(config.voice, config.rate, config.pitch, texts[next % texts.size()], u, 9000 + next))
                continue;
            Score one;
            Compare(u, one);
            score.agree += one.agree;
            score.commonest += one.commonest;
            score.quiet += one.quiet;
            score.total += one.total;
            std::printf("%-20s %5.1f %%\n", config.voice.c_str(), 100 * one.agree / std::max(one.total, 1.0));
        }
    std::printf("held-out espeak-ng voices: %.1f %% of %g frames at 24 fps agree (baselines: commonest %.1f %%, "
                "X when quiet else B %.1f %%)\n",
                100 * score.agree / score.total, score.total, 100 * score.commonest / score.total,
                100 * score.quiet / score.total);
    return 0;
}

// Held-out speech for the CI test: 8 kHz samples then the reference values
// at 24 fps, as little-endian 32-bit counts and values.
int Fixture(const std::string& path)
{
    std::vector<int16_t> samples;
    std::vector<uint32_t> reference;
    const Config configs[] = {{"en-gb-scotland+m7", 170, 50}, {"en-029+f4", 170, 50}};
    int k = 0;
    for (const Config& config : configs) {
        LipSyncUtterance u;
        if (!Say(config.voice, config.rate, config.pitch, kHeldOutSentences[k], u, 777 + k))
            return 1;
        ++k;
        // Whole video frames only, so that the utterances join on the grid.
        u.samples.resize(u.samples.size() / 1000 * 1000);
        Score ignored;
        std::vector<uint32_t> values;
        Compare(u, ignored, &values);
        samples.insert(samples.end(), u.samples.begin(), u.samples.end());
        reference.insert(reference.end(), values.begin(), values.end());
    }
    std::ofstream out(path, std::ios::binary);
    const uint32_t counts[2] = {static_cast<uint32_t>(samples.size()), static_cast<uint32_t>(reference.size())};
    out.write(reinterpret_cast<const char*>(counts), sizeof(counts));
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    out.write(reinterpret_cast<const char*>(reference.data()), static_cast<std::streamsize>(reference.size() * 4));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !LipSyncSpeech_init()) {
        std::fprintf(stderr, "usage: lipsync-train train <folder> | eval | fixture <file>\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "train" && argc == 3)
        return Train(argv[2]);
    if (mode == "eval")
        return Evaluate();
    if (mode == "fixture" && argc == 3)
        return Fixture(argv[2]);
    return 2;
}
