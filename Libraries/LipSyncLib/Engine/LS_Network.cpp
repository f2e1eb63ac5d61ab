/*
 * Turns a grammar text from the model store into a graph of nodes, then into the recogniser's
 * searchable set. Scan splits the text into tokens. GrammarParser expands $variable definitions
 * and builds start/end node pairs for alternatives, sequences and bracket forms. CompleteNetwork
 * then removes dead nodes and splices out unlabelled glue nodes. Initialise loads the models,
 * builds the network, gives each instance node one token per state, reads the bigram matrix and
 * records each instance's row in it, all while LookupName writes into the recogniser's own name
 * table.
 */
#include "Engine/LS_Network.h"

#include "LipSyncModelStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace {

enum TokenKind { kName, kVariable, kPercent, kLPar, kRPar, kLBrace, kRBrace, kLBrak, kRBrak, kLT, kLTLT, kGT, kGTGT,
                 kEquals, kSemi, kBar, kEnd };

struct GrammarToken {
    TokenKind kind;
    std::string text;
};

std::vector<GrammarToken> Scan(const std::string& text)
{
    std::vector<GrammarToken> tokens;
    const std::string stops = " \t\r\n{}[]<>()=;|/%";
    std::size_t i = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || (c > 0 && c < ' '); };
    while (i < text.size()) {
        const char c = text[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
            continue;
        }
        auto single = [&](TokenKind kind, std::size_t length) {
            tokens.push_back({kind, text.substr(i, length)});
            i += length;
        };
        switch (c) {
        case '%': single(kPercent, 1); continue;
        case '(': single(kLPar, 1); continue;
        case ')': single(kRPar, 1); continue;
        case '{': single(kLBrace, 1); continue;
        case '}': single(kRBrace, 1); continue;
        case '[': single(kLBrak, 1); continue;
        case ']': single(kRBrak, 1); continue;
        case '=': single(kEquals, 1); continue;
        case ';': single(kSemi, 1); continue;
        case '|': single(kBar, 1); continue;
        // For example, "<<" becomes one kLTLT token, while "< <" becomes two kLT tokens.
        case '<': i + 1 < text.size() && text[i + 1] == '<' ? single(kLTLT, 2) : single(kLT, 1); continue;
        case '>': i + 1 < text.size() && text[i + 1] == '>' ? single(kGTGT, 2) : single(kGT, 1); continue;
        default: break;
        }
        const bool variable = c == '$';
        if (variable)
            ++i;
        std::string name;
        while (i < text.size() && stops.find(text[i]) == std::string::npos) {
            if (text[i] == '\\' && i + 1 < text.size())
                ++i;
            if (name.size() < 80)
                name += text[i];
            ++i;
        }
        if (name.empty()) { // a lone '/' or '$'
            // i has already moved past a '$', so the character at i is used, or the last character
            // when the text ends there.
            tokens.push_back({kName, std::string(1, text[i < text.size() ? i : i - 1])});
            ++i;
            continue;
        }
        tokens.push_back({variable ? kVariable : kName, name});
    }
    tokens.push_back({kEnd, ""});
    return tokens;
}

// Maps the parser's error numbers 1 to 12 to their texts; slot 0 is never returned, and any other
// number gets a generic text.
const char* ParseMessage(int number)
{
    static const char* const kMessages[] = {
        "", "ParseError: Unexpected EOF", "ParseError: Garbage at end of file", "ParseError: Factor expected",
        "ParseError: variable expected", "ParseError: = expected", "ParseError: ; expected",
        "ParseError: ) expected", "ParseError: ] expected", "ParseError: } expected", "ParseError: > expected",
        "ParseError: >> expected", "ParseError: External name expected"};
    return number >= 1 && number <= 12 ? kMessages[number] : "ParseError: Unknown error number!!!";
}

