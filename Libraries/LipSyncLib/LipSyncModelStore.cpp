/*
 * Serves the recogniser's built-in resources by exact name. The word list and grammar are returned
 * straight from string constants, with the terminating NUL counted in their length. The bigram
 * table is encoded once into big-endian float bytes and kept in a function-local static. The eight
 * single-letter shape names are mapped to an index and handed to LipSyncModelStore_modelBytes. Any
 * other name, or a shape the build has no bytes for, gives null and leaves `length` untouched.
 */
#include "LipSyncModelStore.h"

#include <array>
#include <cstring>

namespace {

// sizeof counts the closing NUL, so the length Find reports includes it.
const char kWordList[] = "A\nB\nC\nD\nE\nF\nG\nX\n";
const char kGrammar[] = "$vsm = A | B | C | D | E | F | G | X;\n(<$vsm>)\n";

// Successor probabilities of the mouth shapes, columns in row order.
constexpr float kBigram[10][11] = {
    {65, 0, 0.300000012f, 0.238888904f, 0.354166687f, 0.0430555604f, 0.0208333395f, 0.0083333347f, 0.0347222313f, 0,
     0},
    {66, 0.0543875694f, 0.0219378397f, 0.330895811f, 0.378199309f, 0.0452467985f, 0.0415904894f, 0.0239945091f,
     0.103747703f, 0, 0},
    {67, 0.111284398f, 0.721788883f, 0, 0.0426417105f, 0.00208008289f, 0.0239209607f, 0.0613624491f, 0.0369214788f, 0,
     0},
    {68, 0.068235293f, 0.792941213f, 0.0743529424f, 0, 0.00235294108f, 0, 0.0456470586f, 0.0164705906f, 0, 0},
    {69, 0.0772357732f, 0.784552872f, 0.0487804897f, 0.0284552891f, 0, 0, 0.0487804897f, 0.0121951196f, 0, 0},
    {70, 0.0890688226f, 0.736842096f, 0.0728744864f, 0.0445344113f, 0, 0, 0.0323886611f, 0.0242915004f, 0, 0},
    {71, 0.0331491716f, 0.378452986f, 0.259668499f, 0.259668499f, 0.0193370208f, 0.0110497205f, 0, 0.0386740305f, 0,
     0},
    {88, 0.070850201f, 0.484817803f, 0.0212550592f, 0.0212550592f, 0.00101214601f, 0, 0.0161943305f, 0, 0,
     0.384615391f},
    {-1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
    {-2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
};

// Same byte order as LS_PutCodedFloat, but written into a fixed buffer instead of being appended.
void PutBigEndian(uint8_t* out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(bits >> (24 - 8 * i));
}

// 444 bytes: one leading value plus 10 rows of 11 values, at 4 bytes each (4 + 440).
const std::array<uint8_t, 444>& BigramBytes()
{
    static const std::array<uint8_t, 444> bytes = [] {
        std::array<uint8_t, 444> b {};
        // The leading 10.0f comes first. Cell (r, c) then starts at byte 4 + 4(11r + c); for
        // example, (1, 0) starts at byte 48.
        PutBigEndian(b.data(), 10.0f);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 11; ++c)
                PutBigEndian(b.data() + 4 + 4 * (r * 11 + c), kBigram[r][c]);
        return b;
    }();
    return bytes;
}

} // namespace

const uint8_t* LipSyncModelStore::Find(const char* name, uint32_t& length) const
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "reclist") == 0) {
        length = sizeof(kWordList);
        return reinterpret_cast<const uint8_t*>(kWordList);
    }
    if (std::strcmp(name, "bigram") == 0) {
        // BigramBytes returns the same static array on every call, so its data pointer stays valid
        // after Find returns.
        length = static_cast<uint32_t>(BigramBytes().size());
        return BigramBytes().data();
    }
    if (std::strcmp(name, "network") == 0) {
        length = sizeof(kGrammar);
        return reinterpret_cast<const uint8_t*>(kGrammar);
    }
    static const char kShapes[] = "ABCDEFGX";
    // Only one-character names reach this test. The name[0] check matters because strchr also
    // finds the string's own terminating NUL.
    if (name[0] != '\0' && name[1] == '\0')
        if (const char* at = std::strchr(kShapes, name[0])) {
            uint32_t n = 0;
            // The index is the letter's place in kShapes, 'A' = 0 through 'X' = 7.
            const uint8_t* bytes = LipSyncModelStore_modelBytes(static_cast<int>(at - kShapes), n);
            if (!bytes || n == 0)
                return nullptr;
            length = n;
            return bytes;
        }
    return nullptr;
}
