/*
 * Builds the Interface page: one colour well per key of kColorKeys, named and labelled by that
 * key, and a group of three radio rows for timeline sound bars. Loading reads the group
 * "Interface" from the user defaults into the wells and rows, and storing writes the whole group
 * back. Clicking a well makes it the active one and hands the shared QColorDialog to this page.
 * The dialog's colour changes then go to that well until the dialog closes or another part of the
 * program takes the dialog as owner.
 */
#include "Shell/Preferences/InterfacePrefTabView.h"

#include "Shell/KivoHelpManager.h"
#include "Shell/Preferences/SharedColorPanel.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "Preferences/PreferencesConverter.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char* const kInterfaceGroup = "Interface";
const char* const kInterfaceSoundBarsKey = "TimelineSoundBars";

QString InterfaceLocalized(const char* key)
{
    return QString::fromStdString(NSBundle_localizedString(key));
}

double InterfaceSnapComponent(float value)
{
    // Example: 0.123456 becomes 0.1235 and 0.49999999 becomes 0.5, so float noise from the dialog
    // does not reach the defaults.
    return std::round(static_cast<double>(value) * 10000.0) / 10000.0;
}

} // namespace

PrefColorWell::PrefColorWell(QWidget* parent) : QToolButton(parent)
{
    setFixedSize(44, 22);
    // The active well has sending turned off, so clicking it again while the dialog edits it does
    // nothing.
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_sendsActions)
            emit wellClicked(this);
    });
    setColor(PreferencesColor{});
}

void PrefColorWell::setQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    setColor({InterfaceSnapComponent(rgb.redF()), InterfaceSnapComponent(rgb.greenF()),
              InterfaceSnapComponent(rgb.blueF()), InterfaceSnapComponent(rgb.alphaF())});
}

QColor PrefColorWell::qColor() const
{
    return QColor::fromRgbF(static_cast<float>(m_color.red), static_cast<float>(m_color.green),
                            static_cast<float>(m_color.blue), static_cast<float>(m_color.alpha));
}

void PrefColorWell::setColor(const PreferencesColor& color)
{
    // The stored components are kept as given; the swatch only shows them through qColor.
    m_color = color;
    QPixmap swatch(32, 14);
    swatch.fill(qColor());
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
}

InterfacePrefTabView::InterfacePrefTabView(QWidget* parent) : PrefTabView(parent)
{
    setObjectName(QStringLiteral("InterfacePrefTabView"));
    ContextHelp_setTag(this, -71);
    auto* colours = new QFormLayout;
    for (std::size_t i = 0; i < kColorKeys.size(); ++i) {
        m_wells[i] = new PrefColorWell(this);
        m_wells[i]->setObjectName(QString::fromLatin1(kColorKeys[i]));
        connect(m_wells[i], &PrefColorWell::wellClicked, this, &InterfacePrefTabView::onCallColorPanel);
        colours->addRow(InterfaceLocalized(kColorKeys[i]), m_wells[i]);
    }
    auto* bars = new QGroupBox(InterfaceLocalized("PR_TimelineSoundBars"), this);
    auto* barsLayout = new QVBoxLayout(bars);
    m_timelineSoundBars = new QButtonGroup(this);
    for (int row = 0; row < 3; ++row) {
        // Rows get ids 0 to 2 and the titles PR_SoundBars0 to PR_SoundBars2.
        auto* button = new QRadioButton(InterfaceLocalized(("PR_SoundBars" + std::to_string(row)).c_str()), bars);
        m_timelineSoundBars->addButton(button, row);
        barsLayout->addWidget(button);
    }
    // A row is checked from the start, so a group without the sound bars key still leaves a row to
    // store.
    m_timelineSoundBars->button(0)->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colours);
    layout->addWidget(bars);
    layout->addStretch();
    recordInitialSize();
}

InterfacePrefTabView::~InterfacePrefTabView()
{
    // Drops the page's links to the shared dialog before the page goes.
    disconnect(m_panelColorChanged);
    disconnect(m_panelClosed);
}

PrefColorWell* InterfacePrefTabView::wellForKey(std::string_view key) const
{
    for (std::size_t i = 0; i < kColorKeys.size(); ++i) {
        if (key == kColorKeys[i])
            return m_wells[i];
    }
    return nullptr;
}