// Keeps succ and pred mirror images of each other and free of duplicates, so linking the same pair
// twice changes nothing.
void Link(LS_Node* from, LS_Node* to)
{
    if (std::find(from->succ.begin(), from->succ.end(), to) == from->succ.end())
        from->succ.push_back(to);
    if (std::find(to->pred.begin(), to->pred.end(), from) == to->pred.end())
        to->pred.push_back(from);
}

// Detaches the node from all neighbours in both directions; the node itself stays in the network's
// list.
void Unlink(LS_Node* node)
{
    for (LS_Node* s : node->succ)
        s->pred.erase(std::remove(s->pred.begin(), s->pred.end(), node), s->pred.end());
    for (LS_Node* p : node->pred)
        p->succ.erase(std::remove(p->succ.begin(), p->succ.end(), node), p->succ.end());
    node->succ.clear();
    node->pred.clear();
}

// First and last node of a parsed fragment; for a single name both are the same node.
struct Ends {
    LS_Node* start;
    LS_Node* end;
};

class GrammarParser {
public:
    GrammarParser(LS_Network& network, std::vector<GrammarToken> tokens) : m_net(network), m_tokens(std::move(tokens)) {}

    // Expects any number of "$name = tokens ;" definitions, then one parenthesised expression,
    // then the end of the text. Bodies are stored as raw token slices and parsed only where they
    // are used, so a definition may refer to one written after it. A repeated name replaces the
    // earlier body. The expression is framed by new ENTER and EXIT nodes, which become the
    // network's entry and exit.
    void ParseNetwork()
    {
        while (Kind() == kVariable) {
            const std::string name = Text();
            Next();
            if (Kind() != kEquals)
                Fail(5);
            Next();
            const std::size_t from = m_pos;
            while (Kind() != kSemi && Kind() != kEnd)
                Next();
            if (Kind() != kSemi)
                Fail(6);
            // The slice leaves out the ';' and gets its own kEnd, so parsing the body stops there
            // just as it would at the end of a whole text.
            m_definitions[name] = std::vector<GrammarToken>(m_tokens.begin() + static_cast<std::ptrdiff_t>(from),
                                                            m_tokens.begin() + static_cast<std::ptrdiff_t>(m_pos));
            m_definitions[name].push_back({kEnd, ""});
            Next();
        }
        if (Kind() != kLPar)
            Fail(Kind() == kEnd ? 1 : 3);
        Next();
        const Ends main = ParseExpression();
        if (Kind() != kRPar)
            Fail(7);
        Next();
        if (Kind() != kEnd)
            Fail(2);
        m_net.entry = NewNode(LookupName("ENTER", true));
        m_net.exit = NewNode(LookupName("EXIT", true));
        Link(m_net.entry, main.start);
        Link(main.end, m_net.exit);
    }

private:
    TokenKind Kind() const { return m_tokens[m_pos].kind; }
    const std::string& Text() const { return m_tokens[m_pos].text; }
    // Never moves past the last token, so once at kEnd every further Next does nothing and Kind
    // keeps returning kEnd.
    void Next()
    {
        if (m_pos + 1 < m_tokens.size())
            ++m_pos;
    }
    [[noreturn]] void Fail(int number) const
    {
        EngineError(22, "%s", ParseMessage(number));
        // Only reached if EngineError returns; it keeps the [[noreturn]] promise.
        std::abort();
    }

    // outName starts equal to the label, and a '%' suffix may change it later. A null label marks
    // a glue node.
    LS_Node* NewNode(LS_NameCell* label)
    {
        m_net.nodes.push_back(std::make_unique<LS_Node>());
        LS_Node* node = m_net.nodes.back().get();
        node->label = label;
        node->outName = label;
        return node;
    }

    bool StartsFactor() const
    {
        const TokenKind k = Kind();
        // A sequence goes on while one of these follows, so '|', ')', ']', '}', '>', ';' and kEnd
        // all end it.
        return k == kName || k == kVariable || k == kLPar || k == kLBrak || k == kLBrace || k == kLT || k == kLTLT;
    }

