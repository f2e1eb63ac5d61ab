/*
 * Builds the save panel accessory as one widget that owns every child: two exclusive range rows in
 * a button group (id 0 the entire movie, id 1 the current scene), the launch-player check box and
 * the Options button. attach() puts that widget into a panel and remembers the panel, so the
 * destructor can take the widget back out. restore() overrides the constructor's choices with
 * stored settings read through ExportSettingsNumber, which accepts integers, reals and booleans
 * alike.
 */
#include "Multimedia/ExportRangeAccessory.h"

#include "QtViewHandles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

ExportRangeAccessory::ExportRangeAccessory(const char* objectName, const Texts& texts, bool fullMovie,
                                           bool launchPlayer)
    : m_view(std::make_unique<QWidget>())
{
    m_view->setObjectName(QString::fromUtf8(objectName));
    auto* range = new QGroupBox(texts.range, m_view.get());
    auto* full = new QRadioButton(texts.fullMovie, range);
    full->setObjectName(QStringLiteral("fullMovieRow"));
    auto* scene = new QRadioButton(texts.currentScene, range);
    scene->setObjectName(QStringLiteral("currentSceneRow"));
    // The ids 0 and 1 are what rangeRow(), isFullMovie() and restore() rely on; the group is
    // parented to the group box, so it is destroyed with the view.
    m_rangeMatrix = new QButtonGroup(range);
    m_rangeMatrix->addButton(full, 0);
    m_rangeMatrix->addButton(scene, 1);
    (fullMovie ? full : scene)->setChecked(true);
    auto* rows = new QVBoxLayout(range);
    rows->addWidget(full);
    rows->addWidget(scene);

    m_launchPlayerButton = new QCheckBox(texts.launchPlayer, m_view.get());
    m_launchPlayerButton->setObjectName(QStringLiteral("launchPlayerButton"));
    m_launchPlayerButton->setChecked(launchPlayer);
    m_optionsButton = new QPushButton(texts.options, m_view.get());
    m_optionsButton->setObjectName(QStringLiteral("optionsButton"));

    auto* side = new QVBoxLayout();
    side->addWidget(m_launchPlayerButton);
    side->addWidget(m_optionsButton, 0, Qt::AlignLeft);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(m_view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(range);
    layout->addLayout(side);
    layout->addStretch(1);
}

ExportRangeAccessory::~ExportRangeAccessory()
{
    // The shared panel outlives this view: it must not keep a dangling one.
    if (m_savePanel)
        NSSavePanel_setAccessoryView(m_savePanel, nullptr);
}

void ExportRangeAccessory::attach(NSSavePanelRef panel)
{
    // The panel is remembered even when null, and then the destructor clears no panel.
    m_savePanel = panel;
    if (panel)
        NSSavePanel_setAccessoryView(panel, QtViewRef(m_view.get()));
}

QRadioButton* ExportRangeAccessory::rangeRow(int row) const
{
    // QButtonGroup::button gives null for an id other than 0 or 1, so the cast yields null too.
    return qobject_cast<QRadioButton*>(m_rangeMatrix->button(row));
}

bool ExportRangeAccessory::isLaunchPlayer() const { return m_launchPlayerButton->isChecked(); }

bool ExportRangeAccessory::isFullMovie() const { return m_rangeMatrix->checkedId() == 0; }

void ExportRangeAccessory::lockToCurrentScene()
{
    // Row 1 is checked before both rows are disabled, so the range reads as current scene and the
    // user cannot change it.
    rangeRow(1)->setChecked(true);
    rangeRow(0)->setEnabled(false);
    rangeRow(1)->setEnabled(false);
}

void ExportRangeAccessory::restore(const PlistValue::Dictionary& settings, const char* launchKey,
                                   const char* fullMovieKey)
{
    // Any stored value is first held to 0 or 1, so 5 checks the box and -3 clears it; a missing or
    // unreadable key leaves the constructor's choice.
    if (const std::optional<int64_t> launch = ExportSettingsNumber(settings, launchKey))
        m_launchPlayerButton->setChecked(std::clamp<int64_t>(*launch, 0, 1) != 0);
    // Unlike the launch key, any nonzero value, negative included, picks the entire movie; 0 picks
    // the current scene.
    if (const std::optional<int64_t> full = ExportSettingsNumber(settings, fullMovieKey))
        rangeRow(*full != 0 ? 0 : 1)->setChecked(true);
}

std::optional<int64_t> ExportSettingsNumber(const PlistValue::Dictionary& settings, const char* key)
{
    const auto it = settings.find(key);
    if (it == settings.end())
        return std::nullopt;
    // Kinds are tried in the order integer, real, boolean; a real 2.7 gives 2 by truncation, 1e12
    // gives 1000000000, and NaN or an infinity gives none.
    if (const int64_t* integer = it->second.AsInteger())
        return *integer;
    // A real out of range would not convert: it is held to a range no
    // setting reaches, which the callers clamp further.
    if (const double* real = it->second.AsReal())
        return std::isfinite(*real) ? std::optional<int64_t>(int64_t(std::clamp(*real, -1e9, 1e9))) : std::nullopt;
    if (const bool* boolean = it->second.AsBoolean())
        return *boolean ? 1 : 0;
    return std::nullopt;
}
