#pragma once

#include "PropertyList/PlistValue.h"

#include <string>
#include <vector>

class QMainWindow;
class ShellDocument;

// What window controllers ask of the object that owns them (the
// application delegate).
class KivoWindowControllerOwner {
public:
    virtual ~KivoWindowControllerOwner() = default;

    virtual ShellDocument* currentDocument() const = 0;
    virtual bool inFullScreen() const = 0;

    virtual const std::vector<std::string>& modeNames() = 0;
    virtual std::string activeModeName() const = 0;
    virtual void activateModeNamed(const std::string& name) = 0;

    virtual PlistValue::Dictionary settings() const = 0;
    virtual void setSettings(const PlistValue::Dictionary& settings) = 0;
    virtual PlistValue::Dictionary settingsForModeNamed(const std::string& name) const = 0;
    virtual void setSettingsForModeNamed(const PlistValue::Dictionary& settings, const std::string& name) = 0;

    // Gives a newly loaded main window the menu bar of the active mode.
    virtual void installMenuBar(QMainWindow* window) = 0;
};

// The owner of every window controller, or null when none is running.
KivoWindowControllerOwner* kivoOwner();
void KivoWindowControllerOwner_install(KivoWindowControllerOwner* owner);
