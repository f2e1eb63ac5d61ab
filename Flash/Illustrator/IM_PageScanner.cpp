/*
 * Splits a layer section into tokens by longest match. At each position LongestAt tries every
 * pattern that can start there and keeps the longest, with the lower rule number winning a tie,
 * and Next moves past it. Produce turns the winning rule into a token or, for rasters, swatches
 * and text, reports them to the actions and yields a skip that Next passes over. Patterns that
 * would reread a stretch from each of its positions share cached results (the line, the minus run,
 * the raster end, the number chain), and m_examined counts the characters actually read.
 */
#include "Illustrator/IM_PageScanner.h"

#include "Illustrator/IM_Decimal.h"
#include "Illustrator/IM_PageActions.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Rule code that Next drops without returning a token.
constexpr int kIM_Skip = -1;
// The rule number of a bare operator, which ranks it against the other patterns when lengths are
// equal.
constexpr int kIM_OperatorRule = 22;

bool IM_IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IM_IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

struct IM_Operator {
    const char* text;
    int token;
};

// Two-letter operators first: the longer text wins.
const IM_Operator kIM_Operators[] = {
    {"Bg", kIM_GradData},      {"Bb", kIM_BeginGrad},        {"Lb", kIM_BeginLayer},    {"LB", kIM_EndLayer},
    {"XR", kIM_FillRule},      {"*U", kIM_Ungroup},          {"*u", kIM_Group},         {"Xa", kIM_FillColorRGB},
    {"XA", kIM_ContourColorRGB}, {"TP", kIM_Skip},           {"XB", kIM_Skip},          {"XH", kIM_Skip},
    {"TO", kIM_Skip},          {"b", kIM_Close},             {"B", kIM_Close},          {"c", kIM_CurveTo_c},
    {"C", kIM_CurveTo_C},      {"f", kIM_ClosePath},         {"F", kIM_ClosePath},      {"g", kIM_GrayTintFill},
    {"G", kIM_GrayTintStroke}, {"h", kIM_ClosePath},         {"H", kIM_ClosePath},      {"k", kIM_FillColor},
    {"K", kIM_ContourColor},   {"L", kIM_LineTo_L},          {"l", kIM_LineTo_l},       {"N", kIM_NewPath},
    {"n", kIM_NewPath},        {"m", kIM_MoveTo},            {"S", kIM_Close_S},        {"s", kIM_Close_S},
    {"v", kIM_CurveTo_v},      {"V", kIM_CurveTo_v},         {"w", kIM_LineWidth},      {"y", kIM_CurveTo_y},
    {"Y", kIM_CurveTo_y},
};

const char kIM_RasterBegin[] = "%AI5_BeginRaster";
const char kIM_RasterEnd[] = "%AI5_EndRaster";

} // namespace

IM_PageScanner::IM_PageScanner(std::string text, IM_PageActions* actions)
    : m_text(std::move(text)), m_actions(actions)
{
}

bool IM_PageScanner::StartsWith(size_t p, const char* text) const
{
    const size_t n = std::strlen(text);
    // The bounds test comes first, so a comparison near the end never reads past m_text.
    return p + n <= m_text.size() && m_text.compare(p, n, text) == 0;
}

bool IM_PageScanner::IsBreak(size_t p) const
{
    return p < m_text.size() && (m_text[p] == '\n' || m_text[p] == '\r');
}

size_t IM_PageScanner::UnsignedInteger(size_t p) const
{
    size_t i = p;
    while (i < m_text.size() && IM_IsDigit(m_text[i]))
        ++i;
    return i - p;
}

size_t IM_PageScanner::SignedInteger(size_t p) const
{
    // At most one minus sign; "-" alone is no integer and gives 0.
    const size_t sign = (p < m_text.size() && m_text[p] == '-') ? 1 : 0;
    const size_t digits = UnsignedInteger(p + sign);
    return digits ? sign + digits : 0;
}

