#pragma once

#include "Shell/Preferences/PrefTabView.h"

class QButtonGroup;
class QCheckBox;

// Smoothing, transparency, and OpenGL (row 0) or the 2D renderer (row 1)
// for the drawing view and the scene views: the group "Renderer".
class RendererPrefTabView : public PrefTabView {
    Q_OBJECT
public:
    explicit RendererPrefTabView(QWidget* parent = nullptr);

    void storePreferences(NSUserDefaultsRef& defaults) override;
    void loadPreferences(NSUserDefaultsRef& defaults) override;
    void updateControlsToPreferences(const PlistValue::Dictionary& group);

    QCheckBox* smoothDrawings() const { return m_smoothDrawings; }
    QCheckBox* enableTransparency() const { return m_enableTransparency; }
    QButtonGroup* drawingRendering() const { return m_drawingRendering; }
    QButtonGroup* sceneRendering() const { return m_sceneRendering; }

private:
    QCheckBox* m_smoothDrawings = nullptr;
    QCheckBox* m_enableTransparency = nullptr;
    QButtonGroup* m_sceneRendering = nullptr;
    QButtonGroup* m_drawingRendering = nullptr;
};
