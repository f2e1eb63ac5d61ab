/*
 * Connects the engine libraries to the window side by handing them tool factories, responders, and
 * callbacks for editors, playback, export, sound and thumbnails. The single function runs the tool
 * installs first and then fills each extension point with a lambda or a free function. Several
 * lambdas look up the current document each time they run, not when installed, so they act on
 * whichever project is open at that moment. A lambda that finds no document falls back to a
 * neutral answer instead of failing.
 */
#include "Startup/WindowSideInstalls.h"

#include "CanvasViews/InteractivePlaybackResponder.h"
#include "ColorUI/CurveEditorLaunch.h"
#include "ColorUI/Spline1DEditor.h"
#include "DrawTool/DrawingToolManagerResponder.h"
#include "Multimedia/MMX_PlaybackController.h"
#include "Multimedia/MMX_PlaybackCtrlDocument.h"
#include "Multimedia/MovieExportSettingsDialog.h"
#include "Multimedia/AppendDelegate.h"
#include "Multimedia/ExportDelegate.h"
#include "Multimedia/ExportFlashController.h"
#include "Multimedia/FlashMovieExporterOptionsController.h"
#include "Multimedia/PlayMovieFile.h"
#include "Multimedia/QTExportController.h"
#include "Multimedia/QTPlaybackController.h"
#include "Multimedia/PlaybackDrawTrace.h"
#include "ScenePlanning/SP_ScenePlanningToolManagerResponder.h"
#include "Shell/CCorvaneApp.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ProjectDocumentController.h"

#include "Document/CCorvaneDocImp.h"
#include "Document/FL_FlashExportDocument.h"
#include "Export/Exporter.h"
#include "Export/FlashMovieExporter.h"

#include "Controls/DS_MakeDrawingThumbnail.h"
#include "Controls/InteractivePlaybackResponderEntryPoints.h"
#include "Edit/SE_SoundLevelEditorDialog.h"
#include "LipSyncAlgorithm.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundEngine.h"
#include "MovieExport/MMX_MovieBuilder.h"
#include "Manager/DT_ToolFactory.h"
#include "Manager/SP_SceneToolFactory.h"
#include "Manager/SP_StandardSceneToolFactory.h"
#include "OpenWaveDialogController.h"
#include "SE_SoundLevelEditorController.h"
#include "SheetCaches/DS_ThumbnailCache.h"
#include "Tools/DT_StandardToolFactory.h"

void WindowSideInstalls_install()
{
    // Function-local statics are built once, on the first call, and live until the program ends,
    // so the addresses handed to the tool setters below stay valid for as long as the engine uses
    // them.
    static DT_StandardToolFactory drawingTools;
    static SP_StandardSceneToolFactory sceneTools;
    DT_SetToolFactory(&drawingTools);
    DrawingToolManagerResponder::install();
    SP_SetSceneToolFactory(&sceneTools);
    SP_ScenePlanningToolManagerResponder::install();
    InteractivePlaybackResponder_installWindowSide();
    MMX_SetPlaybackWindowHooks(MMX_PlaybackController_windowHooks());
    PlaybackDrawTrace_install();
    // The curve tabs' edit buttons open the value curve editor.
    CurveEditor_setValueRunner([](int32_t type) { Spline1DEditor::run(type); });
    // Forwards the Play menu's request unchanged. The document and both flags come from the
    // caller, not from the current document.
    CCorvaneApp_setDocumentPlayer([](CCorvaneDocImp* document, bool scenePlanning, bool wholeMovie) {
        MMX_PlaybackCtrl_playDocument(document, scenePlanning, wholeMovie);
    });
    // Movies are written as the open document's drawing view frames them.
    MMX_MovieBuilder::SetDocumentViewTransform([] {
        // Resolved per call: with no open document, or a document without an implementation, the
        // movie is framed with the identity matrix.
        CCorvaneDoc* document = CCorvaneApp_currentDocument();
        CCorvaneDocImp* imp = document ? document->docImp() : nullptr;
        return imp ? imp->GetDrawingViewTransform() : UT_Matrix4::Identity();
    });
    MMX_MovieBuilder::SetSettingsDialogRunner(MovieExportSettingsDialog_run);
    CCorvaneApp_setMovieExporter(QTExportController_exportMovie);
    CCorvaneApp_setExportCommand("onExport:", ExportDelegate_runExportCommand);
    CCorvaneApp_setExportCommand("onFlashExport:", ExportFlashController_exportFlash);
    CCorvaneApp_setExportCommand("appendMovie:", AppendDelegate_runAppendCommand);
    // The writer exports the current document, so the path, quality and range are the only inputs
    // the exporter supplies.
    FlashMovieExporter::setWriter([](const std::string& path, int quality, bool fullMovie, std::string* report) {
        CCorvaneDoc* document = CCorvaneApp_currentDocument();
        CCorvaneDocImp* imp = document ? document->docImp() : nullptr;
        // No open document means nothing is written, and 0 is answered.
        if (!imp)
            return 0;
        UT_String text;
        // The exporter collects report text only when the caller passed somewhere to put it.
        // Without a report pointer it receives null.
        const int result = FL_FlashExport_ExportFlashmovie(imp, UT_String(path.c_str()), quality, fullMovie,
                                                           report ? &text : nullptr);
        // The report is appended to, not replaced, so text the caller already gathered is kept.
        if (report)
            *report += text.str();
        return result;
    });
    FlashMovieExporter::setOptionsRunner(FlashMovieExporterOptionsController::runForExporter);
    Exporter_setPlayer([](const std::string& path, bool autoPlay, bool everyFrame, const ExportReport& report,
                          bool sizesToFit, bool swf) {
        // Each playback request builds its own controller, so two movies played in turn do not
        // share one.
        CorvaneCommandHandling_playMovieFile(new QTPlaybackController, path, autoPlay, everyFrame, report,
                                             sizesToFit, swf);
    });
    // The exposure sheet's and the timeline's sound edits open the editor's window.
    SE_SoundLevelEditor_SetPresenter(
        [](std::vector<AS_SoundElement>& elements, int32_t frameCount, int32_t frameRate, uint32_t color) {
            return SE_SoundLevelEditorController::doDialog(elements, frameCount, frameRate, color);
        });
    // Sound levels and the sound-level editor find mouth shapes with the
    // recogniser, behind its progress panel.
    AS_SoundLevel::SetLipSyncDetector(LipSync_DetectForSoundLevel);
    // Adapts the dialog's std::string answer to the UT_String the sound engine expects. An empty
    // answer is passed through as an empty UT_String.
    MMX_SoundEngine::GetInstance().SetChooser([] { return UT_String(OpenWaveDialog_chooseFile().c_str()); });
    // The exposure sheet's cells show the pictures the static light table
    // makes.
    DS_ThumbnailCache::InstallDrawer(DS_MakeDrawingThumbnail);
}