    // Hangs each '|' alternative between one shared new start node and one shared new end node.
    // For example, "a | b" gives start→a→end and start→b→end.
    Ends ParseExpression()
    {
        LS_Node* start = NewNode(nullptr);
        LS_Node* end = NewNode(nullptr);
        for (;;) {
            const Ends seq = ParseSequence();
            Link(start, seq.start);
            Link(seq.end, end);
            if (Kind() != kBar)
                break;
            Next();
        }
        return {start, end};
    }

    // Chains factors end to start: "a b c" links a→b→c and returns {a, c}.
    Ends ParseSequence()
    {
        Ends result = ParseFactor();
        while (StartsFactor()) {
            const Ends next = ParseFactor();
            Link(result.end, next.start);
            result.end = next.end;
        }
        return result;
    }

    Ends Enclosed(TokenKind close, int error)
    {
        Next();
        const Ends e = ParseExpression();
        if (Kind() != close)
            Fail(error);
        Next();
        return e;
    }

    Ends ParseFactor()
    {
        switch (Kind()) {
        // A name becomes one node. "name%%" clears its output name, and "name%other" sets the
        // output name to other.
        case kName: {
            LS_Node* node = NewNode(LookupName(Text(), true));
            Next();
            if (Kind() == kPercent) {
                Next();
                if (Kind() == kPercent) {
                    node->outName = nullptr;
                    Next();
                } else if (Kind() == kName) {
                    node->outName = LookupName(Text(), true);
                    Next();
                } else {
                    Fail(12);
                }
            }
            return {node, node};
        }
        case kVariable: {
            // Parses the stored body in place of the variable by swapping in its token list, so
            // each use builds a fresh copy of the nodes. The depth limit stops a definition that
            // uses itself, directly or through others, after 100 nested expansions. After the list
            // is restored, Next steps over the variable token itself.
            const auto found = m_definitions.find(Text());
            if (found == m_definitions.end())
                EngineError(23, "PVariable: Variable %s is undefined", Text().c_str());
            if (++m_depth > 100)
                Fail(3);
            std::vector<GrammarToken> saved = std::move(m_tokens);
            const std::size_t savedPos = m_pos;
            m_tokens = found->second;
            m_pos = 0;
            const Ends copy = ParseExpression();
            m_tokens = std::move(saved);
            m_pos = savedPos;
            --m_depth;
            Next();
            return copy;
        }
        case kLPar: return Enclosed(kRPar, 7);
        // [e] makes e optional: both e.start and e.end link to the glue node, so a path can skip
        // straight from start to glue.
        case kLBrak: {
            const Ends e = Enclosed(kRBrak, 8);
            LS_Node* glue = NewNode(nullptr);
            Link(e.start, glue);
            Link(e.end, glue);
            return {e.start, glue};
        }
        // {e} allows zero or more repeats: one glue node is both start and end, leading into e and
        // fed back from its end.
        case kLBrace: {
            const Ends e = Enclosed(kRBrace, 9);
            LS_Node* glue = NewNode(nullptr);
            Link(glue, e.start);
            Link(e.end, glue);
            return {glue, glue};
        }
        // <e> allows one or more repeats: e's end links back to its start.
        case kLT: {
            const Ends e = Enclosed(kGT, 10);
            Link(e.end, e.start);
            return e;
        }
        case kLTLT:
            EngineError(22, "MakeTriLoop: Incorrectly formed tri-loop detected");
            std::abort();
        case kEnd: Fail(1);
        default: Fail(3);
        }
    }

    LS_Network& m_net;
    std::vector<GrammarToken> m_tokens;
    std::size_t m_pos = 0;
    // Current nesting of variable expansions.
    int m_depth = 0;
    // Maps a variable name, stored without the '$', to its body tokens, each body ending in kEnd.
    std::map<std::string, std::vector<GrammarToken>> m_definitions;
};

// Unlinks the node first, so no neighbour keeps a pointer to it, then erasing its unique_ptr
// destroys it.
void RemoveNode(LS_Network& net, LS_Node* node)
{
    Unlink(node);
    net.nodes.erase(std::find_if(net.nodes.begin(), net.nodes.end(),
                                 [node](const std::unique_ptr<LS_Node>& n) { return n.get() == node; }));
}

