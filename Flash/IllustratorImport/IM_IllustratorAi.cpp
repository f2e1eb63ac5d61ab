/*
 * Imports the painted paths of an Illustrator file into the current drawing, using a palette built
 * for the import and a list of pending strokes that reaches the drawing only at the end. The
 * constructor checks the inputs, the tool manager and the file, creates the palette and opens an
 * undo group, which the destructor closes. Import checks the creator header and finds the first
 * layer keyword after the setup. It hands the rest of the file to the page scanner and parser,
 * whose actions transform points, gather colours and cut paths into pieces. It then either commits
 * the palette and strokes or removes the palette. Gradients are read from an index of the file
 * that is built at their first use.
 */
#include "IllustratorImport/IM_IllustratorAi.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Color/CM_Palette.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Illustrator/IM_Decimal.h"
#include "Illustrator/IM_GradientIndex.h"
#include "Illustrator/IM_LineReader.h"
#include "Illustrator/IM_PageParser.h"
#include "Illustrator/IM_PageScanner.h"
#include "Import/IM_ColorPalette.h"
#include "Interface/MessagePanel.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Text/LocalizedText.h"
#include "Tool/DT_ToolContext.h"

#include <sys/stat.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kIM_AlertTitle = "IM_ErrorIllustrator";
// The most points one stroke piece may hold; FinishPath cuts longer paths at anchors so that each
// piece keeps to it.
constexpr size_t kIM_MaxPiecePoints = GR_StrokeData::kMaxStoredPoints;

// The grammar reads the layer section from the line break in front of its
// first keyword: the keyword's length and two.
constexpr int64_t kIM_ScanBack = 17;

// The id of the current set's current scene, or 0 when there is no set or no current scene; the
// palette is made for this scene.
int32_t IM_SceneIdOfCurrentProject()
{
    CAnimationSetObj* set = CAnimationSetObj_GetCurrent();
    if (set && set->GetCurrentScene())
        return set->GetCurrentScene()->GetSceneId();
    return 0;
}

// A stop channel 0..1 as a byte.
uint8_t IM_Channel(float v)
{
    return IM_FractionToByte(v);
}

} // namespace

// Every failed check leaves the status at 0, so Import does nothing and the destructor ends no
// group. Each check shows an alert except the palette one. The undo group is opened only after the
// palette exists, as the last step.
IM_IllustratorAi::IM_IllustratorAi(const std::string& path, CM_PaletteList* paletteList,
                                   UT_UndoRedoManager* history)
    : m_history(history), m_path(path), m_status(1)
{
    if (!paletteList || !history || path.empty()) {
        Alert("IM_InvalidParameters");
        m_status = 0;
        return;
    }
    auto* manager = dynamic_cast<DT_DrawingToolManager*>(DT_GetActiveToolManager());
    if (!manager || !manager->GetVectorContext()) {
        Alert("IM_NotObtainDTM");
        m_status = 0;
        return;
    }
    m_toolContext = manager->GetVectorContext();
    struct stat info {};
    // Only checks that the file exists; the header check and the parser open it again themselves.
    if (::stat(path.c_str(), &info) != 0) {
        MessagePanel_runCriticalAlert(kIM_AlertTitle, "IM_FileNotBeFound", nullptr, nullptr, nullptr, {path});
        m_status = 0;
        return;
    }
    m_pen.SetType(GR_LineStyle::kColorAndWidth);
    m_palette = std::make_unique<IM_ColorPalette>("Illustrator", paletteList, history, IM_SceneIdOfCurrentProject());
    if (!m_palette->GetPalette()) {
        m_palette.reset();
        m_status = 0;
        return;
    }
    ClearPath();
    // The palette's and the strokes' changes from here on fall into one group, which the
    // destructor ends under m_title.
    m_history->BeginGroup();
    m_groupOpen = true;
}

IM_IllustratorAi::~IM_IllustratorAi()
{
    // m_status is assigned only in the constructor, so a group that was opened is ended whether
    // Import succeeded or not.
    if (m_groupOpen && m_status == 1)
        m_history->EndGroup(m_title.c_str());
}

void IM_IllustratorAi::Alert(const char* messageKey)
{
    MessagePanel_runCriticalAlert(kIM_AlertTitle, messageKey);
}

void IM_IllustratorAi::RemovePalette()
{
    if (m_palette)
        m_palette->RemovePalette();
}

