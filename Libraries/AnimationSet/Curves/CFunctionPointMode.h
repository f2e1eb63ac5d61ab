/*
 * Holds one continuity mode as a code and a display label. Instances are plain values: copying
 * duplicates the label, Set replaces both parts, and GetLabel returns a copy.
 */
#pragma once

#include "String/UT_String.h"

#include <cstdint>

// One continuity mode a key offers the editors: its code and its label.
class CFunctionPointMode {
public:
    CFunctionPointMode() = default;
    CFunctionPointMode(int16_t code, const UT_String& label) : m_code(code), m_label(label) {}
    virtual ~CFunctionPointMode() = default;
    CFunctionPointMode(const CFunctionPointMode&) = default;
    CFunctionPointMode& operator=(const CFunctionPointMode&) = default;

    void Set(int16_t code, const UT_String& label)
    {
        m_code = code;
        m_label = label;
    }
    int16_t GetCode() const { return m_code; }
    UT_String GetLabel() const { return m_label; }

private:
    int16_t m_code = 0;
    UT_String m_label;
};
