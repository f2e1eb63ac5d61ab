#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The recogniser's shared services: the one error routine every failure goes
// through, the argument list that names the program in messages, the name
// table, and logarithmic arithmetic. State is process-wide and the engine is
// entered by one caller at a time.

constexpr double kLS_LogZero = -1e10;       // log of a zero probability
constexpr double kLS_LogSmall = -5e9;       // at or below: impossible
constexpr double kLS_MinLogArg = 2.45e-308; // below: log zero
constexpr double kLS_TwoPi = 6.2831853;
constexpr double kLS_MinLogExp = -23.025850929940457; // -ln(1e10): smaller terms of a log sum vanish

// What an engine error becomes: the program goes on, the caller decides.
class LipSyncEngineError : public std::runtime_error {
public:
    LipSyncEngineError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    int Code() const { return m_code; }

private:
    int m_code;
};

// Codes of 1 and above raise LipSyncEngineError with the formatted message;
// lower codes are warnings, written to the log, and return.
void EngineError(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The last warning written, "" before any (tests look at it).
const std::string& EngineLastWarning();

void SetEngineArgs(int count, const char* const* words);
const std::string& EngineProgramName();

// An entry of the name table.
struct LS_NameCell {
    std::string name;
    int32_t aux = 0; // bigram index, 0 when none
    LS_NameCell* next = nullptr;
};

// Names hashed into 701 chains. A recogniser owns its table; the one in use
// is the one LookupName reads, so that a failed start leaves the working
// recogniser's names alone.
class LS_NameTable {
public:
    LS_NameTable();
    ~LS_NameTable();
    LS_NameTable(const LS_NameTable&) = delete;
    LS_NameTable& operator=(const LS_NameTable&) = delete;
    LS_NameCell* Lookup(const std::string& name, bool create);
    void Clear();

private:
    struct Impl;
    Impl* m_impl;
};

// Makes `table` the one in use (null: the engine's own); returns the previous.
LS_NameTable* SetCurrentNameTable(LS_NameTable* table);

uint32_t LS_NameHash(const std::string& name); // bucket in [0, 701)
LS_NameCell* LookupName(const std::string& name, bool create);
void ClearNameTable();
// "l-c+r" gives "c": the text after the first '-', cut at the last '+'.
std::string StripContext(const std::string& name);

double LAdd(double x, double y);
double LSub(double a, double b);
double L2F(double x);
