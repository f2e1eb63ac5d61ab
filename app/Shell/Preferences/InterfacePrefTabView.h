#pragma once

#include "Shell/Preferences/PrefTabView.h"

#include "Preferences/PreferencesConverter.h"

#include <QColor>
#include <QMetaObject>
#include <QToolButton>

#include <array>

class QButtonGroup;
class QRadioButton;

// A swatch button that shows a colour and hands it to the shared colour
// dialog when clicked. It keeps the colour's components as stored, so a
// colour read from the user defaults is written back unchanged.
class PrefColorWell : public QToolButton {
    Q_OBJECT
public:
    explicit PrefColorWell(QWidget* parent = nullptr);
    const PreferencesColor& color() const { return m_color; }
    void setColor(const PreferencesColor& color);
    // A colour of the dialog; its components are taken to four decimals,
    // finer than any screen colour, so 0.5 stays 0.5.
    void setQColor(const QColor& color);
    QColor qColor() const;
    // A well whose target is cleared sends no clicks while active.
    void setSendsActions(bool flag) { m_sendsActions = flag; }
    bool sendsActions() const { return m_sendsActions; }

signals:
    void wellClicked(PrefColorWell* well);

private:
    PreferencesColor m_color;
    bool m_sendsActions = true;
};

// The colours the timeline, the exposure sheet and the canvas views use,
// and how sound bars show in the timeline: the group "Interface".
class InterfacePrefTabView : public PrefTabView {
    Q_OBJECT
public:
    // The nine keys in the order of the table the page writes.
    static constexpr std::array<const char*, 8> kColorKeys = {
        "DrawingColor", "ImageColor", "SoundColor", "PegsColor",
        "MediaColor",   "CameraColor", "TimelineColor", "DrawingViewColor"};

    explicit InterfacePrefTabView(QWidget* parent = nullptr);
    ~InterfacePrefTabView() override;

    void storePreferences(NSUserDefaultsRef& defaults) override;
    void loadPreferences(NSUserDefaultsRef& defaults) override;
    void updateControlsToPreferences(const PlistValue::Dictionary& group);

    // The colour dialog's side.
    void onCallColorPanel(PrefColorWell* well);
    void onColorPanelChangedColor(const QColor& color);
    void onColorPanelClose();

    PrefColorWell* wellForKey(std::string_view key) const;
    PrefColorWell* activeWell() const { return m_activeColorWell; }
    QRadioButton* soundBarsRow(int row) const;
    int selectedSoundBarsRow() const;

private:
    std::array<PrefColorWell*, 8> m_wells{};
    PrefColorWell* m_activeColorWell = nullptr;
    QButtonGroup* m_timelineSoundBars = nullptr;
    QMetaObject::Connection m_panelColorChanged;
    QMetaObject::Connection m_panelClosed;
};
