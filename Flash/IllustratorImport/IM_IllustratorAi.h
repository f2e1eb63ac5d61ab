#pragma once

#include "Color/GR_Color.h"
#include "Geometry/UT_Point.h"
#include "Illustrator/IM_PageActions.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_StrokeData.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CM_PaletteList;
class DT_VectorToolContext;
class IM_ColorPalette;
class IM_GradientIndex;
class UT_UndoRedoManager;

// One import of the painted paths of an Illustrator file (5.0 to 8.0) into
// the drawing of the current cell, made when the cell has none. Colours land
// in a new palette; the paths of one group share a layer, every other path
// has its own. The whole import is one undo step, "Illustrator Import";
// any failure leaves drawing, palettes and history as they were.
class IM_IllustratorAi : public IM_PageActions
{
public:
    IM_IllustratorAi(const std::string& path, CM_PaletteList* paletteList, UT_UndoRedoManager* history);
    ~IM_IllustratorAi() override;
    IM_IllustratorAi(const IM_IllustratorAi&) = delete;
    IM_IllustratorAi& operator=(const IM_IllustratorAi&) = delete;

    // 1 when Import may run.
    int32_t GetStatus() const { return m_status; }
    void Import();

    // The grammar's actions.
    void TransformPoint(double& x, double& y) const;
    void ClearPath() override;
    void AddPoint(double x, double y, bool anchor) override;
    void AddCurrentPoint(bool anchor) override;
    void FinishPath(bool filled) override;
    void SetPenType(int type) override;
    void SetColor(int which, const IM_CMYK& cmyk, const CM_RGBA* rgba) override;
    void SetStrokeColor(const GR_ColorRef& color);
    void SetFillColor(const GR_ColorRef& color);
    void SetLineWidth(double width) override;
    void SetInGroup(int inGroup) override;
    void ApplyGradient(const std::string& text, double x0, double y0, double angle, double length) override;
    void AddNotImported(const std::string& kind) override;

    bool ReadGradient(const std::string& name);
    // The colour style of a gradient stop line: the integer behind its fourth
    // blank from the end; -1 when it has fewer blanks.
    static int StopColorStyle(const std::string& line);

    const std::vector<std::string>& GetNotImported() const { return m_notImported; }
    // True once the paths reached the drawing.
    bool HasImported() const { return m_imported; }
    // Characters of the file read to find and read gradient definitions.
    uint64_t GetGradientCharactersExamined() const;

private:
    // One painted path: a path of more points than a stroke can index is
    // cut at anchors into several strokes, which keep one layer.
    struct PendingStroke {
        std::vector<GR_StrokeData> pieces;
        int32_t inGroup = 0;
    };

    bool CheckHeader();
    bool RunParser(int64_t start);
    bool StrokesWithinRange();
    void CommitStrokes(bool existed);
    void RemovePalette();
    void Alert(const char* messageKey);

    DT_VectorToolContext* m_toolContext = nullptr;
    GR_LineStyle m_pen{0, 0, 1.0};
    UT_UndoRedoManager* m_history = nullptr;
    std::unique_ptr<IM_ColorPalette> m_palette;
    GR_ColorRef m_fillColor;
    int32_t m_inGroup = 0;
    double m_originX = 308.5;
    double m_originY = 394.5;
    std::vector<PendingStroke> m_pending;
    std::vector<UT_Point2f> m_points;
    std::vector<uint32_t> m_anchors;
    float m_highestVersion = 8.0f;
    float m_lowestVersion = 5.0f;
    std::string m_path;
    double m_scaleX = 4.8;
    double m_scaleY = 4.8;
    std::string m_title = "Illustrator Import";
    int32_t m_status = 0;
    std::vector<std::string> m_notImported;
    bool m_groupOpen = false;
    bool m_imported = false;
    // Gradient names already looked for in vain: not read again.
    std::set<std::string> m_missingGradients;
    // The setup's gradient definitions, indexed at the first gradient use.
    std::unique_ptr<IM_GradientIndex> m_gradients;
};
