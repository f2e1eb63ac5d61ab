/*
 * Reads hidden Markov model definitions from the model store, in which every symbol code, count
 * and value is a big-endian float, and checks them before they are scored. CreateHMMList turns a
 * text list into pairs of logical and physical names. LoadHMMDefs then opens each distinct
 * physical name once through HOpen, which reads options, states and the transition matrix in that
 * order. CheckHMM then validates the definition, packs full covariances and fills missing gConsts.
 * The reader keeps one current symbol: each read step expects the symbol that starts its part and
 * leaves the reader on the symbol that follows it. MixLogProb and StateLogProb score an
 * observation against a loaded definition.
 */
#include "Engine/LS_ModelSet.h"

#include "LipSyncModelStore.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>

namespace {

// Codes of the definition's symbols as stored; GetSym accepts only these values.
enum Symbol {
    kBeginHMM = 0, kUse = 1, kEndHMM = 2, kNumMixes = 3, kNumStates = 4, kStreamInfo = 5, kVecSize = 6,
    kNullD = 7, kPoissonD = 8, kGammaD = 9, kGenD = 10, kDiagC = 11, kFullC = 12, kXformC = 13, kState = 14,
    kTMix = 15, kMixture = 16, kStream = 17, kSWeights = 18, kMean = 19, kVariance = 20, kInvCovar = 21,
    kXform = 22, kGConst = 23, kDuration = 24, kLabel = 25, kTransP = 26, kEndOfInput = 29, kParmKind = 500,
};

// The float-coded form of one definition: big-endian single-precision
// values, counts and codes among them.
class ModelReader {
public:
    // Any trailing bytes beyond a multiple of 4 are ignored, because the data is counted in whole
    // 4-byte values.
    ModelReader(const char* name, const uint8_t* bytes, uint32_t length)
        : m_name(name), m_bytes(bytes), m_count(length / 4) {}

    int Sym() const { return m_sym; }
    uint32_t Remaining() const { return m_count - m_next; }

