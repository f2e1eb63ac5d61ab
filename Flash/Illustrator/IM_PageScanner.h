#pragma once

#include "Illustrator/IM_PageToken.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IM_PageActions;

// Cuts an Illustrator layer section into the grammar's tokens: at each place
// the longest text that one of the rules matches, the earlier rule on a tie.
// Comments, the page description's other operations and the operands that
// belong to them are skipped; text, raster images and swatches are reported
// to the import as objects left out.
//
// A raster block ends at the first "%AI5_EndRaster" after its start, so
// that the paths between two blocks are read. Every search that may run far
// ahead remembers what it found, so that scanning stays linear in the size of
// the input whatever it holds.
class IM_PageScanner
{
public:
    IM_PageScanner(std::string text, IM_PageActions* actions);

    IM_PageToken Next();

    // Characters looked at so far (a measure of the scanning's work).
    uint64_t GetExamined() const { return m_examined; }

private:
    struct Match {
        size_t length = 0;
        int rule = 0;
    };
    struct Chain {
        size_t start = 0;
        size_t end = 0;
        bool have = false;
        size_t opEnd = 0; // behind the operation, 0 when none follows
        int opRule = 0;   // 20 or 21
        std::vector<size_t> tokenStart;
        std::vector<size_t> tokenDigitsStart;
        std::vector<size_t> suffixDigits; // digits from each token to the end
    };
    struct Line {
        size_t from = 0;
        size_t end = 0; // the line break, or the end of the input
        bool valid = false;
        size_t lastParen = std::string::npos;
        size_t lastXT = std::string::npos;
        size_t swatchParen = std::string::npos;
    };

    void Consider(Match& best, size_t length, int rule) const;
    Match LongestAt(size_t p);
    const Line& LineAt(size_t p);
    size_t FindSwatchParen(size_t from, size_t end);
    size_t RasterEndAfter(size_t q);
    const Chain& ChainAt(size_t p);
    bool ChainMatch(size_t p, size_t& length, int& rule);
    size_t SignedInteger(size_t p) const;
    size_t UnsignedInteger(size_t p) const;
    size_t Number(size_t p) const;
    size_t MinusRunEnd(size_t p) const;
    size_t OperatorAt(size_t p, int& token) const;
    bool StartsWith(size_t p, const char* text) const;
    bool IsBreak(size_t p) const;
    IM_PageToken Produce(const Match& m, size_t p);

    std::string m_text;
    IM_PageActions* m_actions;
    size_t m_pos = 0;
    mutable uint64_t m_examined = 0;
    mutable size_t m_minusFrom = 0;
    mutable size_t m_minusEnd = 0;
    Line m_line;
    Chain m_chain;
    size_t m_rasterFrom = std::string::npos;
    size_t m_rasterFound = std::string::npos;
};
