/*
 * Turns a list of bitmap files into vector drawings placed in new cells of a vector level. The
 * constructor gathers the project's history and palette list and builds an import palette. Run
 * then takes each path through ImportFile (load, convert to grey, filter, threshold into m_image),
 * Vectorize (flip, invert, trace, then FitStrokes into m_strokes) and MakeDrawing, which fills a
 * cell created on the spot. m_image and m_strokes hold only the latest file's results and are
 * replaced on each pass. After the loop, one undo group records the palette and a removal of the
 * cells made.
 */
#include "ImportCommands/DC_BitmapVectorizationImport.h"

#include "ImportCommands/DC_ImportCells.h"

#include "Bitmap/BM_PixelMap.h"
#include "CellCommands/DC_CreateCellsCommand.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Color/CColorList.h"
#include "Color/CM_Color.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Convert/BM_Convert.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Fitting/GR_PathUtilities.h"
#include "ImageFiles/BM_ImageImport.h"
#include "Import/IM_ColorPalette.h"
#include "Import/IM_Filter.h"
#include "Interface/CProgressWnd.h"
#include "Interface/MessagePanel.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Text/LocalizedText.h"
#include "Tracing/GR_Bitmap2Vector.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

DC_BitmapVectorizationImport::DC_BitmapVectorizationImport(const AS_DopeSheetCellIterator& target,
                                                           const std::vector<UT_String>* paths,
                                                           CAnimationSetObj* project)
    : m_paths(paths), m_colors(std::make_unique<CColorList>()), m_target(target), m_project(project)
{
    // Any missing input leaves the importer not ready, and Run then returns 1 without importing.
    if (!m_paths || m_paths->empty() || !m_project) {
        m_ready = 0;
        return;
    }
    m_history = m_project->GetCommandHistory();
    m_paletteList = m_project->GetPaletteList();
    // Without a scene, the palette is built for scene id 0.
    const int32_t sceneId = m_target.GetScene() ? m_target.GetScene()->GetSceneId() : 0;
    m_palette = std::make_unique<IM_ColorPalette>(CString_localizedString("IDS_BITMAP_IMPORT_PALETTE_NAME"),
                                                  m_paletteList, m_history, sceneId);
    m_filters = std::make_unique<IM_Filter>();
    // A builder that produced no palette also marks the importer not ready, so Run imports
    // nothing.
    if (!m_palette->GetPalette())
        m_ready = 0;
}

DC_BitmapVectorizationImport::~DC_BitmapVectorizationImport() = default;

std::vector<int32_t> DC_BitmapVectorizationImport::BuildFilterList(int32_t bits)
{
    std::vector<int32_t> ids;
    // Ids come out in this fixed order whatever the bit order: bits 34 (32 and 2) give {2, 32}.
    // Bits other than these five are ignored.
    for (int32_t id : {2, 4, 32, 128, 1})
        if (bits & id)
            ids.push_back(id);
    return ids;
}

void DC_BitmapVectorizationImport::ApplyFilter(const IM_FilterContainer* filter, const BM_PixelMap<BM_PixelGray8>& source,
                                               BM_PixelMap<BM_PixelGray8>& destination)
{
    // No kernel (id 1 asks for none) or one without its values: nothing.
    if (!filter || filter->GetId() == 1 || filter->GetWidth() != 3 || filter->GetHeight() != 3)
        return;
    const float* kernel = filter->GetValues();
    const uint32_t w = source.GetWidth(), h = source.GetHeight();
    // Images smaller than 3 x 3, or of different sizes, are left untouched. The loops stop two
    // short in each direction so the window never reads past the edge: a 5 x 4 image writes only x
    // 0..2 and y 0..1.
    if (w < 3 || h < 3 || destination.GetWidth() != w || destination.GetHeight() != h)
        return;
    for (uint32_t y = 0; y + 2 < h; ++y)
        for (uint32_t x = 0; x + 2 < w; ++x) {
            float sum = 0.0f;
            for (uint32_t i = 0; i < 3; ++i)
                for (uint32_t j = 0; j < 3; ++j)
                    sum += kernel[i * 3 + j] * static_cast<float>(*source.GetPixelAddress(x + j, y + i));
            *destination.GetPixelAddress(x, y) = static_cast<uint8_t>(std::clamp(sum, 0.0f, 255.0f));
        }
}

