#pragma once

#include <cstdint>

class MMX_SynchEngine;
class MMX_Synch;

// What a caller hands to MMX_SynchEngine::Run. The caller owns it and keeps
// it alive until the clock thread has ended (IsRunning is false), because
// the thread reads it.
struct MMX_SynchInfo {
    MMX_SynchEngine* m_pSynchEng = nullptr; // filled in by Run
    uint32_t m_fps = 0;                     // only the low 16 bits are used
    uint32_t m_FrameCount = 0;              // at least 1
    uint32_t m_StartFrame = 0;
    MMX_Synch* m_pNotification = nullptr;   // carries the clock's notifications
};
