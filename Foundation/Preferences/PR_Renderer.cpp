/*
 * Reads and writes the renderer settings as four booleans in the user-defaults dictionary
 * "Renderer", and keeps one PR_Renderer reachable through a global pointer. Load starts from fixed
 * defaults and always succeeds, so a missing dictionary never makes the registry store one during
 * a reload.
 */
#include "Preferences/PR_Renderer.h"

#include "Preferences/PR_DictionaryAccess.h"

namespace {

PR_Renderer* g_rendererPreferences = nullptr;

constexpr const char* kRendererDictionary = "Renderer";

} // namespace

bool PR_RendererBridge_Load(PR_RendererRecord* record)
{
    const PlistValue::Dictionary dict = PR_UserDictionary(kRendererDictionary).value_or(PlistValue::Dictionary{});
    int32_t smooth = record->smoothDrawings;
    int32_t transparency = record->transparency;
    // While reading, each renderer is carried as a yes/no for OpenGL, so the record's incoming
    // values act as the fallback for absent keys.
    int32_t sceneOpenGL = record->sceneRenderer == kPR_RendererOpenGL;
    int32_t drawingOpenGL = record->drawingRenderer == kPR_RendererOpenGL;
    if (const std::optional<double> n = PR_NumberEntry(dict, "SmoothDrawings"))
        smooth = *n != 0;
    if (const std::optional<double> n = PR_NumberEntry(dict, "EnableTransparency"))
        transparency = *n != 0;
    if (const std::optional<int32_t> n = PR_IntegerOrTextEntry(dict, "SceneOpenGL"))
        sceneOpenGL = *n;
    if (const std::optional<int32_t> n = PR_IntegerOrTextEntry(dict, "DrawingOpenGL"))
        drawingOpenGL = *n;
    record->smoothDrawings = smooth != 0;
    record->transparency = transparency != 0;
    // Any non-zero stored value chooses OpenGL. A stored 1 or 5 gives kPR_RendererOpenGL (1), and
    // 0 gives kPR_Renderer2D (2).
    record->sceneRenderer = sceneOpenGL != 0 ? kPR_RendererOpenGL : kPR_Renderer2D;
    record->drawingRenderer = drawingOpenGL != 0 ? kPR_RendererOpenGL : kPR_Renderer2D;
    return true;
}

bool PR_RendererBridge_Store(const PR_RendererRecord& record)
{
    PlistValue::Dictionary dict{
        {"SmoothDrawings", record.smoothDrawings != 0},
        {"EnableTransparency", record.transparency != 0},
        {"DrawingOpenGL", record.drawingRenderer == kPR_RendererOpenGL},
        {"SceneOpenGL", record.sceneRenderer == kPR_RendererOpenGL},
    };
    return PR_ReplaceUserValue(kRendererDictionary, std::move(dict));
}

PR_Renderer& PR_Renderer::Instance()
{
    if (!g_rendererPreferences)
        g_rendererPreferences = new PR_Renderer();
    return *g_rendererPreferences;
}

PR_Renderer::~PR_Renderer()
{
    // The pointer is cleared only when this object is the one it holds, so after the registry
    // deletes it, Instance() builds a new one.
    if (g_rendererPreferences == this)
        g_rendererPreferences = nullptr;
}

bool PR_Renderer::Load()
{
    // These are the same defaults as the member: smoothing off, transparency on, and 2D for both
    // canvases.
    PR_RendererRecord record{0, 1, kPR_Renderer2D, kPR_Renderer2D};
    PR_RendererBridge_Load(&record);
    m_settings = record;
    return true;
}

bool PR_Renderer::Store() { return PR_RendererBridge_Store(m_settings); }