size_t IM_PageScanner::MinusRunEnd(size_t p) const
{
    // A long run of minus signs is looked at once, not from each of its signs.
    if (p >= m_minusFrom && p < m_minusEnd)
        return m_minusEnd;
    size_t i = p;
    while (i < m_text.size() && m_text[i] == '-')
        ++i;
    m_examined += i - p;
    m_minusFrom = p;
    m_minusEnd = i;
    return i;
}

size_t IM_PageScanner::Number(size_t p) const
{
    // Any number of minus signs may come before the digits: "--3.5" is five characters long.
    size_t i = MinusRunEnd(p);
    const size_t digits = UnsignedInteger(i);
    if (!digits)
        return 0;
    i += digits;
    // A point counts only when a digit follows it: "3." is the number 3, one character long.
    if (i + 1 < m_text.size() && m_text[i] == '.' && IM_IsDigit(m_text[i + 1]))
        i += 1 + UnsignedInteger(i + 1);
    return i - p;
}

size_t IM_PageScanner::OperatorAt(size_t p, int& token) const
{
    if (p >= m_text.size())
        return 0;
    // Most characters begin no operator: answered by one look-up.
    static const auto starts = [] {
        std::array<bool, 256> table{};
        for (const IM_Operator& op : kIM_Operators)
            table[static_cast<unsigned char>(op.text[0])] = true;
        return table;
    }();
    const char first = m_text[p];
    if (!starts[static_cast<unsigned char>(first)])
        return 0;
    // Past the end, '\0' matches no two-letter operator, so only one-letter operators are found at
    // the last character.
    const char second = p + 1 < m_text.size() ? m_text[p + 1] : '\0';
    // A one-letter entry returns at once, so any two-letter operator that shares its first letter
    // must come earlier in kIM_Operators, as "Bb" comes before "B".
    for (const IM_Operator& op : kIM_Operators) {
        if (op.text[0] != first)
            continue;
        if (op.text[1] == '\0') {
            token = op.token;
            return 1;
        }
        if (op.text[1] == second) {
            token = op.token;
            return 2;
        }
    }
    return 0;
}

const IM_PageScanner::Line& IM_PageScanner::LineAt(size_t p)
{
    // A position inside the cached line reuses it; a new line is measured from p, not from the
    // line's true start.
    if (m_line.valid && p >= m_line.from && p < m_line.end)
        return m_line;
    Line line;
    line.valid = true;
    line.from = p;
    size_t i = p;
    // Notes the last ')' and the last "XT" on the way to the break, so later matches in this line
    // need no rescan.
    while (i < m_text.size() && m_text[i] != '\n' && m_text[i] != '\r') {
        if (m_text[i] == ')')
            line.lastParen = i;
        if (m_text[i] == 'X' && i + 1 < m_text.size() && m_text[i + 1] == 'T')
            line.lastXT = i;
        ++i;
    }
    m_examined += i - p;
    line.end = i;
    line.swatchParen = FindSwatchParen(p, i);
    m_line = line;
    return m_line;
}

// The swatch line ends "... ) [n ]... [digits and blanks] p": read backwards
// from its end, the one bracket that can open it is found without trying
// every one.
size_t IM_PageScanner::FindSwatchParen(size_t from, size_t end)
{
    // A line with no break after it, or shorter than four characters, is never a swatch line.
    if (end >= m_text.size() || end < from + 4)
        return std::string::npos;
    if (m_text[end - 1] != 'p' || m_text[end - 2] != ' ' || m_text[end - 3] != ']')
        return std::string::npos;
    size_t q = end - 3;
    // Skips back over the digits and blanks between '[' and ']'.
    while (q > from && (IM_IsDigit(m_text[q - 1]) || m_text[q - 1] == ' '))
        --q;
    if (q == from || m_text[q - 1] != '[')
        return std::string::npos;
    size_t r = q - 1; // at the bracket
    for (;;) {
        // Each number between ')' and '[' must be preceded by exactly one blank. For "(Red) 0 [0 1
        // ] p", the walk passes "0" and returns the index of ')'.
        if (r < from + 2 || m_text[r - 1] != ' ')
            return std::string::npos;
        r -= 1; // at the blank
        if (m_text[r - 1] == ')')
            return r - 1;
        if (!IM_IsDigit(m_text[r - 1]))
            return std::string::npos;
        while (r > from && IM_IsDigit(m_text[r - 1]))
            --r;
    }
}