void DC_BitmapVectorizationImport::Threshold(const BM_PixelMap<BM_PixelGray8>& grey)
{
    const uint32_t w = grey.GetWidth(), h = grey.GetHeight();
    // Each call builds a new image, replacing the previous file's result.
    m_image = std::make_unique<BM_PixelMap<BM_Pixel1>>(w, h);
    if (m_image->IsEmpty())
        return;
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = m_image->GetPixels() + size_t(y) * m_image->GetRowBytes();
        for (uint32_t x = 0; x < w; ++x)
            if (*grey.GetPixelAddress(x, y) >= m_threshold)
                row[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
    }
}

bool DC_BitmapVectorizationImport::ImportFile(const std::vector<int32_t>& filters, const UT_String& path)
{
    std::unique_ptr<BM_PixelMap<BM_PixelArgb32>> image(BM_ImportFile(path.c_str()));
    // An unreadable or empty file raises a critical alert and yields false, so Run moves on to the
    // next path.
    if (!image || image->IsEmpty()) {
        MessagePanel_runCriticalAlert("IM_ErrorVectorize", "IM_ErrorLoadingFile");
        return false;
    }
    BM_PixelMap<BM_PixelGray8> a;
    if (!BM_Convert(a, *image) || a.IsEmpty()) {
        MessagePanel_runCriticalAlert("IM_ErrorVectorize", "IM_ErrorLoadingFile");
        return false;
    }
    // The colour image is released once the grey copy exists, so only the grey buffers remain.
    image.reset();
    // b starts as a copy of a so the two buffers can alternate: a found filter reads from and
    // writes to, then the pointers swap so from is read next.
    BM_PixelMap<BM_PixelGray8> b(a);
    BM_PixelMap<BM_PixelGray8>* from = &a;
    BM_PixelMap<BM_PixelGray8>* to = &b;
    for (int32_t id : filters) {
        const IM_FilterContainer* filter = m_filters->Find(id);
        // An id the filter set does not know is skipped without a swap.
        if (!filter)
            continue;
        ApplyFilter(filter, *from, *to);
        std::swap(from, to);
    }
    Threshold(*from);
    // The scale maps the image width onto 5000 units: a 1000-pixel width gives 5.0, which
    // FitStrokes applies to every point.
    m_scale = 5000.0 / static_cast<double>(from->GetWidth());
    return m_image && !m_image->IsEmpty();
}

void DC_BitmapVectorizationImport::Vectorize()
{
    m_strokes.clear();
    if (!m_image || m_image->IsEmpty())
        return;
    // Works on a copy so m_image keeps the thresholded result.
    BM_PixelMap<BM_Pixel1> ink(*m_image);
    const uint32_t h = ink.GetHeight();
    const size_t rowBytes = ink.GetRowBytes();
    std::vector<uint8_t> swap(rowBytes);
    // Swaps rows top for bottom in place, so row 0 becomes the last row; with an odd height the
    // middle row stays where it is.
    for (uint32_t y = 0; y < h / 2; ++y) {
        uint8_t* top = ink.GetPixels() + size_t(y) * rowBytes;
        uint8_t* bottom = ink.GetPixels() + size_t(h - 1 - y) * rowBytes;
        std::memcpy(swap.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, swap.data(), rowBytes);
    }
    // Inverting every byte sets the pixels that fell below the threshold, so the dark ink is what
    // the tracer sees.
    for (size_t k = 0; k < rowBytes * h; ++k)
        ink.GetPixels()[k] = static_cast<uint8_t>(~ink.GetPixels()[k]);
    // The tracer clears a two-pixel frame: smaller images hold no outline.
    if (ink.GetWidth() < 2 || h < 2)
        return;
    std::vector<GR_StrokeData*> traced;
    // The tracer hands back raw stroke pointers in traced; FitStrokes takes ownership of each one.
    GR_Bitmap2Vector<BM_Pixel1> tracer(&ink);
    tracer.Vectorize(traced, *m_colors);
    FitStrokes(traced);
}

