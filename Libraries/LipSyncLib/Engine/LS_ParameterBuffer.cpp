/*
 * Holds feature frames in one flat float buffer and converts them into the layout the decoder
 * scores. Frames are written with PutSample after SpCreate. SpOpen then checks the header fields
 * and calls XformParms, which drops unwanted acceleration, delta and energy columns and appends
 * delta and acceleration blocks computed by regression over neighbouring frames. Str2SampKind and
 * SampKind2Str convert between kind bit sets and names with _E, _D, _N and _A suffixes.
 * MakeStreams and Vec2Streams split one frame into streams numbered from 1.
 */
#include "Engine/LS_ParameterBuffer.h"

#include "Engine/LS_EngineSupport.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kBaseNames[] = {"WAVEFORM", "LPC", "LPREFC", "LPCEPSTRA", "LPDELCEP",
                                  "IREFC", "MFCC", "FBANK", "MELSPEC", "ANON"};
constexpr int kDeltaWindow = 2;

// A frame holds static, delta and acceleration blocks of equal width, and _N counts its dropped
// energy column back in. For example, 39 columns of MFCC_E_D_A give a static width of 13.
int StaticWidth(int32_t vectorSize, int16_t kind)
{
    int n = vectorSize + ((kind & kLS_HasNulle) ? 1 : 0);
    if (kind & kLS_HasAccs)
        return n / 3;
    if (kind & kLS_HasDelta)
        return n / 2;
    return n;
}

// Rewrites every frame to `newWidth` columns keeping the first `keep` of
// the old ones, the rest zero.
void Reshape(std::vector<float>& data, int32_t frames, int oldWidth, int newWidth, int keep)
{
    std::vector<float> out(static_cast<std::size_t>(frames) * newWidth, 0.0f);
    for (int32_t t = 0; t < frames; ++t)
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(t) * oldWidth, std::min(keep, newWidth),
                    out.begin() + static_cast<std::ptrdiff_t>(t) * newWidth);
    data.swap(out);
}

// Removes one column from every frame, so the width shrinks by one.
void DeleteColumn(std::vector<float>& data, int32_t frames, int width, int column)
{
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(frames) * (width - 1));
    for (int32_t t = 0; t < frames; ++t)
        for (int c = 0; c < width; ++c)
            if (c != column)
                out.push_back(data[static_cast<std::size_t>(t) * width + c]);
    data.swap(out);
}

// Differences of columns [from, from + count) written to [to, to + count).
// The window never reaches past the frames: where it would, the forward or
// backward difference is taken, and a single frame differs by nothing.
void AddDifferences(std::vector<float>& data, int32_t frames, int width, int from, int count, int to)
{
    const float denominator = 10.0f; // 2 * (1 + 4)
    auto at = [&](int32_t t, int c) -> float& { return data[static_cast<std::size_t>(t) * width + c]; };
    for (int32_t t = 0; t < frames; ++t) {
        for (int c = 0; c < count; ++c) {
            float d = 0.0f;
            if (frames < 2) {
                d = 0.0f;
            } else if (t < kDeltaWindow && t + 1 < frames) {
                d = at(t + 1, from + c) - at(t, from + c);
            } else if (t >= frames - kDeltaWindow || t < kDeltaWindow) {
                d = at(t, from + c) - at(t - 1, from + c);
            } else {
                float sum = 0.0f;
                for (int k = 1; k <= kDeltaWindow; ++k)
                    sum += static_cast<float>(k) * (at(t + k, from + c) - at(t - k, from + c));
                d = sum / denominator;
            }
            at(t, to + c) = d;
        }
    }
}