// Reads lines, with the reader set to stop at "%%BeginData:", until one holds "%%Creator:", then
// reads one number from that line as the version.
bool IM_IllustratorAi::CheckHeader()
{
    IM_LineReader reader(m_path);
    if (!reader.IsOk())
        return false;
    reader.SetStopText("%%BeginData:");
    reader.SetStopping(true);
    std::string line;
    if (!reader.FindText("%%Creator:", line, 0)) {
        Alert("IM_ErrorNonIllustratorFile");
        return false;
    }
    float version = 0.0f;
    // Ten is the length of "%%Creator:", so the number is read from what follows the keyword; a
    // line no longer than that gives an empty text.
    const std::string rest = line.size() > 10 ? line.substr(10) : std::string();
    if (!IM_LineReader::ReadNumbers(rest, 1, &version)) {
        Alert("IM_ErrorReadIllustratorVersion");
        return false;
    }
    // Both bounds are inclusive: 5.0 and 8.0 pass, while 4.9 and 8.1 fail.
    if (version < m_lowestVersion || version > m_highestVersion) {
        Alert("IM_ErrorReadIllustratorVersion2");
        return false;
    }
    return true;
}

// Every failure path removes the palette so that nothing the import added stays. A header failure
// shows CheckHeader's own alert first and then the general header alert.
void IM_IllustratorAi::Import()
{
    if (m_status != 1)
        return;
    if (!CheckHeader()) {
        Alert("IM_ErrorFileHeader");
        RemovePalette();
        return;
    }
    IM_LineReader reader(m_path);
    if (!reader.IsOk()) {
        RemovePalette();
        return;
    }
    int64_t setupEnd = 0;
    // The layer keyword is searched only from the end of the setup, so a match inside the setup is
    // not taken.
    if (!reader.FindPosition("%%EndSetup", setupEnd, 0)) {
        Alert("IM_ErrorFindTokenEndSetup");
        RemovePalette();
        return;
    }
    int64_t layerStart = 0;
    if (!reader.FindPosition("%AI5_BeginLayer", layerStart, setupEnd)) {
        Alert("IM_ErrorFindTokenBeginLayer");
        RemovePalette();
        return;
    }
    // On failure RunParser has already alerted and removed the palette, so Import returns without
    // listing the objects that were left out.
    if (!RunParser(layerStart - kIM_ScanBack))
        return;
    // A palette with no colours counts as importing nothing: this is reported in the left-out
    // list, and the pending strokes are never committed.
    if (!m_palette->GetPalette() || m_palette->GetPalette()->GetColorCount() == 0) {
        AddNotImported(CString_localizedString("IM_CouldNotImportAnyObjects").str());
        RemovePalette();
    } else if (!StrokesWithinRange()) {
        RemovePalette();
    } else {
        // The drawing first: a cell that cannot have one keeps no palette.
        DT_DrawingToolManager* manager = m_toolContext->GetManager();
        bool existed = false;
        // existed tells whether the cell already had a drawing; CommitStrokes wraps its edit in a
        // command only in that case.
        if (!manager || !manager->CreateDrawingIfNeeded(&existed))
            RemovePalette();
        else if (m_palette->Commit()) {
            // Strokes are added only after the palette committed, and m_imported is then set
            // whatever the number of strokes.
            CommitStrokes(existed);
            m_imported = true;
        }
    }
    // Left-out kinds are reported even after a successful import, each once, since AddNotImported
    // drops repeats.
    if (!m_notImported.empty()) {
        std::string text = CString_localizedString("IM_ErrorNotImported").str();
        for (const std::string& kind : m_notImported)
            text += "- " + kind + "\n";
        MessagePanel_runCriticalAlertWithMessage(CString_localizedString(kIM_AlertTitle).str(), text);
    }
}