void DC_BitmapVectorizationImport::FitStrokes(std::vector<GR_StrokeData*>& traced)
{
    GR_BezierPath2dFitter fitter(2.5, 3, 0, 1, 1, 1, 0, 3, 100.0);
    for (GR_StrokeData* raw : traced) {
        // Each raw stroke is wrapped at once, so it is freed if dropped and is owned by m_strokes
        // afterwards.
        std::unique_ptr<GR_StrokeData> stroke(raw);
        GR_SmoothPath(stroke->path, 1);
        fitter.Fit(stroke->path, stroke->path, 0);
        // After smoothing and fitting, points move from pixels to drawing units centred on the
        // origin: with width 1000 (scale 5), x 0..1000 becomes -2500..2500 and y 0..750 becomes
        // -1875..1875.
        for (UT_Point2f& p : stroke->path.points) {
            p.x = static_cast<float>(p.x * m_scale - 2500.0);
            p.y = static_cast<float>(p.y * m_scale - 1875.0);
        }
        m_strokes.push_back(std::move(stroke));
    }
    // Clearing traced leaves no pointers to strokes that m_strokes now owns.
    traced.clear();
}

GR_VectorDrawingObj* DC_BitmapVectorizationImport::MakeDrawing() const
{
    auto* drawing = new GR_VectorDrawingObj;
    auto* layer = new GR_Layer;
    drawing->InsertLayer(layer, 0);
    for (const auto& data : m_strokes) {
        // A stroke the layer refuses is deleted here; the source data in m_strokes is untouched
        // either way.
        auto* stroke = new GR_VectorStroke(*data, layer);
        if (!layer->AddStroke(stroke))
            delete stroke;
    }
    // Derived data is rebuilt once, after every stroke has been added.
    layer->RebuildDerivedData();
    return drawing;
}

