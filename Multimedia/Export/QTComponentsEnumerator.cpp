/*
 * Enumerates movie-export components by stepping through a subtype list fetched on the first call
 * to next(). It skips entries of another subtype, entries whose component cannot be opened, and
 * entries offering neither video nor sound media. m_index marks the current entry, with -1 before
 * the first or after the end. The describing methods reopen the component by subtype on each call
 * and return none while nothing is current.
 */
#include "Export/QTComponentsEnumerator.h"

#include "Export/ExportTexts.h"
#include "MovieExport/MMX_ExportComponent.h"
#include "MovieExport/QT_Exception.h"

QTComponentsEnumerator::QTComponentsEnumerator(uint32_t type, uint32_t subtype) : m_type(type), m_subtype(subtype)
{
}

bool QTComponentsEnumerator::next()
{
    // The flags are cleared first, so after next() returns false canProcessVideo and
    // canProcessSound report false.
    m_videoEnabled = m_soundEnabled = false;
    // The list is fetched only at the start of a pass. Any type other than movie export gets an
    // empty list, so next() returns false at once.
    if (m_index < 0)
        m_found = m_type == kMovieExportType ? MMX_ExportComponentSubtypes() : std::vector<uint32_t>{};
    for (++m_index; m_index < int(m_found.size()); ++m_index) {
        const uint32_t subtype = m_found[size_t(m_index)];
        if (m_subtype != 0 && subtype != m_subtype)
            continue;
        const std::unique_ptr<MMX_ExportComponent> component = MMX_OpenExportComponent(subtype);
        if (!component)
            continue;
        for (const MMX_ExportMediaEntry& entry : component->GetMediaList()) {
            // The flags accumulate over the whole media list, so one video entry and one sound
            // entry together enable both.
            m_videoEnabled = m_videoEnabled || entry.mediaType == QT_FourCC("vide");
            m_soundEnabled = m_soundEnabled || entry.mediaType == QT_FourCC("soun");
        }
        if (m_videoEnabled || m_soundEnabled)
            return true;
    }
    // Resetting here makes the next call start a new pass and fetch the list again.
    m_index = -1;
    m_found.clear();
    return false;
}

uint32_t QTComponentsEnumerator::subtype() const { return m_index < 0 ? 0 : m_found[size_t(m_index)]; }

std::optional<std::string> QTComponentsEnumerator::name() const
{
    if (m_index < 0)
        return std::nullopt;
    const std::unique_ptr<MMX_ExportComponent> component = MMX_OpenExportComponent(subtype());
    if (!component || component->GetName().empty())
        return std::nullopt;
    return component->GetName();
}

std::optional<std::string> QTComponentsEnumerator::decoratedName() const
{
    const std::optional<std::string> plain = name();
    if (!plain)
        return std::nullopt;
    // Both media give the movie prefix. Otherwise sound is checked before video. The plain name is
    // reachable only if neither flag is set.
    if (m_videoEnabled && m_soundEnabled)
        return Export_text("ExportMoviePrefix") + *plain;
    if (m_soundEnabled)
        return Export_text("ExportSoundPrefix") + *plain;
    if (m_videoEnabled)
        return Export_text("ExportVideoPrefix") + *plain;
    return plain;
}

std::optional<std::string> QTComponentsEnumerator::fileExtension() const
{
    if (m_index < 0)
        return std::nullopt;
    const std::unique_ptr<MMX_ExportComponent> component = MMX_OpenExportComponent(subtype());
    // A component that cannot be opened gives an empty extension rather than none.
    return component ? component->GetFileExtension() : std::string();
}

std::optional<std::string> QTComponentsEnumerator::fileType() const
{
    if (m_index < 0)
        return std::nullopt;
    const uint32_t code = subtype();
    // Spells the subtype as four characters, most significant byte first: kMovieExportType would
    // give "spit".
    return std::string{char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

std::string QTComponentsEnumerator::fileCreator() const { return Export_text("ExportFormatQTFileCreator"); }
