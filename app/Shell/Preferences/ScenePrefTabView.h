#pragma once

#include "Shell/Preferences/PrefTabView.h"

class QComboBox;
class QLineEdit;

// Tension, continuity and bias of new key points, and the unit coordinates
// are shown in: the group "Scene".
class ScenePrefTabView : public PrefTabView {
    Q_OBJECT
public:
    explicit ScenePrefTabView(QWidget* parent = nullptr);

    // The unit menu from "InitData" ("Units", "CoordinateUnits").
    void initTabViewControls(const PlistValue::Dictionary& initData) override;
    void storePreferences(NSUserDefaultsRef& defaults) override;
    void loadPreferences(NSUserDefaultsRef& defaults) override;
    void updateControlsToPreferences(const PlistValue::Dictionary& group);

    QLineEdit* tension() const { return m_tension; }
    QLineEdit* continuity() const { return m_continuity; }
    QLineEdit* bias() const { return m_bias; }
    QComboBox* units() const { return m_units; }

private:
    QLineEdit* m_tension = nullptr;
    QLineEdit* m_continuity = nullptr;
    QLineEdit* m_bias = nullptr;
    QComboBox* m_units = nullptr;
};