int32_t DC_BitmapVectorizationImport::Run(int32_t threshold, int32_t filterBits, int32_t skip)
{
    // The count is reset so GetHandledCount reports this run only; Run returns 1 on every path, so
    // callers read the count instead.
    m_handled = 0;
    if (!m_ready)
        return 1;
    AS_DopeSheetCellIterator cell = m_target;
    // With a selected range, the import starts at its first cell.
    if (!cell.IsDefaultRange())
        cell.GoToRangeStart();
    // Vector drawings belong in a vector level only.
    if (!dynamic_cast<AS_VectorGraphicLevelObj*>(cell.GetLevel()))
        return 1;
    const AS_CellPos start = cell.GetCell();
    const int32_t sceneId = cell.GetScene()->GetSceneId();
    DS_CellRange options;
    options.mode = 1;

    CProgressWnd progress;
    progress.CreateModal(nullptr, CString_localizedString("IDS_VECTORIZE_BMP"));
    // The step splits 50 units among the files, and each file steps twice: 4 files step by 12, for
    // 96 in all, while more than 50 files give a step of 0.
    progress.SetRange(0, 100, 50 / static_cast<int32_t>(std::max<size_t>(m_paths->size(), 1)));
    progress.SetText(CString_localizedString("IDS_Import"));
    progress.PeekAndPump();
    if (progress.IsCancelled())
        return 1;

    m_threshold = threshold;
    const std::vector<int32_t> filters = BuildFilterList(filterBits);
    // With skip set, no file is read and no black is added; whatever image is already in m_image
    // is traced again for each path.
    if (!skip) {
        // The ink colour goes into the import palette and is handed to m_colors, the colour list
        // Vectorize passes to the tracer.
        if (CM_Color* black = m_palette->AddColor(CM_RGBA(0, 0, 0, 255)))
            m_colors->TransformSolid(black);
    }
    for (m_position = 0; m_position < m_paths->size(); ++m_position) {
        // A file that cannot be read makes no cell: the next one goes where
        // it would have gone, and the previous image is never traced again.
        if (!skip && !ImportFile(filters, (*m_paths)[m_position]))
            continue;
        // Guards the skip case when no image has been loaded yet.
        if (!m_image)
            continue;
        progress.PeekAndPump();
        if (progress.IsCancelled())
            break;
        progress.StepIt();
        Vectorize();
        progress.PeekAndPump();
        if (progress.IsCancelled())
            break;
        // The cell is made by running the command directly, without recording it; the removal
        // recorded below is what undoes it.
        DC_CreateCellsCommand create(m_project, 1, 1, 1, cell, options, 0, sceneId);
        create.Execute();
        AS_DopeSheetDrawingObj* drawing = cell.GetDrawing();
        // A cell with no drawing ends the loop, and the cells already made are kept.
        if (!drawing)
            break;
        drawing->ClearDrawing();
        drawing->SetDrawing(MakeDrawing());
        ++m_handled;
        progress.StepIt();
        // The next cell is chosen from the level's exposure, while start.level keeps the column
        // fixed.
        if (const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(cell.GetLevel()))
            cell.SetCell(DC_ImportCells_NextFrame(*level, cell.GetFrame()), start.level);
        progress.PeekAndPump();
        if (progress.IsCancelled())
            break;
    }

    // Only what was made is undone: with no cell made nothing is recorded.
    if (m_handled == 0 || !m_history)
        return 1;
    // Adding the palette and the removal share one group, so a single undo reverts both.
    m_history->BeginGroup();
    m_palette->AddPaletteToProject(m_undoTitle.c_str());
    AS_DopeSheetCellIterator made = m_target;
    // The recorded range covers m_handled frames from the start cell: start frame 10 with 3 cells
    // made covers frames 10..12.
    made.Set(cell.GetScene(), cell.GetOrder(), start, {start.frame + m_handled - 1, start.level}, start);
    DS_CellRange removal;
    removal.removal = 0;
    m_history->AddUndo(std::make_unique<DC_RemoveCellsCommand>(m_project, 1, made, removal, 0, sceneId),
                       m_undoTitle.c_str());
    m_history->EndGroup(m_undoTitle.c_str());
    return 1;
}

int32_t DC_BitmapVectorizationImport_ImportBitmaps(const AS_DopeSheetCellIterator& target,
                                                   const std::vector<UT_String>& paths, CAnimationSetObj* project,
                                                   int32_t threshold, int32_t filterBits)
{
    std::vector<UT_String> images;
    std::string skipped;
    // Names the image import does not accept are gathered by file name only, one per line, for a
    // single alert.
    for (const UT_String& path : paths) {
        if (BM_IsImportableImageName(path.c_str())) {
            images.push_back(path);
            continue;
        }
        if (!skipped.empty())
            skipped += "\n";
        skipped += std::filesystem::path(path.str()).filename().string();
    }
    // A file left out silently looks like a vectorisation that failed.
    if (!skipped.empty())
        MessagePanel_runInformationalAlert("IM_ErrorVectorize", "DS_VectorizeSkippedFiles", nullptr, nullptr, nullptr,
                                           {skipped});
    if (images.empty())
        return 0;
    // The importer keeps only a pointer to the path list, and images outlives it here as a local.
    DC_BitmapVectorizationImport importer(target, &images, project);
    if (!importer.IsReady())
        return 0;
    // The threshold and filter bits pass through as given; skip 0 means every file is read.
    importer.Run(threshold, filterBits, 0);
    return importer.GetHandledCount();
}
