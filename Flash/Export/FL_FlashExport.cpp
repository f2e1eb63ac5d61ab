/*
 * Runs one Flash export from start to finish. It opens a modal progress window and builds an
 * FL_ExportContext from the set's frame rate, palettes and camera size, falling back to 500 by 375
 * when the set has no settings. It then exports scenes by one of three paths. Cancellation is
 * checked once, after exporting. Only an uncancelled export is written, and only a written one
 * shows its warnings and appends its size report. The context is destroyed before the progress
 * window because it keeps a pointer to it.
 */
#include "Export/FL_FlashExport.h"

#include "Export/CFlashProgressWnd.h"
#include "Export/FL_ExportContext.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Interface/MessagePanel.h"
#include "Project/AS_Settings.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "String/CheckedFormat.h"

#include <memory>
#include <string>

namespace {

// Joins every warning, one per line, into a single alert; nothing is shown when there are none.
void ShowWarnings(const FL_ExportContext& context)
{
    if (context.GetWarnings().empty())
        return;
    std::string text;
    for (const UT_String& warning : context.GetWarnings())
        text += std::string(warning.c_str()) + "\n";
    MessagePanel_runCriticalAlert(nullptr, "FL_Report_Warnings", "OKButton", nullptr, nullptr, {text});
}

void AppendReport(FL_ExportContext& context, UT_String& report)
{
    FL_SizeReporter& reporter = context.GetSizeReporter();
    // The report is the reporter's title, then the localized header, then one line per entry;
    // sorting first puts each entry after its parent and the Other entry last.
    std::string text = std::string(reporter.GetTitle().c_str()) + "\n" + UT_String::Localized("FL_Report_SizeHeader").str();
    context.SortReport();
    for (size_t i = 0; i < reporter.GetItemCount(); ++i) {
        const FL_SizeReportItem& item = reporter.GetItem(int(i));
        // Four spaces per level below the top: an entry of depth 3 gets eight.
        for (int d = 1; d < reporter.GetDepth(int(i)); ++d)
            text += "    ";
        // Bits become whole bytes by integer division: 20 bits print as 2.
        text += std::string(item.name.c_str()) + "\t" + CheckedFormat("%i", {(long long)(item.bits / 8)}) + "\n";
    }
    report += text.c_str();
}

} // namespace

int FL_FlashExport_ExportFlashmovie(const FL_ExportSource& source, const UT_String& path, int jpegQuality,
                                    bool wholeMovie, UT_String* report)
{
    CAnimationSetObj* set = source.animationSet;
    // With no set, or no visible scene for the flag, this returns 0 before any window opens.
    if (!set || !set->HasVisibleScene(wholeMovie ? 1 : 0))
        return 0;

    auto progress = std::make_unique<CFlashProgressWnd>();
    progress->CreateModal(nullptr, UT_String::Localized("FL_ProgressExportTitle"));
    progress->SetText(UT_String(
        CheckedFormat(UT_String::Localized("FL_ProgressExportProgress").str(), {std::string(path.c_str())}).c_str()));
    progress->PeekAndPump();

    int width = 500, height = 375;
    if (const AS_Settings* settings = set->GetSettings()) {
        width = settings->m_cameraWidth;
        height = settings->GetCameraHeight();
    }
    auto context = std::make_unique<FL_ExportContext>(source.scenePlanning, set->GetFrameRate(), width, height,
                                                      jpegQuality, set->GetPaletteList(), progress.get());
    if (wholeMovie) {
        // Outside scene planning too: every visible scene over its whole
        // length, the selection being the current scene's alone.
        for (int i = 0; i < set->GetSceneCount() && progress->Continue(); ++i) {
            CDopeSheetObj* scene = set->GetSceneAt(i);
            if (scene && scene->IsVisible())
                context->ExportScene(scene, nullptr, source.viewTransform);
        }
    } else if (source.scenePlanning) {
        context->ExportScene(set->GetCurrentScene(), source.settings, source.viewTransform);
    } else {
        context->ExportCurrentScene(AS_GetCurrentCell(), nullptr, source.viewTransform);
    }

    int result = 1;
    // A cancel gives -1 and writes nothing, so a file already at the path stays as it was.
    if (!progress->Continue()) {
        result = -1;
    } else {
        std::string error;
        if (!context->WriteMovie(path, error)) {
            MessagePanel_runCriticalAlert(nullptr, "FL_ExportWriteFailed", "OKButton", nullptr, nullptr,
                                          {std::string(path.c_str()), error});
            result = 0;
        } else {
            ShowWarnings(*context);
            if (report)
                AppendReport(*context, *report);
        }
    }
    context.reset();
    progress.reset();
    return result;
}
