/*
 * Builds the list of export formats for the dialog: three fixed entries first, then a separator,
 * then every QuickTime export component found. Each title appears once, and the found titles are
 * sorted by CompareExporterNames. m_names holds the rows in display order, and m_factories pairs
 * titles with factories. factoryForName searches linearly, so the first entry with a title wins.
 * nameAt gives the title at a row and says whether that row can be built.
 */
#include "Export/ExporterRegistry.h"

#include "Export/ExportTexts.h"
#include "Export/QTComponentsEnumerator.h"
#include "Export/iMovieExporter.h"

#include "MovieExport/QT_Exception.h"
#include "String/UnicodeText.h"

#include <algorithm>

namespace {

// Answers the index of the first prefix, in array order, that starts the title, or -1 for none.
// Empty prefixes are skipped, so an untranslated empty key never matches.
int ExporterNameClass(const std::string& title, const std::array<std::string, 3>& prefixes)
{
    for (int i = 0; i < 3; ++i) {
        if (!prefixes[size_t(i)].empty() && title.compare(0, prefixes[size_t(i)].size(), prefixes[size_t(i)]) == 0)
            return i;
    }
    return -1;
}

} // namespace

int CompareExporterNames(const std::string& a, const std::string& b, const std::array<std::string, 3>& prefixes)
{
    const int classA = ExporterNameClass(a, prefixes);
    const int classB = ExporterNameClass(b, prefixes);
    // Titles with no prefix (class -1) sort first, then movie, video and sound titles in that
    // order.
    if (classA != classB)
        return classA < classB ? -1 : 1;
    const size_t skip = classA < 0 ? 0 : prefixes[size_t(classA)].size();
    // Within one class the shared prefix is cut off and the rest compared case-folded, so "Sound
    // AIFF" and "sound aiff" compare equal when "Sound " is that prefix.
    const std::string restA = UnicodeText::ToLower(a.substr(std::min(skip, a.size())));
    const std::string restB = UnicodeText::ToLower(b.substr(std::min(skip, b.size())));
    return restA.compare(restB);
}

void ExporterRegistry::clear()
{
    m_names.clear();
    m_factories.clear();
}

void ExporterRegistry::add(const std::string& title, Factory factory)
{
    m_names.push_back(title);
    // Duplicate titles are not rejected, but factoryForName only ever finds the first of them.
    m_factories.emplace_back(title, std::move(factory));
}

const ExporterRegistry::Factory* ExporterRegistry::factoryForName(const std::string& title) const
{
    for (const auto& [name, factory] : m_factories) {
        if (name == title)
            return &factory;
    }
    return nullptr;
}

void ExporterRegistry::reload()
{
    clear();
    add(Export_text("ExportFormatFlash"), [] { return Exporter::newFlashMovieExporter(); });
    add(Export_text("ExportFormatiMovie"), [] { return Exporter::newiMovieProjectExporter(); });
    add(Export_text("ExportFormatQT"), [] {
        return Exporter::newQTExporter(QTComponentsEnumerator::kMovieExportType, QT_FourCC("MooV"));
    });
    // Every component of the table that takes video or sound: the question
    // of which components to list is settled for all of them.
    std::vector<std::pair<std::string, Factory>> found;
    QTComponentsEnumerator components;
    while (components.next()) {
        const std::optional<std::string> title = components.decoratedName();
        const uint32_t subtype = components.subtype();
        // Skips components with no title, the "MooV" subtype already listed as the fixed QuickTime
        // entry, and titles already in the registry or already found.
        if (!title || subtype == QT_FourCC("MooV") || factoryForName(*title) ||
            std::any_of(found.begin(), found.end(), [&](const auto& entry) { return entry.first == *title; }))
            continue;
        const uint32_t type = components.type();
        // type and subtype are captured by value, because the enumerator moves on before the
        // factory runs.
        found.emplace_back(*title, [type, subtype] { return Exporter::newQTExporter(type, subtype); });
    }
    // With no components found, no separator is added.
    if (found.empty())
        return;
    const std::array<std::string, 3> prefixes = {Export_text("ExportMoviePrefix"), Export_text("ExportVideoPrefix"),
                                                 Export_text("ExportSoundPrefix")};
    // The stable sort keeps enumeration order for titles that compare equal, for example titles
    // that differ only in case.
    std::stable_sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
        return CompareExporterNames(a.first, b.first, prefixes) < 0;
    });
    addSeparator();
    for (auto& [title, factory] : found)
        add(title, std::move(factory));
}

std::optional<std::string> ExporterRegistry::nameAt(int index, bool* valid) const
{
    // Out-of-range rows and rows without a title report valid as true and give no name.
    if (valid)
        *valid = true;
    if (index < 0 || index >= count() || !m_names[size_t(index)])
        return std::nullopt;
    const std::string& title = *m_names[size_t(index)];
    bool ok = factoryForName(title) != nullptr;
    // The iMovie entry can be built only when a DV export component exists.
    if (ok && title == Export_text("ExportFormatiMovie"))
        ok = dvExporterExists();
    if (valid)
        *valid = ok;
    return title;
}

bool ExporterRegistry::dvExporterExists()
{
    // The first next() succeeds only if at least one component of that type and subtype is found.
    QTComponentsEnumerator dv(QTComponentsEnumerator::kMovieExportType, iMovieExporter::kDVSubtype);
    return dv.next();
}
