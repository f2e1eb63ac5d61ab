#pragma once

#include <cstdint>

// The recogniser's built-in data, looked up by name: "reclist" (the word
// list), "bigram", "network" (the grammar) and the mouth-shape models "A" to
// "G" and "X". Tests hand the loaders stores of their own.
class LipSyncModelStore {
public:
    virtual ~LipSyncModelStore() = default;
    // The resource's bytes with `length` set, or null (length untouched) for
    // a name that is not one of the ten; names match exactly.
    virtual const uint8_t* Find(const char* name, uint32_t& length) const;
};

// The shape models as compiled in; length 0 when the build had none.
const uint8_t* LipSyncModelStore_modelBytes(int index, uint32_t& length);