// s is computed once, from the source layout. Unwanted blocks are removed first, and a change of
// base kind then fails, so only qualifiers can change. Energy is dropped as the last static
// column. A new delta block is the difference of the static block, and a new acceleration block is
// the difference of the delta block. For example, 13 columns of MFCC_E become 26, then 39.
void XformParms(LS_ParameterBuffer& buffer, int16_t target)
{
    int16_t kind = buffer.kind;
    if (kind == target)
        return;
    int width = buffer.VectorSize();
    const int32_t frames = buffer.frameCount;
    const int s = StaticWidth(width, kind);
    const bool baseDiffers = (kind & kLS_BaseMask) != (target & kLS_BaseMask);
    // Accelerations sit at the end of the frame, so keeping the first width - s columns drops
    // them; the same holds for deltas just after.
    if ((kind & kLS_HasAccs) && (!(target & kLS_HasAccs) || baseDiffers)) {
        Reshape(buffer.data, frames, width, width - s, width - s);
        width -= s;
        kind &= ~kLS_HasAccs;
    }
    if ((kind & kLS_HasDelta) && (!(target & kLS_HasDelta) || baseDiffers)) {
        Reshape(buffer.data, frames, width, width - s, width - s);
        width -= s;
        kind &= ~kLS_HasDelta;
    }
    if ((kind & kLS_HasEnergy) && !(target & kLS_HasEnergy)) {
        DeleteColumn(buffer.data, frames, width, width - 1);
        --width;
        kind &= ~kLS_HasEnergy;
    }
    if (baseDiffers) {
        if (kind & kLS_HasNulle)
            EngineError(20, "XformParms: Auto Transform with _N not implemented");
        EngineError(20, "XformParms: Auto Transform from %s to %s not possible", SampKind2Str(kind).c_str(),
                    SampKind2Str(target).c_str());
    }
    if ((target & kLS_HasDelta) && !(kind & kLS_HasDelta)) {
        Reshape(buffer.data, frames, width, width + s, width);
        AddDifferences(buffer.data, frames, width + s, 0, s, width);
        width += s;
        kind |= kLS_HasDelta;
    }
    if ((target & kLS_HasAccs) && !(kind & kLS_HasAccs)) {
        Reshape(buffer.data, frames, width, width + s, width);
        // The source is the last s columns, which is the delta block.
        AddDifferences(buffer.data, frames, width + s, width - s, s, width);
        width += s;
        kind |= kLS_HasAccs;
    }
    if ((target & kLS_HasNulle) && !(kind & kLS_HasNulle)) {
        // _N drops the static energy, which is column s - 1.
        DeleteColumn(buffer.data, frames, width, s - 1);
        --width;
        kind |= kLS_HasNulle;
    }
    buffer.kind = kind;
    // Keeps VectorSize in step with the new width.
    buffer.bytesPerFrame = width * 4;
}

} // namespace

// Resets every field to its default before recording the frame shape; the reserve only sets
// capacity.
void SpCreate(int32_t framePeriod, int32_t bytesPerFrame, int16_t kind, LS_ParameterBuffer& buffer)
{
    buffer = LS_ParameterBuffer();
    buffer.framePeriod = framePeriod;
    buffer.bytesPerFrame = bytesPerFrame;
    buffer.kind = kind;
    buffer.data.reserve(10000 / sizeof(float));
}

// Writing past the end grows the buffer and leaves skipped frames zero. For example, index 5 into
// an empty buffer makes 6 frames, with frames 0 to 4 all zero.
void PutSample(LS_ParameterBuffer& buffer, int32_t index, const float* values)
{
    if (index < 0 || buffer.bytesPerFrame <= 0)
        EngineError(999, "PutSample: bad frame %d", index);
    const std::size_t width = static_cast<std::size_t>(buffer.VectorSize());
    if (index >= buffer.frameCount) {
        buffer.frameCount = index + 1;
        buffer.data.resize(static_cast<std::size_t>(buffer.frameCount) * width, 0.0f);
    }
    std::copy_n(values, width, buffer.data.begin() + static_cast<std::ptrdiff_t>(index * width));
}

void SpOpen(LS_ParameterBuffer& buffer)
{
    if (buffer.frameCount < 0 || buffer.bytesPerFrame <= 0 || buffer.kind < 0 || (buffer.kind & kLS_BaseMask) >= 9
        || buffer.framePeriod < 1 || buffer.framePeriod > 1000000)
        EngineError(19, "GetHMMHeaderInfo: Bad Numbers in HMM format header");
    if (buffer.fileFormat != 2)
        EngineError(999, "SpOpen: No Convertor for format %d", buffer.fileFormat);
    // LPDELCEP is rewritten as LPCEPSTRA with _D before conversion.
    if ((buffer.kind & kLS_BaseMask) == kLS_LpDelCep)
        buffer.kind = static_cast<int16_t>((buffer.kind & ~kLS_BaseMask) | kLS_LpCepstra | kLS_HasDelta);
    const int16_t target = kLS_MfccEDA;
    if ((target & kLS_HasNulle) && !((target & kLS_HasEnergy) && (target & kLS_HasDelta)))
        EngineError(18, "ConvertHMMData: Null E only possible when _E_D set");
    if ((target & kLS_HasAccs) && !(target & kLS_HasDelta))
        EngineError(18, "ConvertHMMData: Accs _A only possible when _D set");
    // The target always carries energy, so the source must carry it too.
    if ((target & kLS_HasEnergy) && !(buffer.kind & kLS_HasEnergy))
        EngineError(18, "ConvertHMMData: Cannot create energy data");
    XformParms(buffer, target);
}

