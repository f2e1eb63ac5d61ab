#pragma once

#include "String/UT_String.h"

#include <memory>

class DB_Archive;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;

// Reads a template image (a ".zvx" file, or a template's bytes in memory)
// from an archive the caller opened: the header texts, then the level
// descriptors and the levels. The bytes come from anyone, so every text is
// read within a fixed bound and only the two expected lists are ever
// created from them.
class TB_ZarvonixTemplateReader {
public:
    enum State : int32_t { kNothingRead = 0, kHeaderRead = 1, kBodyRead = 2 };

    // With `readAll`, reads the header and, when it is a template's, the body.
    TB_ZarvonixTemplateReader(DB_Archive& archive, bool readAll);
    virtual ~TB_ZarvonixTemplateReader();
    TB_ZarvonixTemplateReader(const TB_ZarvonixTemplateReader&) = delete;
    TB_ZarvonixTemplateReader& operator=(const TB_ZarvonixTemplateReader&) = delete;

    // 0 the header, 1 the body; each part is read once, in that order.
    void Read(int part);
    void ReadHeader();
    void ReadBody();

    // The header names a template of a known version; once the body is read,
    // it also holds both lists with one level per descriptor.
    bool IsValid() const;
    int32_t GetState() const { return m_state; }
    UT_String GetHeaderText() const { return m_headerText; }
    UT_String GetVersion() const { return m_version; }
    UT_String GetCopyright() const { return m_copyright; }
    UT_String GetArtist() const { return m_artist; }
    // With `detach` the caller owns the list from then on.
    DD_DragLevelDescriptorList* GetLevelDescriptors(bool detach);
    DD_DragLevelList* GetLevels(bool detach);

    static UT_String HeaderText();
    static UT_String OldestVersion() { return "1.0"; }
    // The archive format of a version text; 0 for an unknown one.
    static int32_t FormatOfVersion(const UT_String& version);

    // The longest known version text, "Beta 1.1", with its NUL.
    static constexpr unsigned kVersionBytes = 9;
    static constexpr unsigned kHeaderBytes = 42;

private:
    bool HeaderIsValid() const;

    DB_Archive& m_archive;
    int32_t m_state = kNothingRead;
    UT_String m_headerText;
    UT_String m_version;
    UT_String m_copyright;
    UT_String m_artist;
    std::unique_ptr<DD_DragLevelDescriptorList> m_descriptors;
    std::unique_ptr<DD_DragLevelList> m_levels;
};