// Loads the file from start to its end into memory and parses it in one pass. The scanner reports
// skipped objects to this object, and the parser calls its path actions. A failed parse drops
// every pending stroke and removes the palette, so a partial parse adds nothing.
bool IM_IllustratorAi::RunParser(int64_t start)
{
    std::ifstream file(m_path, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        Alert("IM_ErrorFindFile");
        RemovePalette();
        return false;
    }
    // A negative start comes from a layer keyword lying less than kIM_ScanBack bytes from the
    // file's start.
    if (start < 0 || !file.seekg(start)) {
        Alert("IM_ErrorRead");
        RemovePalette();
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    IM_PageScanner scanner(std::move(text), this);
    IM_PageParser parser(scanner, *this);
    if (parser.Parse() != IM_PageParser::kAccepted) {
        m_pending.clear();
        RemovePalette();
        Alert("IM_ErrorImportIllustrator");
        return false;
    }
    return true;
}

// A width is a file's number too: one that is not finite or is wider than
// the drawing range (a float holds 1e59 as infinity) refuses the file as a
// point beyond the range does.
bool IM_IllustratorAi::StrokesWithinRange()
{
    // The width test is written as !(w <= max) so that a NaN width, which compares false, is
    // refused as well.
    for (const PendingStroke& pending : m_pending)
        for (const GR_StrokeData& piece : pending.pieces)
            if (!piece.IsWithinDrawingRange() || !(piece.lineStyle.GetWidth() <= GR_StrokeData::kMaxCoordinate)) {
                DT_CurrentDrawingAccess::TellStrokesBeyondRange();
                return false;
            }
    return true;
}

// All pieces are added in one edit. A new layer is inserted for the first path and for each path
// outside a group, so grouped paths join the layer of the path before them: paths with inGroup 0,
// 1, 1, 0 get layers A, A, A, B.
void IM_IllustratorAi::CommitStrokes(bool existed)
{
    DT_CurrentDrawingAccess& access = m_toolContext->GetDrawingAccess();
    // Only a drawing that existed gets a command around the edit; a drawing created just now
    // receives the strokes without one.
    if (existed)
        access.BeginCommand(m_title, m_toolContext->GetManager(), m_history);
    access.BeginEdit(1);
    GR_Layer* layer = nullptr;
    bool first = true;
    for (const PendingStroke& pending : m_pending) {
        if (pending.inGroup == 0 || first)
            layer = access.InsertLayer(nullptr);
        first = false;
        for (const GR_StrokeData& piece : pending.pieces)
            access.AddStroke(piece, layer);
    }
    access.EndEdit();
    if (existed)
        access.EndCommand();
}

// Moves a file point relative to the fixed origin and scales it: with the defaults, (318.5, 394.5)
// becomes (48, 0).
void IM_IllustratorAi::TransformPoint(double& x, double& y) const
{
    x = (x - m_originX) * m_scaleX;
    y = (y - m_originY) * m_scaleY;
}

void IM_IllustratorAi::ClearPath()
{
    m_points.clear();
    m_anchors.clear();
}

// Anchors are indices into m_points: a control point adds a point only, while an anchor adds the
// point and its index.
void IM_IllustratorAi::AddPoint(double x, double y, bool anchor)
{
    TransformPoint(x, y);
    m_points.push_back(UT_Point2f{static_cast<float>(x), static_cast<float>(y)});
    if (anchor)
        m_anchors.push_back(uint32_t(m_points.size() - 1));
}

// Repeats the last point; on an empty path it adds nothing, so no anchor index can point past the
// points.
void IM_IllustratorAi::AddCurrentPoint(bool anchor)
{
    if (m_points.empty())
        return;
    m_points.push_back(m_points.back());
    if (anchor)
        m_anchors.push_back(uint32_t(m_points.size() - 1));
}

// A stroke indexes its anchors in 16 bits: a longer path is cut at anchors
// into pieces that each stay within that, sharing the anchor at each cut.
void IM_IllustratorAi::FinishPath(bool filled)
{
    GR_StrokeData model;
    // Only a filled path puts a colour on one of its sides; the stroke's own colour lives in the
    // pen.
    model.leftColor = filled ? m_fillColor : GR_ColorRef();
    model.rightColor = GR_ColorRef();
    if (filled && !m_anchors.empty()) {
        // A fill closes its path, as the page description does; files leave
        // out the closing point of most closed shapes.
        if (!(m_points.back() == m_points.front())) {
            m_points.push_back(m_points.front());
            m_anchors.push_back(uint32_t(m_points.size() - 1));
        }
        // The inside of a path drawn clockwise is on its right: the fill
        // goes there, or the shape would come in empty.
        double twiceArea = 0.0;
        // This is twice the signed area, by the shoelace sum. The path was just closed, so no
        // wrap-around term is needed: (0,0), (1,0), (1,1), (0,0) sums 0 + 1 + 0 = 1.
        for (size_t i = 0; i + 1 < m_points.size(); ++i)
            twiceArea += double(m_points[i].x) * m_points[i + 1].y - double(m_points[i + 1].x) * m_points[i].y;
        // A negative sum, a clockwise path with y growing upward, moves the fill to the right
        // side.
        if (twiceArea < 0.0)
            std::swap(model.leftColor, model.rightColor);
    }
    model.lineStyle = m_pen;
    PendingStroke pending;
    pending.inGroup = m_inGroup;
    // A path that fits becomes one piece holding all its points and anchors.
    if (m_points.size() <= kIM_MaxPiecePoints) {
        GR_StrokeData data(model);
        data.path.points = m_points;
        data.path.anchors.assign(m_anchors.begin(), m_anchors.end());
        pending.pieces.push_back(std::move(data));
    } else {
        // Each piece runs from anchor from to the furthest anchor whose span, points inclusive,
        // stays within the limit, and the next piece starts at that anchor. With a limit of 5 and
        // anchors at points 0, 3, 6 and 8, the pieces cover points 0..3, 3..6 and 6..8.
        size_t from = 0; // index into the anchors
        while (from + 1 < m_anchors.size()) {
            size_t to = from + 1;
            while (to + 1 < m_anchors.size() && m_anchors[to + 1] - m_anchors[from] + 1 <= kIM_MaxPiecePoints)
                ++to;
            const uint32_t base = m_anchors[from];
            GR_StrokeData data(model);
            data.path.points.assign(m_points.begin() + base, m_points.begin() + m_anchors[to] + 1);
            // Anchor indices are rebased onto the piece's first point.
            for (size_t a = from; a <= to; ++a)
                data.path.anchors.push_back(static_cast<uint16_t>(m_anchors[a] - base));
            pending.pieces.push_back(std::move(data));
            from = to;
        }
    }
    // Every finished path, filled or not, waits here until Import commits or drops all of them.
    m_pending.push_back(std::move(pending));
}

void IM_IllustratorAi::SetPenType(int type)
{
    m_pen.SetType(static_cast<uint8_t>(type));
}

// Colours are keyed by their CMYK value, so a repeated colour reuses its palette entry. which 1
// sets the fill, 0 sets the stroke, and any other value only adds the colour.
void IM_IllustratorAi::SetColor(int which, const IM_CMYK& cmyk, const CM_RGBA* rgba)
{
    if (!m_palette->HasColor(cmyk))
        m_palette->AddColor(cmyk, rgba);
    const GR_ColorRef color = m_palette->GetColor(cmyk);
    if (which == 1)
        SetFillColor(color);
    else if (which == 0)
        SetStrokeColor(color);
}

void IM_IllustratorAi::SetStrokeColor(const GR_ColorRef& color)
{
    // An empty reference leaves the pen's colour as it was.
    if (color.Get())
        m_pen.SetColorId(color->GetColorId());
}

void IM_IllustratorAi::SetFillColor(const GR_ColorRef& color)
{
    m_fillColor = color;
}

void IM_IllustratorAi::SetLineWidth(double width)
{
    // The file's width reaches the pen multiplied by 4.5: 2 becomes 9.
    m_pen.SetWidth(static_cast<float>(width) * 4.5f);
}

void IM_IllustratorAi::SetInGroup(int inGroup)
{
    m_inGroup = inGroup;
}

// A linear search keeps the list in first-seen order without repeats.
void IM_IllustratorAi::AddNotImported(const std::string& kind)
{
    for (const std::string& known : m_notImported)
        if (known == kind)
            return;
    m_notImported.push_back(kind);
}

// The axis runs length units from (x0, y0) at angle degrees, and both ends go through the point
// transform. With angle 90 and length 10 from (308.5, 394.5), the axis runs from (0, 0) to about
// (0, 48).
void IM_IllustratorAi::ApplyGradient(const std::string& text, double x0, double y0, double angle, double length)
{
    const double a = angle * M_PI / 180.0;
    double x1 = x0 + length * std::cos(a);
    double y1 = y0 + length * std::sin(a);
    TransformPoint(x0, y0);
    TransformPoint(x1, y1);
    GR_GradientGeometry axis;
    axis.x0 = x0;
    axis.y0 = y0;
    axis.x1 = x1;
    axis.y1 = y1;
    // The token is a number, a blank and the bracketed name; the number may
    // have more than one digit.
    const size_t bracket = text.find('(');
    // The name is the bracketed part, brackets included; with no bracket it is empty, and
    // ReadGradient refuses an empty name.
    const std::string name = bracket == std::string::npos ? std::string() : text.substr(bracket);
    // A name is looked up in the file at most once: a gradient that was found stays in the
    // palette, and a missing name stays in m_missingGradients.
    if (!m_palette->HasGradient(name))
        ReadGradient(name);
    GR_ColorRef color;
    // The fill changes only when the gradient is known and a colour could be made for this axis.
    if (m_palette->HasGradient(name) && m_palette->MakeGradientColor(axis, name, color))
        m_fillColor = color;
}

int IM_IllustratorAi::StopColorStyle(const std::string& line)
{
    int blanks = 0;
    // Walks backward counting blanks and reads the integer right behind the fourth. For "0 0 0 0 1
    // 0 50 Bs", the fourth blank from the end precedes "1", so the style is 1.
    for (size_t i = line.size(); i-- > 0;) {
        if (line[i] != ' ')
            continue;
        if (++blanks < 4)
            continue;
        // Read as an integer conversion does: white space, a sign, digits.
        size_t p = i + 1;
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t'))
            ++p;
        bool negative = false;
        // from_chars takes no '+' and no leading blanks, so both are stripped here and only digits
        // are parsed.
        if (p < line.size() && (line[p] == '+' || line[p] == '-'))
            negative = line[p++] == '-';
        long value = 0;
        const auto result = std::from_chars(line.data() + p, line.data() + line.size(), value);
        // No digits, or a value beyond INT_MAX, gives style 0; -1 is returned only for lines with
        // fewer than four blanks.
        if (result.ec != std::errc() || value > INT_MAX)
            return 0;
        return negative ? -int(value) : int(value);
    }
    return -1;
}

// Builds a definition from the file's setup. Two numbers behind the name on the line found for it
// give the type (0 linear, anything else radial) and the stop count; each stop then comes from the
// next "Bs" line. Any failure records the name as missing, while success hands the definition to
// the palette.
bool IM_IllustratorAi::ReadGradient(const std::string& name)
{
    if (m_path.empty() || name.empty() || m_missingGradients.count(name))
        return false;
    auto definition = std::make_unique<IM_GradientDefinition>();
    // The index is built once, at the first gradient read, and is kept for every later name.
    if (!m_gradients) {
        m_gradients = std::make_unique<IM_GradientIndex>();
        m_gradients->Read(m_path);
    }
    bool read = false;
    std::string line;
    float header[2] = {0.0f, 0.0f};
    // The numbers are read after the first name-length characters; min keeps substr within a
    // shorter line.
    if (m_gradients->Take(name))
        read = m_gradients->FindNext(name, line) &&
               IM_LineReader::ReadNumbers(line.substr(std::min(name.size(), line.size())), 2, header);
    if (read) {
        definition->type = header[0] == 0.0f ? IM_GradientDefinition::kLinear : IM_GradientDefinition::kRadial;
        // The count is truncated and capped at a million. A zero, negative or NaN count gives no
        // stops, and such a definition still counts as read.
        const double count = std::trunc(double(header[1]));
        const long stops = count > 0.0 ? long(std::min(count, 1.0e6)) : 0;
        for (long s = 0; s < stops && read; ++s) {
            read = m_gradients->FindNext("Bs", line);
            if (!read)
                break;
            float v[10] = {};
            CM_RGBA color;
            // The style sets how many numbers a line carries: 4, 7 or 10. Style 0 makes black from
            // 1 - v, style 1 uses four CMYK channels, and style 2 takes the RGB values at
            // positions 4 to 6.
            switch (StopColorStyle(line)) {
            case 0:
                read = IM_LineReader::ReadNumbers(line, 4, v);
                color = IM_CMYK(0, 0, 0, IM_Channel(1.0f - v[0])).ToRGB();
                break;
            case 1:
                read = IM_LineReader::ReadNumbers(line, 7, v);
                color = IM_CMYK(IM_Channel(v[0]), IM_Channel(v[1]), IM_Channel(v[2]), IM_Channel(v[3])).ToRGB();
                break;
            case 2:
                read = IM_LineReader::ReadNumbers(line, 10, v);
                color = CM_RGBA(IM_Channel(v[4]), IM_Channel(v[5]), IM_Channel(v[6]), 255);
                break;
            default:
                read = false;
                break;
            }
            if (!read)
                break;
            // The stop's position is the last number read, as a percentage: 50 becomes 0.5.
            const int last = StopColorStyle(line) == 0 ? 3 : StopColorStyle(line) == 1 ? 6 : 9;
            definition->stops.emplace_back(double(v[last]) / 100.0, color);
        }
    }
    if (!read) {
        m_missingGradients.insert(name);
        return false;
    }
    m_palette->SetGradient(name, std::move(definition));
    return true;
}

// Zero until a gradient was first looked up, since the index is built only then.
uint64_t IM_IllustratorAi::GetGradientCharactersExamined() const
{
    return m_gradients ? m_gradients->GetExamined() : 0;
}
