#pragma once

#include "Preferences/PR_Base.h"

#include <cstdint>

// How the canvases draw, kept in the user-defaults dictionary "Renderer".
// Renderers: 1 OpenGL, 2 the 2D (Cairo) back-end.
struct PR_RendererRecord {
    int32_t smoothDrawings;
    int32_t transparency;
    int32_t sceneRenderer;
    int32_t drawingRenderer;
};

enum : int32_t { kPR_RendererOpenGL = 1, kPR_Renderer2D = 2 };

// Reads "Renderer" (a missing dictionary counts as empty); always true.
bool PR_RendererBridge_Load(PR_RendererRecord* record);
bool PR_RendererBridge_Store(const PR_RendererRecord& record);

// One instance, also filed in the registry, which deletes it at exit.
class PR_Renderer : public PR_Base {
public:
    static PR_Renderer& Instance();
    ~PR_Renderer() override;

    UT_String GetTitle() override { return "Rendering"; }
    bool Load() override;
    bool Store() override;
    int32_t GetStatus() override { return 0; }
    void ResetStatus() override {}
    UT_String GetKey() override { return "PR_Renderer"; }

    // Fixed switches that the scene canvas copies along with the settings.
    int32_t GetFixedSwitch() const { return 1; }
    int32_t GetSmoothDrawings() const { return m_settings.smoothDrawings; }
    void SetSmoothDrawings(int32_t on) { m_settings.smoothDrawings = on; }
    int32_t GetTransparency() const { return m_settings.transparency; }
    void SetTransparency(int32_t on) { m_settings.transparency = on; }
    int32_t GetSceneRenderer() const { return m_settings.sceneRenderer; }
    void SetSceneRenderer(int32_t renderer) { m_settings.sceneRenderer = renderer; }
    int32_t GetDrawingRenderer() const { return m_settings.drawingRenderer; }
    void SetDrawingRenderer(int32_t renderer) { m_settings.drawingRenderer = renderer; }

private:
    PR_Renderer() = default;

    PR_RendererRecord m_settings{0, 1, kPR_Renderer2D, kPR_Renderer2D};
};