// Peels two-character _X suffixes off the end in any order, then matches what is left against the
// base names. For example, MFCC_E_D_A sets a, d and e with base MFCC. ANON ignores its qualifiers,
// and LPDELCEP becomes LPCEPSTRA with _D.
int16_t Str2SampKind(const std::string& name)
{
    bool e = false, n = false, d = false, a = false;
    std::string base = name;
    while (base.size() > 2 && base[base.size() - 2] == '_') {
        switch (base.back()) {
        case 'A': a = true; break;
        case 'D': d = true; break;
        case 'E': e = true; break;
        case 'N': n = true; break;
        default: EngineError(18, "Str2SampKind: unknown sampkind qualifier %s", base.c_str());
        }
        base.resize(base.size() - 2);
    }
    int16_t kind = -1;
    for (int16_t i = 0; i <= kLS_Anon; ++i)
        if (base == kBaseNames[i])
            kind = i;
    if (kind < 0)
        EngineError(1, "Str2SampKind: Unknown Sample Kind %s", name.c_str());
    if (kind == kLS_Anon)
        return kind;
    if (kind == kLS_LpDelCep) {
        kind = kLS_LpCepstra;
        d = true;
    }
    if (e)
        kind |= kLS_HasEnergy;
    if (n)
        kind |= kLS_HasNulle;
    if (d)
        kind |= kLS_HasDelta;
    if (a)
        kind |= kLS_HasAccs;
    return kind;
}

std::string SampKind2Str(int16_t kind)
{
    const int base = kind & kLS_BaseMask;
    std::string name = base <= kLS_Anon ? kBaseNames[base] : "???";
    if (kind & kLS_HasEnergy)
        name += "_E";
    if (kind & kLS_HasDelta)
        name += "_D";
    if (kind & kLS_HasNulle)
        name += "_N";
    if (kind & kLS_HasAccs)
        name += "_A";
    return name;
}

// Streams are numbered from 1, so widths[1..numStreams] is read and slot 0 is not; at most 4
// streams are allowed.
LS_Observation MakeStreams(int32_t numStreams, const int16_t* widths)
{
    if (numStreams > 4)
        EngineError(1000, "MakeStreams: %d streams requested (Max is %d)", numStreams, 4);
    LS_Observation observation;
    observation.numStreams = static_cast<int16_t>(numStreams);
    for (int s = 1; s <= numStreams; ++s) {
        observation.widths[s] = widths[s];
        observation.streams[s] = LS_Vector(widths[s]);
    }
    return observation;
}

// When energy has its own stream, energy values are moved to the end of the frame before it is
// dealt out stream by stream. The stream widths must add up to vectorSize.
void Vec2Streams(const float* vector, int32_t vectorSize, int16_t kind, LS_Observation& observation)
{
    std::vector<float> v(vector, vector + vectorSize);
    const bool moveEnergy = (kind & kLS_HasEnergy)
                            && (observation.numStreams == 4 || (observation.numStreams == 3 && !(kind & kLS_HasAccs)));
    if (moveEnergy) {
        const int n = vectorSize + ((kind & kLS_HasNulle) ? 1 : 0);
        const int b = (kind & kLS_HasAccs) ? n / 3 : n / 2;
        // Moves the value at position from to position to and shifts the values between them one
        // place left. For example, with 39 columns and b = 13, the delta energy at 26 goes to 38,
        // then the static energy at 13 goes to 37, leaving the acceleration energy at 39.
        auto move = [&](int from, int to) { // 1-based positions, from < to
            const float x = v[static_cast<std::size_t>(from - 1)];
            std::copy(v.begin() + from, v.begin() + to, v.begin() + from - 1);
            v[static_cast<std::size_t>(to - 1)] = x;
        };
        if (kind & kLS_HasAccs)
            move(n - b, n - 1);
        if (!(kind & kLS_HasNulle))
            move(b, (kind & kLS_HasAccs) ? n - 2 : n - 1);
    }
    int total = 0;
    for (int s = 1; s <= observation.numStreams; ++s)
        total += observation.widths[s];
    if (total != vectorSize)
        EngineError(999, "Vec2Streams: vec size=%d, total stream size=%d", vectorSize, total);
    int k = 0;
    for (int s = 1; s <= observation.numStreams; ++s)
        for (int i = 1; i <= observation.widths[s]; ++i)
            observation.streams[s][i] = v[static_cast<std::size_t>(k++)];
}
