/*
 * Runs a one-pass Viterbi search over the recogniser's network for one buffer of frames and turns
 * the best surviving path into lip-sync segments. Each frame, output probabilities are computed
 * once per model definition, every active instance moves its tokens through its states, exit
 * tokens pass into the entry slots of successor instances with a bigram score, and tokens crossing
 * a word boundary get a path record. Records live in a deque and are reused through a free list
 * after a mark-and-sweep once 400 have been made. On the last frame the search traces back from
 * the network's exit.
 */
#include "Engine/LS_Decoder.h"

#include <cmath>
#include <deque>

// One word boundary on a path: the score and instance when a producer ended, its frame, and the
// previous boundary; inUse and mark belong to the collector.
struct LS_PathRecord {
    bool inUse = false;
    bool mark = false;
    double score = 0.0;
    LS_Instance* inst = nullptr;
    LS_PathRecord* prev = nullptr;
    int32_t frame = 0;
};

namespace {

// Collect runs once at least this many records were made since the last collection.
constexpr int kCollectAfter = 400;

class Decoder {
public:
    Decoder(LS_Recogniser& r) : m_r(r) {}

    int32_t Run(LS_ParameterBuffer& buffer, std::vector<LipSyncSegment>& segments, CLipSyncProgressCallBack* progress)
    {
        SpOpen(buffer);
        // Code 24 throws, so a mismatched buffer ends the run before any model is touched.
        if (buffer.VectorSize() != m_r.vecSize)
            EngineError(24, "CheckData: Incompatible Vec Size in file %s", "dummy");
        if (buffer.kind != m_r.parmKind)
            EngineError(24, "CheckData: Incompatible Sample Kind in file %s", "dummy");
        m_framePeriod = buffer.framePeriod;
        InitModels();
        const int32_t frames = buffer.frameCount;
        if (progress)
            progress->Start(frames);
        // t counts from 1, so record frames and segment bounds are 1-based; frame t reads buffer
        // index t - 1.
        for (int32_t t = 1; t <= frames; ++t) {
            Vec2Streams(buffer.Frame(t - 1), buffer.VectorSize(), buffer.kind, m_r.observation);
            ComputeOutputs();
            m_best = kLS_LogZero;
            for (std::size_t i = 0; i < m_active.size(); ++i)
                Step(*m_active[i]);
            // Step has already moved each entry token into the states, so the entry slot is
            // emptied to hold only what Propagate brings this frame.
            for (LS_Instance* inst : m_active)
                inst->tokens[1] = LS_Token();
            // Propagate may activate further instances; they join the steps from the next frame.
            Propagate();
            if (m_made >= kCollectAfter)
                Collect();
            if (t < frames)
                RecordWordEnds(t);
            else
                TraceBack(t, segments);
            // When stopped before the last frame, traceback has not run and nothing has been
            // appended.
            if (progress && !progress->Progress(t))
                return -1;
        }
        return 0;
    }

    ~Decoder()
    {
        // The records die with this pass: no token may keep one.
        for (auto& inst : m_r.instances) {
            for (LS_Token& token : inst->tokens)
                token.path = nullptr;
            inst->plr = nullptr;
        }
    }

private:
    void Activate(LS_Instance& inst)
    {
        // An instance already in play keeps its tokens; a newly activated one starts with all
        // tokens reset. Nothing in this pass deactivates an instance once added.
        if (inst.active)
            return;
        inst.active = true;
        m_active.push_back(&inst);
        for (LS_Token& token : inst.tokens)
            token = LS_Token();
    }

    void InitModels()
    {
        for (auto& inst : m_r.instances) {
            inst->active = false;
            inst->plrFrame = 0;
            inst->plr = nullptr;
        }
        m_active.clear();
        // Every successor of the entry node must be a model instance, not a word end; each starts
        // with score 0 in its entry slot, itself as producer and no path.
        for (LS_Node* node : m_r.network.entry->succ) {
            if (!node->inst || node->inst->kind == kLS_WordEnd)
                EngineError(342, "InitModels: inappropriate unit connected to entry node in syn net");
            Activate(*node->inst);
            node->inst->tokens[1] = LS_Token {0.0, node->inst, nullptr};
        }
        m_made = 0;
    }

