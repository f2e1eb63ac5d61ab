#pragma once

#include "MMX_SoundDescription.h"
#include "Memory/UT_CountedPtr.h"
#include "String/UT_String.h"

#include <cstdint>

class MMX_SoundSource;

// One sound object of the engine: a sound file placed by a description.
// Playing through the audio device belongs to the mixer, which is not here
// yet; a buffer only keeps what documents read and change.
class MMX_SoundBuffer {
public:
    MMX_SoundBuffer(int32_t id, const UT_CountedPtr<MMX_SoundSource>& source, double fileSeconds);

    int32_t GetId() const { return m_id; }
    const UT_CountedPtr<MMX_SoundSource>& GetSource() const { return m_source; }
    // Playing time of the whole file.
    double GetFileSeconds() const { return m_fileSeconds; }

    // 0 when copied.
    int GetFormat(MMX_SoundDescription& description) const;
    // 0 when accepted, -1 while the sound plays. A negative start becomes 0,
    // an end frame before the first one first + 1, a repeat count 0 one.
    int SetFormat(const MMX_SoundDescription& description);
    // The file's name, "" without one.
    UT_String GetName() const;
    // Play in and out points in seconds, -1 when unset.
    void GetInOutPoints(double& in, double& out) const;
    void SetPlayRange(double in, double out);
    uint32_t GetRepeatCount() const { return m_description.repeatCount; }
    int32_t GetMemorySize() const { return 212; }

    bool IsActive() const { return m_active; }
    void Stop() { m_active = false; }

private:
    int32_t m_id;
    UT_CountedPtr<MMX_SoundSource> m_source;
    double m_fileSeconds;
    MMX_SoundDescription m_description;
    double m_in = -1;
    double m_out = -1;
    bool m_active = false;
};
