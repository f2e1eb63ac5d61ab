/*
 * Wraps one export component. create positions an enumerator on the first match and keeps it, and
 * every description is read from it. writeToFile builds a movie builder for each export, runs its
 * settings dialog only for custom settings, writes the movie and deletes the builder.
 */
#include "Export/QTExporter.h"

#include "MovieExport/MMX_MovieBuilderEntryPoints.h"
#include "MovieExport/MMX_MovieBuilderPref.h"
#include "MovieExport/QT_Exception.h"

std::unique_ptr<QTExporter> QTExporter::create(uint32_t type, uint32_t subtype)
{
    QTComponentsEnumerator desc(type, subtype);
    // A type or subtype with no matching component gives null rather than an exporter with nothing
    // current.
    if (!desc.next())
        return nullptr;
    return std::unique_ptr<QTExporter>(new QTExporter(std::move(desc)));
}

int32_t QTExporter::writeToFile(const std::string& path, ExportReport* report)
{
    if (report)
        report->reset();
    const std::string title = exportProgressTitle();
    // The second argument is 1 only for default settings, and the last is 1 only for a full-movie
    // range.
    MMX_MovieBuilderRef builder =
        MMX_MovieBuilder_new(componentSubtype(), exportSettingsVariant() == kExportDefaultSettings ? 1 : 0, nullptr,
                             title.c_str(), exportRangeVariant() == kExportFullMovie ? 1 : 0);
    if (!builder)
        return 0;
    // Starting at -1 makes a cancelled dialog return -1 with nothing written. The builder is
    // deleted on every path once it exists.
    int32_t result = -1;
    // Cancelling the settings is cancelling the export: nothing is written.
    if (exportSettingsVariant() != kExportCustomSettings || MMX_MovieBuilder_runSettingsDialog(builder) == 1)
        result = MMX_MovieBuilder_writeMovie(builder, path.c_str());
    MMX_MovieBuilder_delete(builder);
    return result;
}

void QTExporter::launchPlayerForFile(const std::string& path, const ExportReport&)
{
    PlayMovieInPlaybackWindow(path, true, false, std::nullopt, true, false);
}

bool QTExporter::hasStoredRecentSettings() const { return MMX_MovieBuilderPref_hasStoredSettings(componentSubtype()); }

bool QTExporter::canLaunchPlayer() const { return componentSubtype() != QT_FourCC("grex"); }
