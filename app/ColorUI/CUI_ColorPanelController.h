#pragma once

#include "ColorUI/CUI_ColorPanelControllerAPI.h"

#include <QObject>

#include <cstdint>

class CM_Color;
class CUI_ColorPanel;
class CUI_ColorRectView;
class CUI_GradientView;
class QButtonGroup;
class QCheckBox;
class QColor;
class QLabel;
class QLineEdit;
class QWidget;

// The controls the colour panel adds below the colour picker: the colour's
// name, the gradient check box, the gradient editor, the direction (row 0
// linear, row 1 radial) and the gradient's preview.
class CUI_ColorPanelController : public QObject, public CUI_ColorPanelControllerAPI {
    Q_OBJECT
public:
    // The check box's tags, read elsewhere in the interface.
    static constexpr int kPlainTag = -106;
    static constexpr int kGradientTag = -37;

    CUI_ColorPanelController();
    ~CUI_ColorPanelController() override;

    void attachInterface(CUI_ColorPanel* adaptor) { m_parentInterface = adaptor; }
    QWidget* exEditView() const { return m_exEditView; }
    void setCurrentColor(CM_Color* working, uint32_t packedColor, const char* name);
    void setColor(CM_RGBA color);
    CM_Color* getColor() const;
    void setGradientState(bool flag);
    // Listens to the shared dialog's colour changes (and only to them).
    void observeColorPanel();
    void stopObserving();
    bool isObserving() const;

    // CUI_ColorPanelControllerAPI
    void onGradientChange() override;
    void onGradientMarkerChange(CM_RGBA color, uint32_t packedColor) override;

    QLineEdit* nameField() const { return m_exEditField; }
    QCheckBox* typeBox() const { return m_exTypeBox; }
    CUI_GradientView* gradientView() const { return m_exEditGradient; }
    QButtonGroup* directionMatrix() const { return m_exEditDirectionMatrix; }
    QLabel* directionText() const { return m_exEditDirectionText; }
    CUI_ColorRectView* gradientPreview() const { return m_exGradPreview; }

public slots:
    void onColorChange(const QColor& color);
    void onTypeChange();
    void onDirectionChange(int row);
    void onEditField();

private:
    // The shared dialog shows the packed colour; the change it reports
    // back is the panel's own and is not passed on.
    void showInColorPanel(uint32_t packedColor);

    QWidget* m_exEditView;
    QLineEdit* m_exEditField;
    CUI_GradientView* m_exEditGradient;
    QButtonGroup* m_exEditDirectionMatrix;
    QCheckBox* m_exTypeBox;
    QLabel* m_exEditDirectionText;
    CUI_ColorRectView* m_exGradPreview;
    CUI_ColorPanel* m_parentInterface = nullptr;
    QMetaObject::Connection m_observation;
    bool m_settingColorPanel = false;
};
