/*
 * Builds the scene page: three number fields and a coordinate unit menu, read from and written to
 * the "Scene" group. Every number goes through the C locale in all three places: the validator,
 * the text shown on load and the parse on store. So the decimal separator is always "." whatever
 * the user's locale. The unit menu is filled once from "InitData", and the value stored for it is
 * the menu index.
 */
#include "Shell/Preferences/ScenePrefTabView.h"

#include "Shell/KivoHelpManager.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>

namespace {

const char* const kSceneGroup = "Scene";
// Each name serves at once as the defaults key, the field's object name and the localization key
// of its label.
const char* const kSceneFieldKeys[] = {"Tension", "Continuity", "Bias"};

QString SceneLocalized(const char* key)
{
    return QString::fromStdString(NSBundle_localizedString(key));
}

QString SceneNumberText(double value)
{
    // Six significant digits in the C locale: 0.1234567 shows as "0.123457" and 0.5 as "0.5".
    return QLocale::c().toString(value, 'g', 6);
}

} // namespace

ScenePrefTabView::ScenePrefTabView(QWidget* parent) : PrefTabView(parent)
{
    setObjectName(QStringLiteral("ScenePrefTabView"));
    ContextHelp_setTag(this, -74);
    auto* layout = new QFormLayout(this);
    QLineEdit** fields[] = {&m_tension, &m_continuity, &m_bias};
    for (int i = 0; i < 3; ++i) {
        auto* field = new QLineEdit(QStringLiteral("0"), this);
        field->setObjectName(QString::fromLatin1(kSceneFieldKeys[i]));
        // Accepts up to six decimals between -1e9 and 1e9 in plain notation. The window's
        // endEditing refuses to close while a field fails this check.
        auto* validator = new QDoubleValidator(-1.0e9, 1.0e9, 6, field);
        validator->setLocale(QLocale::c());
        validator->setNotation(QDoubleValidator::StandardNotation);
        field->setValidator(validator);
        layout->addRow(SceneLocalized(kSceneFieldKeys[i]), field);
        *fields[i] = field;
    }
    m_units = new QComboBox(this);
    layout->addRow(SceneLocalized("CurrentCoordinateUnit"), m_units);
    recordInitialSize();
}

void ScenePrefTabView::initTabViewControls(const PlistValue::Dictionary& initData)
{
    const auto units = initData.find("Units");
    const PlistValue* titles = units == initData.end() ? nullptr : units->second.Find("CoordinateUnits");
    // Without a list the menu keeps its items. A non-text entry still gets an empty row, so the
    // indices of later entries stay in place.
    if (!titles || !titles->AsArray())
        return;
    m_units->clear();
    for (const PlistValue& title : *titles->AsArray())
        m_units->addItem(title.AsString() ? QString::fromStdString(*title.AsString()) : QString());
}

void ScenePrefTabView::loadPreferences(NSUserDefaultsRef& defaults)
{
    if (const std::optional<PlistValue::Dictionary> group = PrefTabView_group(defaults, kSceneGroup))
        updateControlsToPreferences(*group);
}

void ScenePrefTabView::updateControlsToPreferences(const PlistValue::Dictionary& group)
{
    QLineEdit* fields[] = {m_tension, m_continuity, m_bias};
    for (int i = 0; i < 3; ++i) {
        const auto found = group.find(kSceneFieldKeys[i]);
        if (found == group.end())
            continue;
        if (const std::optional<double> value = PrefTabView_doubleValue(&found->second))
            fields[i]->setText(SceneNumberText(*value));
    }
    const auto unit = group.find("CurrentCoordinateUnit");
    if (unit == group.end())
        return;
    const std::optional<int> index = PrefTabView_integerValue(&unit->second);
    // A stored index outside the menu, for example when no list was loaded, leaves the selection
    // unchanged.
    if (index && *index >= 0 && *index < m_units->count())
        m_units->setCurrentIndex(*index);
}

void ScenePrefTabView::storePreferences(NSUserDefaultsRef& defaults)
{
    PlistValue::Dictionary group;
    QLineEdit* fields[] = {m_tension, m_continuity, m_bias};
    for (int i = 0; i < 3; ++i)
        group.emplace(kSceneFieldKeys[i], QLocale::c().toDouble(fields[i]->text()));
    // currentIndex is -1 for an empty menu, and that case is stored as 0.
    group.emplace("CurrentCoordinateUnit", static_cast<int64_t>(std::max(m_units->currentIndex(), 0)));
    defaults.setObject(PlistValue(std::move(group)), kSceneGroup);
}