    void ComputeOutputs()
    {
        // Instances may share a definition: clearing every flag first, then setting it after the
        // first evaluation, computes each shared definition's state outputs once per frame.
        for (LS_Instance* inst : m_active)
            inst->def->computed = false;
        for (LS_Instance* inst : m_active) {
            LS_HMMDef& def = *inst->def;
            if (def.computed)
                continue;
            for (int j = 2; j < def.numStates; ++j)
                def.bjot[static_cast<std::size_t>(j)] = StateLogProb(m_r.observation, def, j);
            def.computed = true;
        }
    }

    // States 1 and n carry no output; for each emitting state j the best predecessor i, entry
    // included, is chosen by token score plus log transition, and transitions at or below
    // kLS_LogSmall are impossible. With tokens[1] at -5, tokens[2] at -3, a(1,2) = -1 and a(2,2) =
    // -0.5, state 2 takes the token from state 2 at -3.5 plus its output.
    void Step(LS_Instance& inst)
    {
        const LS_HMMDef& def = *inst.def;
        const int n = def.numStates;
        const LS_Matrix& a = def.transP;
        // Results go to a separate buffer, indexed by state number, so every state reads last
        // frame's tokens rather than ones already moved this frame.
        m_buffer.assign(static_cast<std::size_t>(n) + 1, LS_Token());
        for (int j = 2; j < n; ++j) {
            double best = kLS_LogZero;
            int from = 0;
            for (int i = 1; i < n; ++i) {
                const LS_Token& token = inst.tokens[static_cast<std::size_t>(i)];
                const float aij = a(i, j);
                if (token.producer && aij > kLS_LogSmall && token.score + aij > best) {
                    best = token.score + aij;
                    from = i;
                }
            }
            if (from > 0) {
                m_buffer[static_cast<std::size_t>(j)] = inst.tokens[static_cast<std::size_t>(from)];
                m_buffer[static_cast<std::size_t>(j)].score = best + def.bjot[static_cast<std::size_t>(j)];
            }
        }
        for (int j = 2; j < n; ++j)
            inst.tokens[static_cast<std::size_t>(j)] = m_buffer[static_cast<std::size_t>(j)];
        // The exit is taken from the states just updated, so a token reaching a state with an exit
        // transition can leave in the same frame.
        double best = kLS_LogZero;
        int from = 0;
        for (int i = 2; i < n; ++i) {
            const LS_Token& token = inst.tokens[static_cast<std::size_t>(i)];
            const float ain = a(i, n);
            if (token.producer && ain > kLS_LogSmall && token.score + ain > best) {
                best = token.score + ain;
                from = i;
            }
        }
        LS_Token& exit = inst.tokens[static_cast<std::size_t>(n)];
        exit = LS_Token();
        if (from > 0) {
            exit = inst.tokens[static_cast<std::size_t>(from)];
            exit.score = best;
        }
        for (int j = 2; j <= n; ++j)
            if (inst.tokens[static_cast<std::size_t>(j)].score > m_best)
                m_best = inst.tokens[static_cast<std::size_t>(j)].score;
    }

    void Propagate()
    {
        // The count is fixed first so instances activated inside this loop are not propagated from
        // this frame; their exit tokens were just reset.
        const std::size_t count = m_active.size();
        for (std::size_t k = 0; k < count; ++k) {
            LS_Instance& inst = *m_active[k];
            const LS_Token& exit = inst.tokens[static_cast<std::size_t>(inst.def->numStates)];
            if (!exit.producer || !(exit.score > kLS_LogZero))
                continue;
            for (LS_Node* node : inst.node->succ) {
                if (!node->inst)
                    continue;
                LS_Instance& next = *node->inst;
                Activate(next);
                const double s = exit.score + m_r.bigram(inst.bigramIndex, next.bigramIndex);
                // Of several exits feeding one instance, only the highest score is kept; on a tie
                // the earlier one stays.
                if (s > kLS_LogSmall && s > next.tokens[1].score) {
                    next.tokens[1] = exit;
                    next.tokens[1].score = s;
                }
            }
        }
    }

    // Records come from the free list when possible, otherwise from the deque, whose emplace_back
    // leaves earlier elements at their addresses, which the prev and path pointers depend on.
    LS_PathRecord* NewRecord()
    {
        LS_PathRecord* record = nullptr;
        if (!m_free.empty()) {
            record = m_free.back();
            m_free.pop_back();
        } else {
            m_records.emplace_back();
            record = &m_records.back();
        }
        *record = LS_PathRecord();
        record->inUse = true;
        ++m_made;
        return record;
    }

