/*
 * Implements the engine's error routine, which throws for positive codes and otherwise logs and
 * keeps the message; the program name used in messages; a chained hash table of names behind a
 * swappable current table; and adding, subtracting and converting probabilities held as natural
 * logs.
 */
#include "Engine/LS_EngineSupport.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kNameBuckets = 701;
// -ln(1e10), about -23.03: a smaller term below 1e-10 of the larger one is dropped from a log sum.
const double kMinLogExp = -std::log(-kLS_LogZero);

std::string gProgramName = "nul";
std::string gLastWarning;

// A copy of the list is used to measure, since a va_list can be read once; the text is then
// formatted into n + 1 bytes for the terminator and trimmed. A length of zero or an error gives
// "".
std::string FormatV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

} // namespace

void EngineError(int code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = FormatV(format, args);
    va_end(args);
    // Zero and negative codes are warnings: they are kept for EngineLastWarning and printed, and
    // the call returns.
    if (code >= 1)
        throw LipSyncEngineError(code, message);
    gLastWarning = message;
    std::fprintf(stderr, "%s: WARNING %s\n", gProgramName.c_str(), message.c_str());
}

const std::string& EngineLastWarning() { return gLastWarning; }

void SetEngineArgs(int count, const char* const* words)
{
    // Without words the name becomes "", not the initial "nul".
    gProgramName = count > 0 && words && words[0] ? words[0] : "";
}

const std::string& EngineProgramName() { return gProgramName; }

uint32_t LS_NameHash(const std::string& name)
{
    uint32_t h = 0;
    for (const char c : name)
        h = h * 31 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    return h % kNameBuckets;
}

struct LS_NameTable::Impl {
    std::vector<std::unique_ptr<LS_NameCell>> cells;
    LS_NameCell* buckets[kNameBuckets] = {};
};

LS_NameTable::LS_NameTable() : m_impl(new Impl) {}
LS_NameTable::~LS_NameTable() { delete m_impl; }

LS_NameCell* LS_NameTable::Lookup(const std::string& name, bool create)
{
    const uint32_t h = LS_NameHash(name);
    for (LS_NameCell* cell = m_impl->buckets[h]; cell; cell = cell->next)
        if (cell->name == name)
            return cell;
    if (!create)
        return nullptr;
    // A new cell goes to the head of its chain; the vector owns it, so chain pointers stay valid
    // until Clear.
    auto cell = std::make_unique<LS_NameCell>();
    cell->name = name;
    cell->next = m_impl->buckets[h];
    m_impl->buckets[h] = cell.get();
    m_impl->cells.push_back(std::move(cell));
    return m_impl->buckets[h];
}

void LS_NameTable::Clear()
{
    // After Clear every cell pointer handed out earlier is dangling.
    for (LS_NameCell*& bucket : m_impl->buckets)
        bucket = nullptr;
    m_impl->cells.clear();
}

namespace {

LS_NameTable& OwnTable()
{
    static LS_NameTable own;
    return own;
}

LS_NameTable*& CurrentTable()
{
    // The engine's own table is the first current one, and passing null to SetCurrentNameTable
    // makes it current again.
    static LS_NameTable* current = &OwnTable();
    return current;
}

} // namespace

LS_NameTable* SetCurrentNameTable(LS_NameTable* table)
{
    LS_NameTable* previous = CurrentTable();
    CurrentTable() = table ? table : &OwnTable();
    return previous;
}

LS_NameCell* LookupName(const std::string& name, bool create) { return CurrentTable()->Lookup(name, create); }

void ClearNameTable() { CurrentTable()->Clear(); }

std::string StripContext(const std::string& name)
{
    const std::size_t minus = name.find('-');
    const std::size_t start = minus == std::string::npos ? 0 : minus + 1;
    const std::size_t plus = name.rfind('+');
    // A '+' before the start is ignored: "+a-b" has its plus at 0, before start 3, so the result
    // is "b"; "a-b+c" gives "b".
    const std::size_t end = plus == std::string::npos || plus < start ? name.size() : plus;
    return name.substr(start, end - start);
}

// log(e^x + e^y) is computed as a + log(1 + e^(b - a)) with a the larger, so the exponent is never
// positive; x = y = 0 gives ln 2, about 0.693. A negligible b returns a, or log zero when a is
// itself impossible.
double LAdd(double x, double y)
{
    const double a = x > y ? x : y;
    const double b = x > y ? y : x;
    const double diff = b - a;
    if (diff < kMinLogExp)
        return a < kLS_LogSmall ? kLS_LogZero : a;
    errno = 0;
    const double z = std::exp(diff);
    if (errno != 0)
        EngineError(9, "LAdd: exp op failed");
    return a + std::log(1.0 + z);
}

// log(e^a - e^b) as a + log(1 - e^(b - a)); a below b throws code 9, and equal inputs make z zero,
// which returns log zero.
double LSub(double a, double b)
{
    if (a < b)
        EngineError(9, "LSub: result -ve");
    const double diff = b - a;
    if (diff < kMinLogExp)
        return a < kLS_LogSmall ? kLS_LogZero : a;
    errno = 0;
    const double z = 1.0 - std::exp(diff);
    if (errno != 0)
        EngineError(9, "LSub: exp op failed");
    return z < kLS_MinLogArg ? kLS_LogZero : a + std::log(z);
}

// Log values at or below kLS_LogSmall count as impossible and give 0.
double L2F(double x) { return x <= kLS_LogSmall ? 0.0 : std::exp(x); }
