/*
 * Serialises an LS_ShapeModel as a flat run of floats, each stored as its 4 IEEE bytes with the
 * most significant byte first. It writes fixed header values first. Then, for each emitting state,
 * stream and mixture, it writes markers, the weight, the mean, the inverse-covariance triangle and
 * gConst. It ends with a 5×5 transition matrix built from the self loops and two closing values.
 * Missing mean or inverse entries are written as 0 and extra ones are dropped, so the size is
 * always 3,823 values, or kLS_ShapeModelBytes (15,292).
 */
#include "Engine/LS_ShapeModel.h"

#include <cstring>

void LS_PutCodedFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits = 0;
    // The bits are copied out of the float unchanged. For example, 1.0f (0x3F800000) is written as
    // 3F 80 00 00.
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (24 - 8 * i)));
}

std::vector<uint8_t> LS_WriteShapeModel(const LS_ShapeModel& model)
{
    std::vector<uint8_t> out;
    out.reserve(kLS_ShapeModelBytes);
    auto put = [&out](float v) { LS_PutCodedFloat(out, v); };
    // <BeginHMM>, <NumStates>, <StreamInfo>, <VecSize>, FULLC, NULLD, the kind.
    for (float v : {0.f, 4.f, 5.f, 5.f, 4.f, 8.f, 8.f, 8.f, 3.f, 6.f, 27.f, 12.f, 7.f, 500.f})
        put(v);
    // Per state, this writes 13 values plus 3 streams of 2 + 7·53 values and one stream of 2 +
    // 7·18. That is 1,260 per state, and 3,780 for the three states.
    for (int j = 0; j < kLS_ShapeEmitting; ++j) {
        for (float v : {14.f, static_cast<float>(j + 2), 3.f, 7.f, 7.f, 7.f, 7.f, 18.f, 4.f, 1.f, 1.f, 1.f, 1.f})
            put(v);
        for (int s = 0; s < kLS_ShapeStreams; ++s) {
            const int w = kLS_ShapeWidths[s];
            put(17.f);
            put(static_cast<float>(s + 1));
            for (int m = 0; m < kLS_ShapeMixtures; ++m) {
                const LS_ShapeMixture& mix = model.mixtures[j][s][m];
                put(16.f);
                put(static_cast<float>(m + 1));
                put(mix.weight);
                put(19.f);
                put(static_cast<float>(w));
                for (int i = 0; i < w; ++i)
                    put(i < static_cast<int>(mix.mean.size()) ? mix.mean[static_cast<std::size_t>(i)] : 0.f);
                put(21.f);
                put(static_cast<float>(w));
                // The upper triangle has w(w+1)/2 entries: 36 for width 8 and 6 for width 3.
                for (int i = 0; i < w * (w + 1) / 2; ++i)
                    put(i < static_cast<int>(mix.inverse.size()) ? mix.inverse[static_cast<std::size_t>(i)] : 0.f);
                put(23.f);
                put(mix.gConst);
            }
        }
    }
    put(26.f);
    put(5.f);
    // State 0 always enters state 1. Emitting state j+1 stays with selfLoop[j] or moves on with
    // the rest; for example, 0.6 gives 0.6 and 0.4. Row 4 stays all zero.
    float trans[5][5] = {};
    trans[0][1] = 1.0f;
    for (int j = 0; j < kLS_ShapeEmitting; ++j) {
        trans[j + 1][j + 1] = model.selfLoop[static_cast<std::size_t>(j)];
        trans[j + 1][j + 2] = 1.0f - model.selfLoop[static_cast<std::size_t>(j)];
    }
    for (auto& row : trans)
        for (float v : row)
            put(v);
    put(2.f);
    put(29.f);
    return out;
}
