#pragma once

#include "Cells/AS_DopeSheetCellIterator.h"
#include "String/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

template <class T> class BM_PixelMap;
struct BM_Pixel1;
struct BM_PixelGray8;
class CAnimationSetObj;
class CColorList;
class CM_PaletteList;
class GR_StrokeData;
class GR_VectorDrawingObj;
class IM_ColorPalette;
class IM_Filter;
class IM_FilterContainer;
class UT_UndoRedoManager;

// Turns bitmap files into vector drawings in new consecutive cells of a
// vector level: grey levels, optional 3 x 3 filters, a threshold, tracing and
// curve fitting, the ink in a palette of its own. The whole import is one
// undo step that removes the cells made and the palette.
class DC_BitmapVectorizationImport
{
public:
    DC_BitmapVectorizationImport(const AS_DopeSheetCellIterator& target, const std::vector<UT_String>* paths,
                                 CAnimationSetObj* project);
    ~DC_BitmapVectorizationImport();
    DC_BitmapVectorizationImport(const DC_BitmapVectorizationImport&) = delete;
    DC_BitmapVectorizationImport& operator=(const DC_BitmapVectorizationImport&) = delete;

    // Imports every file (skip set: the current image, once per file); 1.
    int32_t Run(int32_t threshold, int32_t filterBits, int32_t skip);
    int32_t IsReady() const { return m_ready; }

    // Filter ids from the bits, in the order 2, 4, 32, 128, 1.
    static std::vector<int32_t> BuildFilterList(int32_t bits);
    // Loads, filters and thresholds a file into the current 1-bit image;
    // false (after an alert) when it cannot be read.
    bool ImportFile(const std::vector<int32_t>& filters, const UT_String& path);
    // destination(x, y) = the kernel over source(x..x+2, y..y+2), clamped to
    // 0..255 and truncated; the last two rows and columns stay as they were.
    static void ApplyFilter(const IM_FilterContainer* filter, const BM_PixelMap<BM_PixelGray8>& source,
                            BM_PixelMap<BM_PixelGray8>& destination);
    // The current 1-bit image: 1 where the grey is at or above the threshold.
    void Threshold(const BM_PixelMap<BM_PixelGray8>& grey);
    // Traces the current image (rows turned upside down, ink set) into the
    // kept strokes.
    void Vectorize();
    // A new drawing of one layer holding copies of the kept strokes.
    GR_VectorDrawingObj* MakeDrawing() const;

    void SetThreshold(int32_t threshold) { m_threshold = threshold; }
    double GetScale() const { return m_scale; }
    void SetScale(double scale) { m_scale = scale; }
    const BM_PixelMap<BM_Pixel1>* GetCurrentImage() const { return m_image.get(); }
    const std::vector<std::unique_ptr<GR_StrokeData>>& GetStrokes() const { return m_strokes; }
    // Cells the last Run made.
    int32_t GetHandledCount() const { return m_handled; }
    IM_ColorPalette* GetPaletteBuilder() const { return m_palette.get(); }

private:
    void FitStrokes(std::vector<GR_StrokeData*>& traced);

    UT_UndoRedoManager* m_history = nullptr;
    std::unique_ptr<IM_ColorPalette> m_palette;
    std::unique_ptr<IM_Filter> m_filters;
    int32_t m_threshold = 127;
    const std::vector<UT_String>* m_paths;
    int32_t m_ready = 1;
    size_t m_position = 0;
    std::unique_ptr<BM_PixelMap<BM_Pixel1>> m_image;
    std::vector<std::unique_ptr<GR_StrokeData>> m_strokes;
    UT_String m_undoTitle{"Bitmap Vectorization Import"};
    std::unique_ptr<CColorList> m_colors;
    CM_PaletteList* m_paletteList = nullptr;
    AS_DopeSheetCellIterator m_target;
    CAnimationSetObj* m_project;
    double m_scale = 1.0;
    int32_t m_handled = 0;
};

// The exposure sheet's import-and-vectorise action: the paths named as
// images the image import reads (by their last extension, in any case),
// imported at the target when there is at least one; the user is told which
// files were left out. The number of cells made.
int32_t DC_BitmapVectorizationImport_ImportBitmaps(const AS_DopeSheetCellIterator& target,
                                                   const std::vector<UT_String>& paths, CAnimationSetObj* project,
                                                   int32_t threshold, int32_t filterBits);