    // For each entry token whose producer is not word-internal, one record per producer per frame
    // is made and shared by every token that producer fed: if P fed both A and B at frame 7, B
    // reuses P's record since plrFrame is already 7. The current instance then becomes the
    // producer, so the next boundary is charged to it.
    void RecordWordEnds(int32_t t)
    {
        for (LS_Instance* inst : m_active) {
            LS_Token& token = inst->tokens[1];
            if (!(token.score > kLS_LogSmall) || !token.producer)
                continue;
            LS_Instance* producer = token.producer;
            if (producer->kind != kLS_WordInternal) {
                if (producer->plrFrame != t || !producer->plr) {
                    LS_PathRecord* record = NewRecord();
                    record->score = token.score;
                    record->inst = producer;
                    record->prev = token.path;
                    record->frame = t;
                    producer->plr = record;
                    producer->plrFrame = t;
                }
                token.path = producer->plr;
            }
            token.producer = inst;
        }
    }

    void Collect()
    {
        // Marks every record reachable from a live token; a walk stops at a marked record because
        // its ancestors were marked with it.
        for (LS_Instance* inst : m_active)
            for (const LS_Token& token : inst->tokens)
                if (token.producer)
                    for (LS_PathRecord* p = token.path; p && !p->mark; p = p->prev)
                        p->mark = true;
        // In-use records left unmarked return to the free list, and every mark is cleared for the
        // next collection.
        for (LS_PathRecord& record : m_records) {
            if (record.inUse && !record.mark) {
                record.inUse = false;
                m_free.push_back(&record);
            }
            record.mark = false;
        }
        m_made = 0;
    }

    // The first character of the output name when it is A to G or X, otherwise X; a missing or
    // empty name also gives X.
    static uint32_t Label(const LS_Instance& inst)
    {
        const LS_NameCell* out = inst.node->outName;
        const char c = out && !out->name.empty() ? out->name[0] : 'X';
        return (c >= 'A' && c <= 'G') || c == 'X' ? static_cast<uint32_t>(c) : 'X';
    }

    void Append(std::vector<LipSyncSegment>& segments, uint32_t label, int32_t from, int32_t to) const
    {
        // The length is frames times the frame period: frames 1 to 10 with a period of 100000 give
        // 1000000.
        segments.push_back({label, static_cast<uint32_t>(to - from + 1) * static_cast<uint32_t>(m_framePeriod)});
    }

    // Among the exit's active predecessors, a word end offers its entry token and a model its exit
    // token; the highest score wins. With none, code -340 is only a warning, so nothing is
    // appended and the call returns.
    void TraceBack(int32_t frames, std::vector<LipSyncSegment>& segments)
    {
        const LS_Token* best = nullptr;
        LS_Instance* winner = nullptr;
        for (LS_Node* node : m_r.network.exit->pred) {
            if (!node->inst || !node->inst->active)
                continue;
            LS_Instance& inst = *node->inst;
            const LS_Token& token = inst.kind == kLS_WordEnd ? inst.tokens[1]
                                                              : inst.tokens[static_cast<std::size_t>(inst.def->numStates)];
            if (token.producer && (!best || token.score > best->score)) {
                best = &token;
                winner = &inst;
            }
        }
        if (!best) {
            EngineError(-340, "No tokens survived to end of input for %s", "nil");
            return;
        }
        std::vector<const LS_PathRecord*> path;
        // Records are gathered newest first and read in reverse; each closes a segment at its
        // frame under the label of the instance that ended there, and the last runs to the final
        // frame under the winner's label. Records at frames 12 and 30 with 50 frames give 1–12,
        // 13–30 and 31–50.
        for (const LS_PathRecord* p = best->path; p; p = p->prev)
            path.push_back(p);
        int32_t from = 1;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            Append(segments, Label(*(*it)->inst), from, (*it)->frame);
            from = (*it)->frame + 1;
        }
        Append(segments, Label(*winner), from, frames);
    }

    LS_Recogniser& m_r;
    std::vector<LS_Instance*> m_active;
    std::vector<LS_Token> m_buffer;
    std::deque<LS_PathRecord> m_records;
    std::vector<LS_PathRecord*> m_free;
    int32_t m_made = 0;
    int32_t m_framePeriod = 100000;
    double m_best = kLS_LogZero;
};

} // namespace

int32_t DecodeParameters(LS_Recogniser& recogniser, LS_ParameterBuffer& buffer,
                         std::vector<LipSyncSegment>& segments, CLipSyncProgressCallBack* progress)
{
    Decoder decoder(recogniser);
    return decoder.Run(buffer, segments, progress);
}