size_t IM_PageScanner::RasterEndAfter(size_t q)
{
    // A cached search answers any q from where it began up to what it found, because no end marker
    // lies between them; if it found none, no later q finds one either.
    if (m_rasterFrom != std::string::npos && q >= m_rasterFrom &&
        (m_rasterFound == std::string::npos || q <= m_rasterFound))
        return m_rasterFound;
    const size_t found = m_text.find(kIM_RasterEnd, q);
    m_examined += (found == std::string::npos ? m_text.size() : found + sizeof kIM_RasterEnd) - q;
    m_rasterFrom = q;
    m_rasterFound = found;
    return found;
}

const IM_PageScanner::Chain& IM_PageScanner::ChainAt(size_t p)
{
    Chain chain;
    chain.have = true;
    chain.start = p;
    size_t i = p;
    for (;;) {
        // Reads numbers separated by blanks until something else appears. For each it keeps where
        // it starts, where its digits start after any minus signs, and how many digits it has.
        const size_t n = Number(i);
        if (!n)
            break;
        const size_t digitsStart = MinusRunEnd(i);
        chain.tokenStart.push_back(i);
        chain.tokenDigitsStart.push_back(digitsStart);
        size_t digits = 0;
        for (size_t k = digitsStart; k < i + n; ++k)
            digits += IM_IsDigit(m_text[k]) ? 1 : 0;
        chain.suffixDigits.push_back(digits);
        i += n;
        while (i < m_text.size() && m_text[i] == ' ')
            ++i;
    }
    m_examined += i - p;
    chain.end = i;
    // Turns digit counts into suffix sums, so suffixDigits[k] holds the digits from number k to
    // the end: counts 2, 1, 3 become 6, 4, 3.
    for (size_t k = chain.suffixDigits.size(); k-- > 1;)
        chain.suffixDigits[k - 1] += chain.suffixDigits[k];
    if (i + 1 < m_text.size()) {
        const char a = m_text[i], b = m_text[i + 1];
        // Rule 20 covers Bc, Bh, Bm, Xb and Xm, and rule 21 covers T with one of the listed
        // letters; any other text leaves opEnd 0, and the chain then matches nothing.
        if ((a == 'B' && (b == 'c' || b == 'h' || b == 'm')) || (a == 'X' && (b == 'b' || b == 'm'))) {
            chain.opEnd = i + 2;
            chain.opRule = 20;
        } else if (a == 'T' && b != '\0' && std::strchr("CWdhilpz", b)) {
            chain.opEnd = i + 2;
            chain.opRule = 21;
        }
    }
    m_chain = std::move(chain);
    return m_chain;
}

// Two to seven numbers before one of the skipped operations. Digits may run
// together ("00" is two numbers), so a run of digits counts as one number at
// least and as one per digit at most.
bool IM_PageScanner::ChainMatch(size_t p, size_t& length, int& rule)
{
    const Chain* chain = &m_chain;
    size_t k = 0;
    bool cached = false;
    // The cached chain is reused only when p lies on the minus signs or the first digit of one of
    // its numbers; any other position builds a new chain from p.
    if (chain->have && p >= chain->start && p < chain->end) {
        const auto at = std::upper_bound(chain->tokenStart.begin(), chain->tokenStart.end(), p);
        if (at != chain->tokenStart.begin()) {
            k = size_t(at - chain->tokenStart.begin()) - 1;
            cached = p <= chain->tokenDigitsStart[k];
        }
    }
    if (!cached) {
        chain = &ChainAt(p);
        k = 0;
    }
    if (chain->tokenStart.empty() || !chain->opEnd)
        return false;
    // From number k on, the run of digits holds at least one number per run and at most one per
    // digit. A count from 2 to 7 fits when fewest is at most 7 and most is at least 2: "00 1 Bm"
    // gives 2 and 3 and matches.
    const size_t fewest = chain->tokenStart.size() - k;
    const size_t most = chain->suffixDigits[k];
    if (fewest > 7 || most < 2)
        return false;
    // The match runs from p through the operator, blanks included.
    length = chain->opEnd - p;
    rule = chain->opRule;
    return true;
}

