/*
 * Writes a template image in the form the reader expects: the header texts, then the two lists as
 * tagged objects, each part once and in order under the state. The version is turned into an
 * archive format before anything is written, so the lists go out in the format that version names.
 */
#include "Files/TB_ZarvonixTemplateWriter.h"

#include "Archive/DB_Archive.h"
#include "Files/TB_ZarvonixTemplateReader.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevelList.h"

TB_ZarvonixTemplateWriter::TB_ZarvonixTemplateWriter(DB_Archive& archive, const UT_String& headerText,
                                                     const UT_String& copyright, const UT_String& artist,
                                                     const UT_String& version,
                                                     const DD_DragLevelDescriptorList* descriptors,
                                                     const DD_DragLevelList* levels, bool writeAll)
    : m_archive(archive), m_headerText(headerText), m_version(version), m_copyright(copyright), m_artist(artist),
      m_descriptors(descriptors), m_levels(levels)
{
    if (writeAll) {
        Write(0);
        Write(1);
    }
}

TB_ZarvonixTemplateWriter::TB_ZarvonixTemplateWriter(DB_Archive& archive, TB_ZarvonixTemplateReader& reader,
                                                     bool writeAll)
    : m_archive(archive)
{
    // Only a reader that has read nothing is read here, and its body only after a header; a reader
    // already past that point is copied as it stands.
    if (reader.GetState() == TB_ZarvonixTemplateReader::kNothingRead) {
        reader.Read(0);
        if (reader.GetState() == TB_ZarvonixTemplateReader::kHeaderRead)
            reader.Read(1);
    }
    m_headerText = reader.GetHeaderText();
    // "1.2" maps to format 31 in FormatOfVersion, which WriteHeader then sets on the archive.
    m_version = CurrentVersion();
    m_copyright = reader.GetCopyright();
    m_artist = reader.GetArtist();
    // The lists are borrowed, not detached: the reader still owns them, so it has to stay alive
    // until WriteBody has run.
    m_descriptors = reader.GetLevelDescriptors(false);
    m_levels = reader.GetLevels(false);
    if (writeAll) {
        Write(0);
        Write(1);
    }
}

UT_String TB_ZarvonixTemplateWriter::HeaderText() { return TB_ZarvonixTemplateReader::HeaderText(); }

void TB_ZarvonixTemplateWriter::Write(int part)
{
    if (part == 0)
        WriteHeader();
    else if (part == 1)
        WriteBody();
}

void TB_ZarvonixTemplateWriter::WriteHeader()
{
    if (m_state != kNothingWritten)
        return;
    // The version text tells a reader the format of everything after it.
    if (const int32_t format = TB_ZarvonixTemplateReader::FormatOfVersion(m_version))
        m_archive.SetVersion(format);
    m_archive.WriteCString(m_headerText.c_str());
    m_archive.WriteCString(m_version.c_str());
    m_archive << m_copyright << m_artist;
    m_state = kHeaderWritten;
}

void TB_ZarvonixTemplateWriter::WriteBody()
{
    // Without a written header the body is skipped, and the state stays where it was.
    if (m_state != kHeaderWritten)
        return;
    m_archive.WriteObject(m_descriptors);
    m_archive.WriteObject(m_levels);
    m_state = kBodyWritten;
}