QRadioButton* InterfacePrefTabView::soundBarsRow(int row) const
{
    return qobject_cast<QRadioButton*>(m_timelineSoundBars->button(row));
}

int InterfacePrefTabView::selectedSoundBarsRow() const
{
    return m_timelineSoundBars->checkedId();
}

void InterfacePrefTabView::loadPreferences(NSUserDefaultsRef& defaults)
{
    // Without the group the controls keep what they show.
    if (const std::optional<PlistValue::Dictionary> group = PrefTabView_group(defaults, kInterfaceGroup))
        updateControlsToPreferences(*group);
}

void InterfacePrefTabView::updateControlsToPreferences(const PlistValue::Dictionary& group)
{
    for (std::size_t i = 0; i < kColorKeys.size(); ++i) {
        const auto found = group.find(kColorKeys[i]);
        // Only a string value is parsed; a missing key or a value of another kind leaves the
        // well's colour.
        if (found != group.end() && found->second.AsString())
            m_wells[i]->setColor(PreferencesConverter_ColorFromString(std::string_view(*found->second.AsString())));
    }
    const auto bars = group.find(kInterfaceSoundBarsKey);
    if (bars == group.end())
        return;
    if (const std::optional<int> value = PrefTabView_integerValue(&bars->second)) {
        // Stored as 2 minus the row; a row that does not exist changes
        // nothing, and a value far from the rows is no row either.
        const int rows = static_cast<int>(m_timelineSoundBars->buttons().size());
        // Example with three rows: the values 2, 1 and 0 check rows 0, 1 and 2, while 3 or -1
        // check nothing.
        if (*value > 2 - rows && *value <= 2) {
            if (QAbstractButton* row = m_timelineSoundBars->button(2 - *value))
                row->setChecked(true);
        }
    }
}

void InterfacePrefTabView::storePreferences(NSUserDefaultsRef& defaults)
{
    PlistValue::Dictionary group;
    for (std::size_t i = 0; i < kColorKeys.size(); ++i)
        group.emplace(kColorKeys[i], PreferencesConverter_StringFromColor(m_wells[i]->color()));
    // Example: row 0 is stored as 2 and row 2 as 0, matching how loading reads it.
    group.emplace(kInterfaceSoundBarsKey, static_cast<int64_t>(2 - m_timelineSoundBars->checkedId()));
    defaults.setObject(PlistValue(std::move(group)), kInterfaceGroup);
}

void InterfacePrefTabView::onCallColorPanel(PrefColorWell* well)
{
    // Clicking the well that is already being edited is ignored.
    if (!well || well == m_activeColorWell)
        return;
    // The well edited before becomes clickable again.
    if (m_activeColorWell)
        m_activeColorWell->setSendsActions(true);
    m_activeColorWell = well;
    well->setSendsActions(false);

    // The page takes the dialog over from whoever had it.
    QColorDialog* panel = SharedColorPanel_dialog();
    // With no owner set, the page's own change handler accepts the dialog's colours.
    SharedColorPanel_setOwner(nullptr);
    disconnect(m_panelColorChanged);
    disconnect(m_panelClosed);
    {
        // Setting the well's colour emits no change, so no receiver writes it back as if the user
        // had picked it.
        const QSignalBlocker quiet(panel);
        panel->setCurrentColor(well->qColor());
    }
    m_panelColorChanged = connect(panel, &QColorDialog::currentColorChanged, this,
                                  &InterfacePrefTabView::onColorPanelChangedColor);
    m_panelClosed = connect(panel, &QDialog::finished, this, [this](int) { onColorPanelClose(); });
    panel->show();
    panel->raise();
}

void InterfacePrefTabView::onColorPanelChangedColor(const QColor& color)
{
    // Another part of the program has taken the shared colour dialog: its
    // changes are not ours.
    if (SharedColorPanel_owner() || !m_activeColorWell)
        return;
    m_activeColorWell->setQColor(color);
}

void InterfacePrefTabView::onColorPanelClose()
{
    if (m_activeColorWell)
        m_activeColorWell->setSendsActions(true);
    // Until the next click, no well takes the dialog's colours.
    m_activeColorWell = nullptr;
}
