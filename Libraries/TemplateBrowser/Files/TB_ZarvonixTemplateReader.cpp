/*
 * Reads a template in two parts, header then body, each guarded by the state so it runs once and
 * in order. The header must match the fixed text and name a known version, whose archive format is
 * then set for everything after it. The body is read only after such a header. Validity is judged
 * from what was read, not from the state alone.
 */
#include "Files/TB_ZarvonixTemplateReader.h"

#include "Archive/DB_Archive.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevelList.h"

TB_ZarvonixTemplateReader::TB_ZarvonixTemplateReader(DB_Archive& archive, bool readAll) : m_archive(archive)
{
    if (!readAll)
        return;
    Read(0);
    if (IsValid())
        Read(1);
}

TB_ZarvonixTemplateReader::~TB_ZarvonixTemplateReader() = default;

UT_String TB_ZarvonixTemplateReader::HeaderText() { return "Template - Zarvonix Technologies (c)2000"; }

int32_t TB_ZarvonixTemplateReader::FormatOfVersion(const UT_String& version)
{
    if (version == "Beta 1.1")
        return 25;
    if (version == "PB")
        return 27;
    if (version == "1.0")
        return 30;
    if (version == "1.2")
        return 31;
    return 0;
}

void TB_ZarvonixTemplateReader::Read(int part)
{
    if (part == 0)
        ReadHeader();
    else if (part == 1)
        ReadBody();
}

void TB_ZarvonixTemplateReader::ReadHeader()
{
    if (m_state != kNothingRead)
        return;
    char header[kHeaderBytes];
    if (!m_archive.ReadCString(header, kHeaderBytes))
        return;
    m_headerText = header;
    // A mismatch leaves the state at kNothingRead, so ReadBody refuses and IsValid is false.
    if (m_headerText != HeaderText())
        return;
    // A scan reads every ".zvx" of a folder: a text longer than any version
    // is no template, whatever follows it.
    char version[kVersionBytes];
    if (!m_archive.ReadCString(version, kVersionBytes))
        return;
    m_version = version;
    // An unknown version leaves the archive format as it was. The state still moves to
    // kHeaderRead, but HeaderIsValid then stops the body.
    if (const int32_t format = FormatOfVersion(m_version))
        m_archive.SetVersion(format);
    m_archive >> m_copyright >> m_artist;
    m_state = kHeaderRead;
}

void TB_ZarvonixTemplateReader::ReadBody()
{
    if (m_state != kHeaderRead || !HeaderIsValid())
        return;
    m_descriptors.reset();
    m_levels.reset();
    // The state moves first: a failed tag check leaves both lists null, so IsValid answers false,
    // and the body is never tried again.
    m_state = kBodyRead;
    // Only the two lists may follow: a tag is checked before its object is
    // made, so no other class is ever built from these bytes.
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    if (!m_archive.CheckClassTag(descriptors.get()))
        return;
    descriptors->Load(m_archive);
    auto levels = std::make_unique<DD_DragLevelList>();
    if (!m_archive.CheckClassTag(levels.get()))
        return;
    levels->Load(m_archive);
    // The lists are kept only once both have loaded.
    m_descriptors = std::move(descriptors);
    m_levels = std::move(levels);
}

bool TB_ZarvonixTemplateReader::HeaderIsValid() const
{
    return m_headerText == HeaderText() && FormatOfVersion(m_version) != 0;
}

bool TB_ZarvonixTemplateReader::IsValid() const
{
    if (!HeaderIsValid())
        return false;
    if (m_state != kBodyRead)
        return true;
    // Users take each level by its descriptor's index.
    return m_descriptors && m_levels && m_descriptors->GetCount() == m_levels->GetCount();
}

DD_DragLevelDescriptorList* TB_ZarvonixTemplateReader::GetLevelDescriptors(bool detach)
{
    // Once a list is detached the reader holds null, so IsValid after the body answers false from
    // then on.
    return detach ? m_descriptors.release() : m_descriptors.get();
}

DD_DragLevelList* TB_ZarvonixTemplateReader::GetLevels(bool detach)
{
    return detach ? m_levels.release() : m_levels.get();
}
