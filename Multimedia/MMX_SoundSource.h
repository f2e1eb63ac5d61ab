#pragma once

#include "String/UT_String.h"

#include <cstdint>

// A sound file as the engine sees it: a name and where its bytes are now.
// The document's sound file records implement it; the engine keeps
// the list of live ones. Shared through UT_CountedPtr.
class MMX_SoundSource {
public:
    MMX_SoundSource();
    MMX_SoundSource(const MMX_SoundSource&) = delete;
    MMX_SoundSource& operator=(const MMX_SoundSource&) = delete;
    virtual ~MMX_SoundSource();

    virtual UT_String GetName() const = 0;
    virtual UT_String GetSoundPath() const = 0;
    // Where the sound's wave overview is kept: beside it, named like it with
    // the extension "wff"; empty leaves it to the user's cache.
    virtual UT_String GetWaveformPath() const;

    // Holders of UT_CountedPtr; 0 after construction.
    int32_t m_shareCount = 0;
};