void CompleteNetwork(LS_Network& net)
{
    // Nodes the entry cannot reach, or that cannot reach the exit, are dead.
    auto reach = [](LS_Node* from, bool forward) {
        // Depth-first walk along succ (forward) or along pred (backward); the start node counts as
        // reached.
        std::vector<LS_Node*> seen {from}, todo {from};
        while (!todo.empty()) {
            LS_Node* node = todo.back();
            todo.pop_back();
            for (LS_Node* next : forward ? node->succ : node->pred)
                if (std::find(seen.begin(), seen.end(), next) == seen.end()) {
                    seen.push_back(next);
                    todo.push_back(next);
                }
        }
        return seen;
    };
    const std::vector<LS_Node*> fromEntry = reach(net.entry, true);
    const std::vector<LS_Node*> toExit = reach(net.exit, false);
    for (std::size_t i = 0; i < net.nodes.size();) {
        LS_Node* node = net.nodes[i].get();
        const bool live = std::find(fromEntry.begin(), fromEntry.end(), node) != fromEntry.end()
                          && std::find(toExit.begin(), toExit.end(), node) != toExit.end();
        // Entry and exit are kept even when unconnected, because the network points at them.
        if (live || node == net.entry || node == net.exit) {
            ++i;
            continue;
        }
        // i is not advanced, because the erase shifts the next node into slot i.
        RemoveNode(net, node);
    }
    // Glue nodes only join: each predecessor links to each successor.
    for (std::size_t i = 0; i < net.nodes.size();) {
        LS_Node* node = net.nodes[i].get();
        if (node->label) {
            ++i;
            continue;
        }
        // Copies are taken because Link and RemoveNode change these vectors. For a glue node with
        // predecessors a and b and successor c, the links a→c and b→c are added. Self links of the
        // glue node are not carried over.
        const std::vector<LS_Node*> preds = node->pred;
        const std::vector<LS_Node*> succs = node->succ;
        for (LS_Node* p : preds)
            for (LS_Node* s : succs)
                if (p != node && s != node)
                    Link(p, s);
        RemoveNode(net, node);
        // Restarts from the front after each removal, so the pass ends only when no unlabelled
        // node is left.
        i = 0;
    }
    for (auto& node : net.nodes) {
        node->succ.shrink_to_fit();
        node->pred.shrink_to_fit();
    }
}

const std::string& NodeName(const LS_Node* node)
{
    static const std::string none;
    return node->label ? node->label->name : none;
}

// Gives an instance to every node except the entry, the exit and nodes named ENTER or EXIT.
// WD_BEGIN and WD_END instances get 2 token slots. Any other node is matched to a model by label
// pointer, and the last matching entry wins. It gets numStates + 1 token slots so states can be
// indexed from 1, and maxStates records the largest numStates seen.
void AttachPhoneInsts(LS_Recogniser& r)
{
    r.maxStates = 0;
    for (auto& node : r.network.nodes) {
        const std::string& name = NodeName(node.get());
        if (node.get() == r.network.entry || node.get() == r.network.exit || name == "ENTER" || name == "EXIT")
            continue;
        auto inst = std::make_unique<LS_Instance>();
        inst->node = node.get();
        if (name == "WD_BEGIN" || name == "WD_END") {
            inst->kind = name == "WD_BEGIN" ? kLS_WordBegin : kLS_WordEnd;
            inst->tokens.resize(2);
        } else {
            for (const LS_HMMEntry& entry : r.models.entries)
                if (entry.logical == node->label)
                    inst->def = entry.def;
            if (!inst->def)
                EngineError(340, "AttachDefinition: Cannot find def %s to attach", name.c_str());
            inst->tokens.resize(static_cast<std::size_t>(inst->def->numStates) + 1);
            r.maxStates = std::max<int32_t>(r.maxStates, inst->def->numStates);
        }
        node->inst = inst.get();
        r.instances.push_back(std::move(inst));
    }
}

