#pragma once

// moc cannot read the property-list value's constraints.
#ifndef Q_MOC_RUN
#include "PropertyList/PlistValue.h"
#endif

#include <QSize>
#include <QWidget>

class NSUserDefaultsRef;

// A page of the preferences window. A page never writes while the user
// edits: it fills its controls from the user defaults when the window is
// shown and writes its whole group anew when the user confirms.
class PrefTabView : public QWidget {
    Q_OBJECT
public:
    explicit PrefTabView(QWidget* parent = nullptr) : QWidget(parent) {}

    // Fills the page's menus and lists from the bundle's "InitData".
    virtual void initTabViewControls(const PlistValue::Dictionary& initData) {}
    virtual void storePreferences(NSUserDefaultsRef& defaults) = 0;
    virtual void loadPreferences(NSUserDefaultsRef& defaults) = 0;
    virtual void refresh() {}
    // The size the page had when it was made: the least it needs.
    QSize minimalSize() const { return m_initialMinSize; }
    // The pages of one window are made at the size of the area that shows
    // them, the largest page's: the window that holds them says which.
    void setMinimalSize(const QSize& size) { m_initialMinSize = size; }

protected:
    // Called once the page's controls are laid out.
    void recordInitialSize() { m_initialMinSize = sizeHint(); }

private:
    QSize m_initialMinSize;
};

// The integer a number entry, or the leading integer of a text entry,
// holds; none for other kinds.
std::optional<int> PrefTabView_integerValue(const PlistValue* value);
// The real a number entry, or the leading number of a text entry, holds.
std::optional<double> PrefTabView_doubleValue(const PlistValue* value);
// The dictionary `key` of the user defaults, or none.
std::optional<PlistValue::Dictionary> PrefTabView_group(NSUserDefaultsRef& defaults, const char* key);