    // Messages longer than 511 characters are truncated; the report includes the definition name
    // and the current symbol code.
    [[noreturn]] void Fail(const char* format, ...) const __attribute__((format(printf, 2, 3)))
    {
        char message[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(message, sizeof(message), format, args);
        va_end(args);
        EngineError(10, "HMError: %s in %s [CurSym %d]", message, m_name.c_str(), m_sym);
        std::abort(); // not reached: code 10 raises
    }

    float GetFloat()
    {
        if (m_next >= m_count)
            Fail("GetFloat: Float Expected");
        // Assembles the 4 bytes most-significant first and copies the bits into a float, so the
        // result does not depend on the host's byte order.
        const uint8_t* p = m_bytes + 4 * static_cast<std::size_t>(m_next++);
        const uint32_t bits = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        float value = 0.0f;
        std::memcpy(&value, &bits, 4);
        return value;
    }

    int32_t GetInt()
    {
        const float value = GetFloat();
        // NaN and values outside int32 map to INT32_MIN, which every caller's range check rejects;
        // any other fractional value is truncated toward zero.
        if (std::isnan(value) || value >= 2147483648.0f || value < -2147483648.0f)
            return INT32_MIN;
        return static_cast<int32_t>(value);
    }

    // A count of values still to come: never more than the data holds.
    int32_t GetCount(int32_t perItem = 1)
    {
        const int32_t n = GetInt();
        // Checked in 64 bits so that a large count times perItem cannot overflow; for example, a
        // count of 11 with 10 values left fails before anything is allocated.
        if (n < 0 || static_cast<int64_t>(n) * perItem > static_cast<int64_t>(Remaining()))
            Fail("GetFloat: Float Expected");
        return n;
    }

    void GetSym()
    {
        const int32_t code = GetInt();
        if ((code >= 0 && code <= kTransP) || code == kEndOfInput || code == kParmKind) {
            m_sym = code;
            return;
        }
        // The rejected code is stored first so that Fail reports it as the current symbol.
        m_sym = code;
        if (code > kTransP) {
            Str2SampKind("???");
        }
        Fail("Unknown symbol %d", code);
    }

private:
    std::string m_name;
    const uint8_t* m_bytes;
    uint32_t m_count;
    uint32_t m_next = 0;
    int m_sym = -1;
};

// Defaults used when a definition leaves an option out. widths is indexed by stream from 1, so
// slot 0 stays 0 and at most four streams fit.
struct Options {
    int16_t numStates = 5;
    int16_t vecSize = 12;
    int16_t numStreams = 1;
    int16_t widths[5] = {0, 12, 0, 0, 0};
    int16_t parmKind = kLS_Mfcc;
    int16_t covKind = kLS_DiagC;
    int16_t durKind = kLS_NullD;
};

// Reads one integer and rejects it outside low..high, so it always fits int16_t.
int16_t Small(ModelReader& in, int32_t low, int32_t high, const char* what)
{
    const int32_t n = in.GetInt();
    if (n < low || n > high)
        in.Fail("%s %d out of range", what, n);
    return static_cast<int16_t>(n);
}

void ReadOptions(ModelReader& in, Options& o)
{
    // Each option reads its own arguments and then advances; the loop ends on the first <State>
    // symbol, and any other symbol is an error.
    while (in.Sym() != kState) {
        switch (in.Sym()) {
        case kNumStates: o.numStates = Small(in, 3, 1000, "NumStates"); break;
        case kStreamInfo: {
            const int32_t s = in.GetInt();
            if (s > 4)
                in.Fail("Stream limit exceeded");
            if (s < 1)
                in.Fail("Stream count %d out of range", s);
            o.numStreams = static_cast<int16_t>(s);
            for (int i = 1; i <= s; ++i)
                o.widths[i] = Small(in, 1, 10000, "Stream width");
            break;
        }
        // With a single stream, its width follows vecSize; a later StreamInfo still overrides it,
        // and HOpen checks that the widths sum to vecSize.
        case kVecSize:
            o.vecSize = Small(in, 1, 10000, "VecSize");
            if (o.numStreams == 1)
                o.widths[1] = o.vecSize;
            break;
        // The stored symbol codes run in the same order as LS_DurKind and LS_CovKind, so
        // subtracting the first code gives the enum value.
        case kNullD: case kPoissonD: case kGammaD: case kGenD: o.durKind = static_cast<int16_t>(in.Sym() - kNullD); break;
        case kDiagC: case kFullC: case kXformC: o.covKind = static_cast<int16_t>(in.Sym() - kDiagC); break;
        // No argument is read: the symbol alone selects kLS_MfccEDA.
        case kParmKind: o.parmKind = kLS_MfccEDA; break;
        default: in.Fail("GetOption: Ilegal Option Symbol");
        }
        in.GetSym();
    }
}

// Reads a count and then that many values into slots 1..n; it does not advance the symbol.
LS_Vector ReadVector(ModelReader& in)
{
    const int32_t n = in.GetCount();
    LS_Vector v(n);
    for (int32_t i = 1; i <= n; ++i)
        v[i] = in.GetFloat();
    return v;
}

std::shared_ptr<LS_MixPDF> ReadMixPDF(ModelReader& in, int16_t covKind)
{
    auto pdf = std::make_shared<LS_MixPDF>();
    if (in.Sym() != kMean)
        in.Fail("<Mean> symbol expected in GetMean");
    pdf->mean = ReadVector(in);
    in.GetSym();
    if (covKind == kLS_DiagC) {
        if (in.Sym() != kVariance)
            in.Fail("<Variance> symbol expected in GetVariance");
        pdf->variance = ReadVector(in);
    } else if (covKind == kLS_FullC) {
        if (in.Sym() != kInvCovar)
            in.Fail("<InvCovar> symbol expected in GetInvcovar");
        const int32_t n = in.GetCount();
        // Only the upper triangle is stored, row by row (n(n+1)/2 values), and each value is
        // mirrored into the lower half; for n = 3 that is 6 values.
        if (static_cast<int64_t>(n) * (n + 1) / 2 > in.Remaining())
            in.Fail("GetFloat: Float Expected");
        pdf->inverse = LS_Matrix(n, n);
        for (int32_t i = 1; i <= n; ++i)
            for (int32_t j = i; j <= n; ++j)
                pdf->inverse(i, j) = pdf->inverse(j, i) = in.GetFloat();
    } else {
        if (in.Sym() != kXform)
            in.Fail("<XFORMZVX> symbol expected in GetTransform");
        const int32_t rows = in.GetCount();
        const int32_t cols = in.GetCount();
        if (static_cast<int64_t>(rows) * cols > in.Remaining())
            in.Fail("GetFloat: Float Expected");
        pdf->transform = LS_Matrix(rows, cols);
        for (int32_t i = 1; i <= rows; ++i)
            for (int32_t j = 1; j <= cols; ++j)
                pdf->transform(i, j) = in.GetFloat();
    }
    // Set for every covariance kind that was read, which CheckMix requires.
    pdf->hasCovariance = true;
    in.GetSym();
    // An optional stored gConst replaces the kLS_LogZero default, and CheckMix then keeps it.
    if (in.Sym() == kGConst) {
        pdf->gConst = in.GetFloat();
        in.GetSym();
    }
    return pdf;
}

// Lays out the inverse in the order MixLogProb consumes it. For n = 3 that is (1,2), (1,3), (2,3),
// then (1,1), (2,2), (3,3).
void Pack(LS_MixPDF& pdf)
{
    const int n = pdf.inverse.Rows();
    pdf.packed.clear();
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            pdf.packed.push_back(pdf.inverse(i, j));
    for (int i = 1; i <= n; ++i)
        pdf.packed.push_back(pdf.inverse(i, i));
}

// Zero mean with unit variance or an identity inverse of the stream's width; its gConst is left at
// kLS_LogZero.
std::shared_ptr<LS_MixPDF> EmptyPDF(int16_t width, int16_t covKind)
{
    auto pdf = std::make_shared<LS_MixPDF>();
    pdf->mean = LS_Vector(width);
    if (covKind == kLS_DiagC) {
        pdf->variance = LS_Vector(width);
        for (int i = 1; i <= width; ++i)
            pdf->variance[i] = 1.0f;
    } else {
        pdf->inverse = LS_Matrix(width, width);
        for (int i = 1; i <= width; ++i)
            pdf->inverse(i, i) = 1.0f;
        Pack(*pdf);
    }
    pdf->hasCovariance = true;
    return pdf;
}

std::unique_ptr<LS_StateInfo> ReadStateInfo(ModelReader& in, const Options& o)
{
    auto info = std::make_unique<LS_StateInfo>();
    const int S = o.numStreams;
    info->streams.resize(static_cast<std::size_t>(S) + 1);
    // Every stream has one mixture unless NumMixes is given; 64 is also the number of terms
    // StateLogProb can hold.
    std::vector<int16_t> mixes(static_cast<std::size_t>(S) + 1, 1);
    in.GetSym();
    if (in.Sym() == kNumMixes) {
        for (int s = 1; s <= S; ++s)
            mixes[s] = Small(in, 1, 64, "NumMixes");
        in.GetSym();
    }
    for (int s = 1; s <= S; ++s) {
        info->streams[s].mixCount = mixes[s];
        info->streams[s].mixes.resize(static_cast<std::size_t>(mixes[s]) + 1);
    }
    if (in.Sym() == kSWeights) {
        info->streamWeights = ReadVector(in);
        if (info->streamWeights.Size() != S)
            in.Fail("Incorrect number of stream weights");
        in.GetSym();
    }
    bool anyStream = false;
    // Stream blocks repeat. A missing <Stream> means stream 1, and a missing <Mixture> means
    // mixture 1 with weight 1. A repeated index replaces the earlier mixture.
    while (in.Sym() == kStream || in.Sym() == kMixture || in.Sym() == kMean || in.Sym() == kTMix) {
        int s = 1;
        if (in.Sym() == kStream) {
            s = in.GetInt();
            if (s < 1 || s > S)
                in.Fail("Stream index out of range");
            in.GetSym();
        }
        if (in.Sym() == kTMix)
            in.Fail("GetString: String in a binary stream");
        LS_StreamElem& stream = info->streams[static_cast<std::size_t>(s)];
        bool anyMix = false;
        while (in.Sym() == kMixture || in.Sym() == kMean) {
            int m = 1;
            float weight = 1.0f;
            if (in.Sym() == kMixture) {
                m = in.GetInt();
                if (m < 1 || m > stream.mixCount)
                    in.Fail("Mixture index out of range");
                weight = in.GetFloat();
                in.GetSym();
            }
            stream.mixes[static_cast<std::size_t>(m)].weight = weight;
            stream.mixes[static_cast<std::size_t>(m)].pdf = ReadMixPDF(in, o.covKind);
            anyMix = true;
        }
        if (!anyMix)
            in.Fail("<Mean> symbol expected in GetMean");
        anyStream = true;
    }
    if (!anyStream)
        in.Fail("<Mean> symbol expected in GetMean");
    // Mixtures that were never read share one placeholder per stream and get weight 0, so both
    // CheckHMM and StateLogProb pass over them.
    for (int s = 1; s <= S; ++s) {
        std::shared_ptr<LS_MixPDF> empty;
        for (int m = 1; m <= info->streams[s].mixCount; ++m) {
            LS_MixtureElem& mix = info->streams[s].mixes[static_cast<std::size_t>(m)];
            if (!mix.pdf) {
                if (!empty)
                    empty = EmptyPDF(o.widths[s], o.covKind);
                mix.pdf = empty;
                mix.weight = 0.0f;
            }
            // Weights at or below 0 get kLS_LogZero instead of a log that would not be finite.
            mix.logWeight = mix.weight > 0 ? std::log(mix.weight) : static_cast<float>(kLS_LogZero);
        }
    }
    if (in.Sym() == kDuration) {
        if (o.durKind == kLS_NullD)
            in.Fail("Duration found when NULLD");
        info->duration = ReadVector(in);
        info->hasDuration = true;
        in.GetSym();
    }
    // With two or more streams and no stored weights, every stream gets weight 1, which CheckHMM
    // requires.
    if (S >= 2 && info->streamWeights.Size() == 0) {
        info->streamWeights = LS_Vector(S);
        for (int s = 1; s <= S; ++s)
            info->streamWeights[s] = 1.0f;
    }
    return info;
}

void ReadTransMat(ModelReader& in, LS_HMMDef& def)
{
    const int32_t n = in.GetCount();
    // The matrix must be numStates square, where numStates counts both of the states that carry no
    // output info.
    if (n != def.numStates)
        EngineError(15, "Trans Mat Dimensions not %d x %d", def.numStates, def.numStates);
    if (static_cast<int64_t>(n) * n > in.Remaining())
        in.Fail("GetFloat: Float Expected");
    LS_Matrix& a = def.transP;
    a = LS_Matrix(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            a(i, j) = in.GetFloat();
    if (a(1, n) > 0) {
        float sum = 0.0f;
        for (int j = 1; j < n; ++j)
            sum += a(1, j);
        for (int j = 1; j < n; ++j)
            a(1, j) /= sum;
    }
    for (int i = 1; i < n; ++i) {
        float sum = 0.0f;
        for (int j = 1; j <= n; ++j) {
            const float p = a(i, j);
            sum += p;
            // Probabilities are replaced by their logs in place; values below kLS_MinLogArg, zero,
            // negative or NaN become kLS_LogZero.
            a(i, j) = p < kLS_MinLogArg || !(p > 0) ? static_cast<float>(kLS_LogZero) : std::log(p);
        }
        // The row sum is taken from the raw probabilities and must lie within 0.01 of 1; the last
        // row is not checked.
        if (sum < 0.99f || sum > 1.01f)
            EngineError(10, "GetTransMat: Bad Trans Mat Sum in Row %d\n", i);
    }
    // The final state has no outgoing transitions.
    for (int j = 1; j <= n; ++j)
        a(n, j) = static_cast<float>(kLS_LogZero);
}

void CheckMix(const char* name, const LS_HMMDef& def, LS_MixPDF& pdf, int s, int state, int m)
{
    const int width = def.streamWidths[s];
    if (pdf.mean.Size() != width)
        EngineError(15, "CheckMix: %s: mean for stream %d state %d mix %d has bad vecSize", name, s, state, m);
    if (!pdf.hasCovariance)
        EngineError(15, "CheckMix: %s: pdf for stream %d state %d mix %d has NULL covariance", name, s, state, m);
    if (def.covKind == kLS_DiagC && pdf.variance.Size() != width)
        EngineError(15, "CheckMix: %s: var for stream %d state %d mix %d has bad vecSize", name, s, state, m);
    if (def.covKind == kLS_FullC && pdf.inverse.Rows() != width)
        EngineError(15, "CheckMix: %s: inv for stream %d state %d mix %d has bad dimensions", name, s, state, m);
    if (def.covKind == kLS_XformC && pdf.transform.Cols() != width)
        EngineError(15, "CheckMix: %s: xform for stream %d state %d mix %d has bad dimensions", name, s, state, m);
    // Packing happens before the gConst check, so a stored gConst does not skip it.
    if (def.covKind == kLS_FullC)
        Pack(pdf);
    // A gConst above kLS_LogSmall was read from the data and is kept.
    if (pdf.gConst > kLS_LogSmall)
        return;
    if (def.covKind == kLS_DiagC) {
        // n·log(2π) + Σ log σᵢ², the log normaliser that MixLogProb adds before halving.
        double sum = width * std::log(kLS_TwoPi);
        for (int i = 1; i <= width; ++i)
            sum += std::log(pdf.variance[i]);
        pdf.gConst = static_cast<float>(sum);
    } else if (def.covKind == kLS_FullC) {
        // Subtracting the inverse's log determinant is the same as adding the covariance's log
        // determinant.
        pdf.gConst = static_cast<float>(width * std::log(kLS_TwoPi) - LogDetSymMatrix(pdf.inverse));
    } else {
        EngineError(15, "CheckMix: No GConst set for xformc covariance matrix");
    }
}

// Checks that the stream widths sum to vecSize, then checks each emitting state 2..numStates-1 for
// missing info, weights, duration and mixtures. It also prepares every mixture whose weight is
// above 1e-5.
void CheckHMM(const char* name, LS_HMMDef& def)
{
    if (def.numStreams >= 2) {
        int sum = 0;
        for (int s = 1; s <= def.numStreams; ++s)
            sum += def.streamWidths[s];
        if (sum != def.vecSize)
            EngineError(15, "CheckHMM: %s: hmm swidth sum %d != vecSize %d", name, sum, def.vecSize);
    }
    for (int j = 2; j < def.numStates; ++j) {
        LS_StateInfo* info = def.states[static_cast<std::size_t>(j)].get();
        if (!info)
            EngineError(15, "CheckHMM: %s: state %d has NULL info", name, j);
        if (def.numStreams >= 2 && info->streamWeights.Size() == 0)
            EngineError(15, "CheckState: %s: Stream weights missing in state %d", name, j);
        if (def.durKind != kLS_NullD && !info->hasDuration)
            EngineError(15, "CheckState: %s: duration vector missing in state %d", name, j);
        for (int s = 1; s <= def.numStreams; ++s) {
            LS_StreamElem& stream = info->streams[static_cast<std::size_t>(s)];
            if (stream.mixCount < 1)
                EngineError(15, "CheckState: %s: Stream %d missing in state %d", name, s, j);
            float sum = 0.0f;
            for (int m = 1; m <= stream.mixCount; ++m) {
                LS_MixtureElem& mix = stream.mixes[static_cast<std::size_t>(m)];
                sum += mix.weight;
                if (mix.weight > 1e-5f) {
                    if (!mix.pdf)
                        EngineError(15, "CheckStream: %s: MixDef %d missing in stream %d of state %d", name, m, s, j);
                    CheckMix(name, def, *mix.pdf, s, j, m);
                }
            }
            // Mixture weights within a stream, including placeholders at 0, must sum to within
            // 0.01 of 1.
            if (sum < 0.99f || sum > 1.01f)
                EngineError(15, "CheckStream: %s: Mix weights sum %e in stream %d state %d", name, sum, s, j);
        }
    }
}

} // namespace

std::unique_ptr<LS_HMMDef> HOpen(const char* name, const LipSyncModelStore& store)
{
    uint32_t length = 0;
    const uint8_t* bytes = store.Find(name, length);
    if (!bytes)
        EngineError(3, "HOpen: Cannot open HMM def %s", name);
    ModelReader in(name, bytes, length);
    // Expected order: <BeginHMM>, options, states, <TransP>, <EndHMM>, end of input. <Use> and
    // labels are strings, which this binary form cannot hold.
    in.GetSym();
    if (in.Sym() != kBeginHMM)
        in.Fail("<BeginHMM> symbol expected");
    in.GetSym();
    if (in.Sym() == kUse)
        in.Fail("GetString: String in a binary stream");
    Options o;
    ReadOptions(in, o);
    auto def = std::make_unique<LS_HMMDef>();
    def->numStates = o.numStates;
    def->vecSize = o.vecSize;
    def->numStreams = o.numStreams;
    std::copy(std::begin(o.widths), std::end(o.widths), def->streamWidths);
    def->parmKind = o.parmKind;
    def->covKind = o.covKind;
    def->durKind = o.durKind;
    int sum = 0;
    for (int s = 1; s <= o.numStreams; ++s)
        sum += o.widths[s];
    if (sum != o.vecSize)
        EngineError(10, "LoadOptions: Sum of Stream widths %d != vecSize %d", sum, o.vecSize);
    // Indexes 0..numStates-1 exist, but only 2..numStates-1 can be filled; CheckHMM rejects any of
    // those left empty.
    def->states.resize(static_cast<std::size_t>(o.numStates));
    while (in.Sym() == kState) {
        const int32_t j = in.GetInt();
        if (j <= 1 || j >= o.numStates)
            in.Fail("State number out of range");
        def->states[static_cast<std::size_t>(j)] = ReadStateInfo(in, o);
        if (in.Sym() == kLabel)
            in.Fail("GetString: String in a binary stream");
    }
    if (in.Sym() != kTransP)
        in.Fail("Transition Matrix Missing");
    ReadTransMat(in, *def);
    in.GetSym();
    if (in.Sym() != kEndHMM)
        in.Fail("<EndHMM> symbol expected");
    // At least one value must follow <EndHMM>, and it must be the end-of-input code.
    if (in.Remaining() == 0)
        in.Fail("Garbage at end of macro file");
    in.GetSym();
    if (in.Sym() != kEndOfInput)
        in.Fail("Garbage at end of macro file");
    CheckHMM(name, *def);
    return def;
}

// Each line ending in '\n' gives a logical name and an optional physical name; when the physical
// name is absent it equals the logical one. Text after the first NUL is dropped.
void CreateHMMList(LS_HMMSet& set, const char* listName, const LipSyncModelStore& store)
{
    uint32_t length = 0;
    const uint8_t* bytes = store.Find(listName, length);
    if (!bytes)
        EngineError(3, "CreateHMMList: Cannot open HMM List file %s", listName);
    std::string text(reinterpret_cast<const char*>(bytes), length);
    text = text.substr(0, text.find('\0'));
    set.entries.clear();
    std::size_t start = 0;
    int index = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without '\n' is ignored.
        if (end == std::string::npos)
            break;
        ++index;
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        std::size_t p = line.find_first_not_of(" \t");
        // Blank lines and lines of spaces or tabs alone are errors, not skipped.
        if (p == std::string::npos)
            EngineError(16, "CreateHMMList: Unable to find the %d'th HMM logical name", index);
        // '\r' ends a name, so lines ending in CR LF give the same names; fields after the second
        // are ignored.
        std::size_t q = line.find_first_of(" \t\r", p);
        const std::string logical = line.substr(p, q == std::string::npos ? std::string::npos : q - p);
        if (logical.size() > 99)
            EngineError(16, "CreateHMMList: Unable to find the %d'th HMM logical name", index);
        std::string physical = logical;
        if (q != std::string::npos) {
            p = line.find_first_not_of(" \t\r", q);
            if (p != std::string::npos) {
                q = line.find_first_of(" \t\r", p);
                physical = line.substr(p, q == std::string::npos ? std::string::npos : q - p);
            }
        }
        set.entries.push_back({LookupName(logical, true), LookupName(physical, true), nullptr});
    }
}

// Physical cells are compared as pointers, and each entry that matches an earlier entry shares
// that entry's definition instead of reading it again. Each newly read definition must match the
// first one loaded in vector size, covariance kind, sample kind and streams.
void LoadHMMDefs(LS_HMMSet& set, const LipSyncModelStore& store)
{
    set.physical.clear();
    set.owned.clear();
    for (std::size_t i = 0; i < set.entries.size(); ++i) {
        LS_HMMEntry& entry = set.entries[i];
        for (std::size_t k = 0; k < i; ++k)
            if (set.entries[k].physical == entry.physical) {
                entry.def = set.entries[k].def;
                // The first share sets useCount to 2 to count the original user; three entries for
                // one physical name give 0, 2 and then 3 on that definition.
                entry.def->useCount = entry.def->useCount == 0 ? 2 : entry.def->useCount + 1;
                break;
            }
        if (entry.def)
            continue;
        std::unique_ptr<LS_HMMDef> def = HOpen(entry.physical->name.c_str(), store);
        if (!set.owned.empty()) {
            const LS_HMMDef& first = *set.owned.front();
            if (def->vecSize != first.vecSize)
                EngineError(17, "LoadHMM: HMMs have incompatible vecSizes");
            if (def->covKind != first.covKind)
                EngineError(17, "LoadHMM: HMMs have different covariance kinds");
            if (def->parmKind != first.parmKind)
                EngineError(17, "LoadHMM: HMMs have different sample kinds");
            if (def->numStreams != first.numStreams
                || !std::equal(def->streamWidths, def->streamWidths + 5, first.streamWidths))
                EngineError(17, "LoadHMM: HMMs have different stream widths");
        }
        // owned holds the only owning pointer; entries and physical point into it in load order.
        entry.def = def.get();
        set.physical.push_back(def.get());
        set.owned.push_back(std::move(def));
    }
}

// Returns -0.5·(gConst + dᵀ·A·d), where d = x − mean and A is the inverse covariance, diagonal or
// full. For xformc it uses the squared length of transform·d instead.
float MixLogProb(const LS_Vector& x, int16_t covKind, const LS_MixPDF& pdf)
{
    const int n = pdf.mean.Size();
    // The packed fast path needs a stack buffer of 64 and a packed array of the exact size;
    // otherwise the unpacked inverse is read instead.
    if (covKind == kLS_FullC && n <= 64 && pdf.packed.size() == static_cast<std::size_t>(n * (n + 1) / 2)) {
        float d[64];
        const float* x1 = x.Data();
        const float* m1 = pdf.mean.Data();
        for (int i = 0; i < n; ++i)
            d[i] = x1[i] - m1[i];
        const float* p = pdf.packed.data();
        float off = 0.0f;
        for (int i = 0; i < n; ++i) {
            float row = 0.0f;
            for (int j = i + 1; j < n; ++j)
                row += d[j] * *p++;
            off += d[i] * row;
        }
        // Off-diagonal terms are summed once over the upper triangle and doubled, because the
        // inverse is symmetric.
        float sum = pdf.gConst + 2.0f * off;
        for (int i = 0; i < n; ++i)
            sum += d[i] * d[i] * *p++;
        return -0.5f * sum;
    }
    if (covKind == kLS_FullC) {
        float off = 0.0f;
        for (int i = 1; i <= n; ++i)
            for (int j = i + 1; j <= n; ++j)
                off += (x[i] - pdf.mean[i]) * (x[j] - pdf.mean[j]) * pdf.inverse(i, j);
        float sum = pdf.gConst + 2.0f * off;
        for (int i = 1; i <= n; ++i)
            sum += (x[i] - pdf.mean[i]) * (x[i] - pdf.mean[i]) * pdf.inverse(i, i);
        return -0.5f * sum;
    }
    if (covKind == kLS_DiagC) {
        float sum = pdf.gConst;
        for (int i = 1; i <= n; ++i) {
            const float d = x[i] - pdf.mean[i];
            sum += d * d / pdf.variance[i];
        }
        return -0.5f * sum;
    }
    float sum = pdf.gConst;
    for (int k = 1; k <= pdf.transform.Rows(); ++k) {
        float y = 0.0f;
        for (int i = 1; i <= n; ++i)
            y += pdf.transform(k, i) * (x[i] - pdf.mean[i]);
        sum += y * y;
    }
    return -0.5f * sum;
}

// Gives one state's log output probability: per stream, the mixture log sum, weighted by stream
// weight and summed over streams. When there is one stream and no weights, the stream's value is
// returned unweighted.
float StateLogProb(const LS_Observation& observation, const LS_HMMDef& def, int32_t state)
{
    const LS_StateInfo& info = *def.states[static_cast<std::size_t>(state)];
    float total = 0.0f;
    for (int s = 1; s <= def.numStreams; ++s) {
        const LS_StreamElem& stream = info.streams[static_cast<std::size_t>(s)];
        float value;
        // A single mixture is scored without its log weight, which CheckHMM keeps within 0.01 of
        // log 1.
        if (stream.mixCount == 1) {
            value = MixLogProb(observation.streams[s], def.covKind, *stream.mixes[1].pdf);
        } else {
            // The logarithmic sum of the weighted mixtures: terms more than
            // e^23 below the largest vanish, as LAdd drops them.
            double terms[64];
            int count = 0;
            double largest = kLS_LogZero;
            for (int m = 1; m <= stream.mixCount && count < 64; ++m) {
                const LS_MixtureElem& mix = stream.mixes[static_cast<std::size_t>(m)];
                if (mix.weight > 1e-5f) {
                    terms[count] = mix.logWeight + MixLogProb(observation.streams[s], def.covKind, *mix.pdf);
                    largest = std::max(largest, terms[count]);
                    ++count;
                }
            }
            double sum = kLS_LogZero;
            // Subtracting the largest term before exponentiating keeps exp from underflowing. For
            // terms −10 and −11: 1 + e⁻¹ ≈ 1.368, log ≈ 0.313, result ≈ −9.687. If every term is
            // below kLS_LogSmall, the result is kLS_LogZero.
            if (count > 0 && largest >= kLS_LogSmall) {
                double linear = 0.0;
                for (int k = 0; k < count; ++k)
                    if (terms[k] - largest >= kLS_MinLogExp)
                        linear += std::exp(terms[k] - largest);
                sum = largest + std::log(linear);
            }
            value = static_cast<float>(sum);
        }
        if (def.numStreams == 1 && info.streamWeights.Size() == 0)
            return value;
        total += info.streamWeights[s] * value;
    }
    return total;
}