// The begin and end counts must match, and then any word-begin node at all is an error, so every
// surviving instance is relabelled word-level.
void LabelPhoneInsts(LS_Recogniser& r)
{
    int begins = 0, ends = 0;
    for (auto& inst : r.instances) {
        begins += inst->kind == kLS_WordBegin;
        ends += inst->kind == kLS_WordEnd;
    }
    if (begins != ends)
        EngineError(341, "LabelPhoneInsts: Different num WD_BEGIN (%d) & WD_END nodes (%d)", begins, ends);
    // Word-begin and word-end nodes build words out of sub-word models: the
    // mouth-shape grammar has none, and the decoder passes only whole words.
    if (begins > 0)
        EngineError(341, "LabelPhoneInsts: incorrect WD_BEGIN node connection");
    for (auto& inst : r.instances)
        inst->kind = kLS_WordLevel;
}

// Uses the output name, or the label when the output name was cleared with %%, and strips its
// context. It then takes the bigram row number that ReadBigram stored in that name's aux. An aux
// of 0 means the name has no row, since rows are numbered from 1.
void SetBigramIndex(LS_Recogniser& r, const char* bigramName)
{
    for (auto& inst : r.instances) {
        const LS_NameCell* out = inst->node->outName ? inst->node->outName : inst->node->label;
        LS_NameCell* centre = LookupName(StripContext(out ? out->name : std::string()), true);
        if (centre->aux == 0)
            EngineError(344, "SetBigramIndex: Label %s not found in bigram file %s", centre->name.c_str(), bigramName);
        inst->bigramIndex = static_cast<int16_t>(centre->aux);
    }
}

