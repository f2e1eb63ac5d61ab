/*
 * Builds the renderer page: two check boxes and two two-row choices, each kept under one key of
 * the "Renderer" group. Loading changes only the controls whose key is present and holds a number
 * or text, so a missing group or key leaves a control as it stands. Storing writes the check boxes
 * as the integers 0 and 1, and the choices as booleans that are true when the OpenGL row is
 * checked.
 */
#include "Shell/Preferences/RendererPrefTabView.h"

#include "Shell/KivoHelpManager.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char* const kRendererGroup = "Renderer";

QString RendererLocalized(const char* key)
{
    return QString::fromStdString(NSBundle_localizedString(key));
}

// Row ids are 0 for OpenGL and 1 for the 2D renderer. The 2D row starts checked, so it stays
// selected when nothing is loaded. The button group belongs to the page and the radio buttons
// belong to the box.
QButtonGroup* RendererChoice(QWidget* page, QVBoxLayout* layout, const char* title)
{
    auto* box = new QGroupBox(RendererLocalized(title), page);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(page);
    const char* const rows[] = {"PR_RenderOpenGL", "PR_Render2D"};
    for (int row = 0; row < 2; ++row) {
        auto* button = new QRadioButton(RendererLocalized(rows[row]), box);
        group->addButton(button, row);
        boxLayout->addWidget(button);
    }
    group->button(1)->setChecked(true);
    layout->addWidget(box);
    return group;
}

void RendererLoadCheckBox(QCheckBox* box, const PlistValue::Dictionary& group, const char* key)
{
    const auto found = group.find(key);
    if (found == group.end())
        return;
    // A nonzero number checks the box and 0 clears it. Text gives its leading number, so "2"
    // checks the box, while "no" reads as 0 and clears it.
    if (const std::optional<int> value = PrefTabView_integerValue(&found->second))
        box->setChecked(*value != 0);
}

void RendererLoadChoice(QButtonGroup* choice, const PlistValue::Dictionary& group, const char* key)
{
    const auto found = group.find(key);
    if (found == group.end())
        return;
    if (const std::optional<int> value = PrefTabView_integerValue(&found->second))
        choice->button(*value != 0 ? 0 : 1)->setChecked(true);
}

} // namespace

RendererPrefTabView::RendererPrefTabView(QWidget* parent) : PrefTabView(parent)
{
    setObjectName(QStringLiteral("RendererPrefTabView"));
    ContextHelp_setTag(this, -75);
    auto* layout = new QVBoxLayout(this);
    m_smoothDrawings = new QCheckBox(RendererLocalized("SmoothDrawings"), this);
    m_enableTransparency = new QCheckBox(RendererLocalized("EnableTransparency"), this);
    layout->addWidget(m_smoothDrawings);
    layout->addWidget(m_enableTransparency);
    m_drawingRendering = RendererChoice(this, layout, "DrawingOpenGL");
    m_sceneRendering = RendererChoice(this, layout, "SceneOpenGL");
    layout->addStretch();
    // Taken after every control is in the layout, so the size covers the whole page.
    recordInitialSize();
}

void RendererPrefTabView::loadPreferences(NSUserDefaultsRef& defaults)
{
    if (const std::optional<PlistValue::Dictionary> group = PrefTabView_group(defaults, kRendererGroup))
        updateControlsToPreferences(*group);
}

void RendererPrefTabView::updateControlsToPreferences(const PlistValue::Dictionary& group)
{
    RendererLoadCheckBox(m_smoothDrawings, group, "SmoothDrawings");
    RendererLoadCheckBox(m_enableTransparency, group, "EnableTransparency");
    RendererLoadChoice(m_drawingRendering, group, "DrawingOpenGL");
    RendererLoadChoice(m_sceneRendering, group, "SceneOpenGL");
}

void RendererPrefTabView::storePreferences(NSUserDefaultsRef& defaults)
{
    // The keys are the ones updateControlsToPreferences reads, so a stored group loads back into
    // the same controls.
    PlistValue::Dictionary group{
        {"SmoothDrawings", static_cast<int64_t>(m_smoothDrawings->isChecked() ? 1 : 0)},
        {"EnableTransparency", static_cast<int64_t>(m_enableTransparency->isChecked() ? 1 : 0)},
        {"DrawingOpenGL", m_drawingRendering->checkedId() == 0},
        {"SceneOpenGL", m_sceneRendering->checkedId() == 0},
    };
    defaults.setObject(PlistValue(std::move(group)), kRendererGroup);
}