void IM_PageScanner::Consider(Match& best, size_t length, int rule) const
{
    // On equal length the lower rule number wins, so rule numbers set priority; a zero length
    // never replaces the current best.
    if (length > best.length || (length == best.length && length > 0 && rule < best.rule))
        best = {length, rule};
}

IM_PageScanner::Match IM_PageScanner::LongestAt(size_t p)
{
    Match best;
    // Next calls this only with p inside the text.
    const char c = m_text[p];
    m_examined += 1;
    if (c == '%') {
        if (StartsWith(p, "%AI5_BeginLayer"))
            Consider(best, 15, 1);
        if (StartsWith(p, "%AI5_EndLayer--"))
            Consider(best, 15, 2);
        if (StartsWith(p, "%AI3_Note:"))
            Consider(best, 10, 3);
        if (StartsWith(p, kIM_RasterBegin)) {
            // A raster block is skipped whole, through its end marker; with no end marker it
            // matches only as a comment line.
            const size_t end = RasterEndAfter(p + sizeof kIM_RasterBegin - 1);
            if (end != std::string::npos)
                Consider(best, end + sizeof kIM_RasterEnd - 1 - p, 4);
        }
        if (StartsWith(p, "%AI5_File:"))
            Consider(best, 10, 5);
        if (StartsWith(p, "%%PageTrailer"))
            Consider(best, 13, 6);
        const Line& line = LineAt(p);
        // "%_" lines also take their break. Any other % line matches up to its break as rule 8, so
        // a named marker wins only by length or by rule: "%%PageTrailer" alone on a line ties at
        // 13 and wins with rule 6.
        if (StartsWith(p, "%_") && line.end < m_text.size())
            Consider(best, line.end + 1 - p, 7);
        Consider(best, line.end - p, 8);
    }
    if (IM_IsDigit(c) || c == '-') {
        const size_t s = SignedInteger(p);
        // An integer, a blank and a skipped operator, such as "1 Ap", match as rule 9; the T
        // operators match as rule 19 and are reported as text.
        if (s && p + s < m_text.size() && m_text[p + s] == ' ') {
            const size_t at = p + s + 1;
            if (StartsWith(at, "Ap") || StartsWith(at, "Ar") || StartsWith(at, "BB"))
                Consider(best, s + 3, 9);
            else if (at < m_text.size() && std::strchr("ADJMORj", m_text[at]) && m_text[at] != '\0')
                Consider(best, s + 2, 9);
            if (at + 1 < m_text.size() && m_text[at] == 'T' && m_text[at + 1] != '\0' &&
                std::strchr("AGVYacgoqrstvw", m_text[at + 1]))
                Consider(best, s + 3, 19);
        }
        const size_t u = UnsignedInteger(p);
        // An unsigned integer, a blank and a bracketed name of letters, digits and blanks become a
        // name token, number included: "0 (Red Grad)" is 12 long.
        if (u && p + u + 2 < m_text.size() && m_text[p + u] == ' ' && m_text[p + u + 1] == '(') {
            size_t i = p + u + 2;
            while (i < m_text.size() && (IM_IsLetter(m_text[i]) || IM_IsDigit(m_text[i]) || m_text[i] == ' '))
                ++i;
            m_examined += i - p;
            if (i > p + u + 2 && i < m_text.size() && m_text[i] == ')')
                Consider(best, i + 1 - p, 10);
        }
        if (s) {
            const size_t dot = p + s;
            // A signed decimal is rule 12 and a signed integer rule 13; both become number tokens.
            if (dot + 1 < m_text.size() && m_text[dot] == '.' && IM_IsDigit(m_text[dot + 1]))
                Consider(best, s + 1 + UnsignedInteger(dot + 1), 12);
            Consider(best, s, 13);
        }
        size_t length = 0;
        int rule = 0;
        // A chain is tried only where a number can start.
        if ((IM_IsDigit(c) || s || Number(p)) && ChainMatch(p, length, rule))
            Consider(best, length, rule);
    }
    if (c == '(') {
        const Line& line = LineAt(p);
        const bool ended = line.end < m_text.size();
        // A swatch line, or any line with a later ')', is skipped through its break.
        if (ended && line.swatchParen != std::string::npos && line.swatchParen > p)
            Consider(best, line.end + 1 - p, 11);
        if (ended && line.lastParen != std::string::npos && line.lastParen > p)
            Consider(best, line.end + 1 - p, 14);
    }
    if (c == '/') {
        const Line& line = LineAt(p);
        if (StartsWith(p, "/Adobe_Brushed_Path") && line.end < m_text.size())
            Consider(best, line.end + 1 - p, 15);
        // A slash form runs through the last "XT" of its line.
        if (line.lastXT != std::string::npos && line.lastXT > p)
            Consider(best, line.lastXT + 2 - p, 17);
        if (StartsWith(p, "/_"))
            Consider(best, line.end - p, 18);
    }
    if (c == '[' && p + 2 < m_text.size() && m_text[p + 1] == ']' && IM_IsDigit(m_text[p + 2]))
        Consider(best, 3, 16);
    int token = 0;
    if (const size_t n = OperatorAt(p, token))
        Consider(best, n, kIM_OperatorRule);
    // These last rules match at least one character at every position, so a match never has length
    // 0.
    if (c == '\n' || c == '\r') {
        size_t i = p;
        while (IsBreak(i))
            ++i;
        Consider(best, i - p, 59);
    } else if (c == ' ' || c == '\t') {
        size_t i = p;
        while (i < m_text.size() && (m_text[i] == ' ' || m_text[i] == '\t'))
            ++i;
        Consider(best, i - p, 60);
    } else if (IM_IsLetter(c)) {
        Consider(best, 1, 61);
    } else {
        Consider(best, 1, 62);
    }
    return best;
}