// Puts the 4 bytes together most significant first and reuses the bits as a float, whatever the
// host byte order.
float ReadBigEndianFloat(const uint8_t* p)
{
    const uint32_t bits = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    float value = 0.0f;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Truncates toward zero. NaN and values outside the int32 range give INT32_MIN instead of an
// out-of-range cast, which would be undefined.
int32_t ToInt(float value)
{
    if (std::isnan(value) || value >= 2147483648.0f || value < -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

// Cuts the text at its first NUL, so any bytes after it are ignored. The network is reset first,
// dropping nodes from any earlier build.
void BuildGrammarNetwork(LS_Network& network, const char* networkName, const LipSyncModelStore& store)
{
    uint32_t length = 0;
    const uint8_t* bytes = store.Find(networkName, length);
    if (!bytes)
        EngineError(3, "InitScan: Cannot open Network Defn file %s", networkName);
    std::string text(reinterpret_cast<const char*>(bytes), length);
    text = text.substr(0, text.find('\0'));
    network = LS_Network();
    GrammarParser parser(network, Scan(text));
    parser.ParseNetwork();
    CompleteNetwork(network);
}

// Reads a flat list of big-endian floats: first the size n, then n rows, each a label code
// followed by n probabilities. Code -1 names ENTER, -2 names EXIT, and any other code names the
// one-character label with that character code. The label must already exist in the table and must
// not have been used by an earlier row. Row k, counted from 1, is stored in the label's aux. Each
// probability is stored as its natural log, or as LogZero below kLS_MinLogArg, and each row must
// sum to within 0.01 of 1.
void ReadBigram(LS_Recogniser& r, const char* bigramName, const LipSyncModelStore& store)
{
    uint32_t length = 0;
    const uint8_t* bytes = store.Find(bigramName, length);
    if (!bytes)
        EngineError(3, "ReadBigram: Cannot open bigram file %s", bigramName);
    // Bytes past the last whole multiple of 4 are ignored.
    const uint32_t count = length / 4;
    uint32_t next = 0;
    const int32_t n = count > 0 ? ToInt(ReadBigEndianFloat(bytes)) : 0;
    next = 1;
    if (n <= 0 || n > 1000)
        EngineError(350, "NumPhn: No nb of bigram probs in %s", bigramName);
    r.bigram = LS_Matrix(n, n);
    int32_t k = 0;
    while (next < count) {
        const int32_t code = ToInt(ReadBigEndianFloat(bytes + 4 * next++));
        ++k;
        if (k > n)
            EngineError(350, "ReadBigram: More rows than columns in bigram %s", bigramName);
        const std::string name = code == -1 ? "ENTER" : code == -2 ? "EXIT" : std::string(1, static_cast<char>(code));
        LS_NameCell* cell = LookupName(name, false);
        if (!cell)
            EngineError(343, "ReadBigram: Label name %s in bigram file %s is unknown", name.c_str(), bigramName);
        if (cell->aux != 0)
            EngineError(350, "ReadBigram: Duplicated name %s in bigram %s", name.c_str(), bigramName);
        cell->aux = k;
        // For example, with n = 3, after the code at index 1 next is 2, so entries 2 to 4 must
        // exist and count must be at least 5.
        if (next + static_cast<uint32_t>(n) > count)
            EngineError(350, "ReadBigram: More columns than rows in bigram %s", bigramName);
        float sum = 0.0f;
        for (int32_t j = 1; j <= n; ++j) {
            const float p = ReadBigEndianFloat(bytes + 4 * next++);
            if (p < 0 || std::isnan(p))
                EngineError(350, "ReadBigram: In bigram file (%s), entry %d for %s is -ve (%e)", bigramName, j,
                            name.c_str(), static_cast<double>(p));
            sum += p;
            r.bigram(k, j) = p < kLS_MinLogArg ? static_cast<float>(kLS_LogZero)
                                               : static_cast<float>(std::log(static_cast<double>(p)) * 1.0);
        }
        if (sum < 0.99f || sum > 1.01f)
            EngineError(350, "ReadBigram: Row %s of bigram %s adds up to %f", name.c_str(), bigramName,
                        static_cast<double>(sum));
    }
    // Fewer than n rows fails as well.
    if (k < n)
        EngineError(350, "ReadBigram: More columns than rows in bigram %s", bigramName);
}

// The order matters. The models must be loaded before AttachPhoneInsts matches nodes to them.
// ENTER and EXIT must be in the table before ReadBigram looks them up without creating them.
// ReadBigram must fill the aux fields before SetBigramIndex reads them.
std::unique_ptr<LS_Recogniser> Initialise(const char* listName, const char* networkName, const char* bigramName,
                                          const LipSyncModelStore& store)
{
    auto r = std::make_unique<LS_Recogniser>();
    LS_NameTable* previous = SetCurrentNameTable(&r->names);
    try {
        CreateHMMList(r->models, listName, store);
        LoadHMMDefs(r->models, store);
        if (r->models.owned.empty())
            EngineError(16, "CreateHMMList: Unable to find the %d'th HMM logical name", 1);
        const LS_HMMDef& first = *r->models.owned.front();
        r->vecSize = first.vecSize;
        r->parmKind = first.parmKind;
        for (LS_HMMDef* def : r->models.physical) {
            // Gives each physical model one cached output value per state and marks them as not
            // yet computed.
            def->bjot.assign(static_cast<std::size_t>(def->numStates), 0.0f);
            def->computed = false;
        }
        // The observation streams take the shape of the first model's streams.
        r->observation = MakeStreams(first.numStreams, first.streamWidths);
        for (const char* name : {"EXIT", "ENTER", "WD_BEGIN", "WD_END"})
            LookupName(name, true);
        BuildGrammarNetwork(r->network, networkName, store);
        AttachPhoneInsts(*r);
        LabelPhoneInsts(*r);
        if (!bigramName)
            EngineError(350, "NumPhn: No nb of bigram probs in %s", "(none)");
        ReadBigram(*r, bigramName, store);
        SetBigramIndex(*r, bigramName);
    } catch (...) {
        SetCurrentNameTable(previous);
        throw;
    }
    return r;
}
