#pragma once

#include "Shell/DialogController.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

// The project's frame rate and camera size, each a field with its stepper;
// a check box keeps the camera at 4:3 while either side is edited, and is
// remembered in "Dialogs Settings" under "DocInfo Keep Aspect Ratio".
class DocumentProperties : public DialogController {
    Q_OBJECT
public:
    explicit DocumentProperties(QWidget* parent = nullptr);

    // 1 for OK (the check box is then remembered), 0 for Cancel.
    int run();

    int frameRate() const;
    void setFrameRate(int rate);
    void getCameraWidth(int* width, int* height) const;
    // Taken as they are (the proportion is not applied).
    void setCameraWidth(int width, int height);
    bool keepAspectRatioEnabled() const;
    void setKeepAspectRatioEnabled(bool enabled);
    float aspectRatio() const { return m_aspectRatio; }

    QSpinBox* frameRateField() const { return m_frameRate; }
    QSpinBox* cameraWidthField() const { return m_cameraWidth; }
    QSpinBox* cameraHeightField() const { return m_cameraHeight; }
    QPushButton* okButton() const { return m_ok; }

private:
    void keepAspectRatio(QSpinBox* edited);
    void loadFromUserDefaults();
    void storeToUserDefaults() const;

    QSpinBox* m_frameRate = nullptr;
    QSpinBox* m_cameraWidth = nullptr;
    QSpinBox* m_cameraHeight = nullptr;
    QCheckBox* m_aspectRatioEnabled = nullptr;
    QPushButton* m_ok = nullptr;
    float m_aspectRatio = 4.0f / 3.0f;
    bool m_adjusting = false;
};
