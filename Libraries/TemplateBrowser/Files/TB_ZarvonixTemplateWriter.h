#pragma once

#include "String/UT_String.h"

#include <cstdint>

class DB_Archive;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class TB_ZarvonixTemplateReader;

// Writes a template image into an archive the caller opened. The lists stay
// with whoever lent them.
class TB_ZarvonixTemplateWriter {
public:
    enum State : int32_t { kNothingWritten = 0, kHeaderWritten = 1, kBodyWritten = 2 };

    TB_ZarvonixTemplateWriter(DB_Archive& archive, const UT_String& headerText, const UT_String& copyright,
                              const UT_String& artist, const UT_String& version,
                              const DD_DragLevelDescriptorList* descriptors, const DD_DragLevelList* levels,
                              bool writeAll);
    // A copy of what the reader holds, reading its missing parts first. The
    // body is written in the current archive format, so the copy carries
    // the current version whatever the source's was.
    TB_ZarvonixTemplateWriter(DB_Archive& archive, TB_ZarvonixTemplateReader& reader, bool writeAll);
    virtual ~TB_ZarvonixTemplateWriter() = default;
    TB_ZarvonixTemplateWriter(const TB_ZarvonixTemplateWriter&) = delete;
    TB_ZarvonixTemplateWriter& operator=(const TB_ZarvonixTemplateWriter&) = delete;

    // 0 the header, 1 the body; each part once, in that order.
    void Write(int part);
    void WriteHeader();
    void WriteBody();
    int32_t GetState() const { return m_state; }

    static UT_String HeaderText();
    static UT_String CurrentVersion() { return "1.2"; }

private:
    DB_Archive& m_archive;
    int32_t m_state = kNothingWritten;
    UT_String m_headerText;
    UT_String m_version;
    UT_String m_copyright;
    UT_String m_artist;
    const DD_DragLevelDescriptorList* m_descriptors = nullptr;
    const DD_DragLevelList* m_levels = nullptr;
};
