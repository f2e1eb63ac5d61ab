#pragma once

#include "MovieExport/QT_Atoms.h"

#include <QDialog>

class MMX_ExportComponent;
class QCheckBox;
class QComboBox;
class QImage;
class QLabel;
class QT_GWorld;
struct MMX_DialogMovie;

// The export components' settings dialog: the movie's first frame as the
// export will show it, and what the component lets the user choose (the
// H.264 quality of a movie, PAL or NTSC for DV, whether sound goes along).
// It works on a copy of the settings: the component gets them back only
// when the user confirms.
class MovieExportSettingsDialog : public QDialog {
    Q_OBJECT
public:
    MovieExportSettingsDialog(MMX_ExportComponent& component, const MMX_DialogMovie& movie,
                              QWidget* parent = nullptr);

    // The settings as the controls have them.
    const QT_AtomContainer& settings() const { return m_settings; }

    QLabel* preview() const { return m_preview; }
    // Null when the component has no such choice.
    QComboBox* qualityPopUp() const { return m_quality; }
    QComboBox* standardPopUp() const { return m_standard; }
    QCheckBox* soundCheckBox() const { return m_sound; }

private:
    void addQuality();
    void addStandard();
    void addSound(bool hasSound);
    void onQuality(int index);
    void onStandard(int index);
    void onSound(bool on);

    MMX_ExportComponent& m_component;
    QT_AtomContainer m_settings;
    QLabel* m_preview = nullptr;
    QComboBox* m_quality = nullptr;
    QComboBox* m_standard = nullptr;
    QCheckBox* m_sound = nullptr;
};

// The world's pixels (32-bit, alpha first) as an opaque image.
QImage MovieExportSettingsDialog_image(QT_GWorld& world);

// Runs the dialog modally over the component, with the application's own
// modal handling stopped meanwhile; confirmed settings go into the
// component. Answers true when the user cancelled.
bool MovieExportSettingsDialog_run(MMX_ExportComponent& component, const MMX_DialogMovie& movie);