IM_PageToken IM_PageScanner::Produce(const Match& m, size_t p)
{
    IM_PageToken token;
    token.code = kIM_Skip;
    switch (m.rule) {
    case 1:
        token.code = kIM_BeginLayerTag;
        break;
    case 2:
        token.code = kIM_EndLayerTag;
        break;
    case 4:
        if (m_actions)
            m_actions->AddNotImported("Raster Objects");
        break;
    case 6:
        token.code = kIM_PageTrailer;
        break;
    case 10:
        token.code = kIM_PChar;
        token.text = m_text.substr(p, m.length);
        break;
    case 11:
        if (m_actions)
            m_actions->AddNotImported("Swatch");
        break;
    case 12:
    case 13: {
        double value = 0.0;
        // The matched text holds at most one sign run, digits and one point, so the whole match is
        // read.
        IM_ReadDecimal(m_text.data() + p, m_text.data() + p + m.length, value);
        token.code = kIM_Float;
        token.value = static_cast<float>(value);
        break;
    }
    case 19:
    case 21:
        if (m_actions)
            m_actions->AddNotImported("Text");
        break;
    case kIM_OperatorRule:
        // Looks the operator up again to fill in its token code.
        OperatorAt(p, token.code);
        break;
    default:
        break;
    }
    return token;
}

IM_PageToken IM_PageScanner::Next()
{
    while (m_pos < m_text.size()) {
        const size_t p = m_pos;
        const Match m = LongestAt(p);
        // Always moves at least one character, so the loop ends at the end of the text.
        m_pos += std::max<size_t>(m.length, 1);
        IM_PageToken token = Produce(m, p);
        if (token.code != kIM_Skip)
            return token;
    }
    // Past the end, each call returns a default-constructed token.
    return IM_PageToken();
}
