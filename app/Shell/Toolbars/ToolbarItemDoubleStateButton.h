#pragma once

#include "Shell/Toolbars/ToolbarItemButton.h"

#include <QPixmap>
#include <QString>

// A toolbar button with two sets of images, label and help tag: the
// dictionary's plain set shows in state 1, the switched set ("switch_...")
// in any other; each change of state exchanges them.
class ToolbarItemDoubleStateButton : public ToolbarItemButton {
public:
    explicit ToolbarItemDoubleStateButton(QWidget* parent = nullptr) : ToolbarItemButton(parent) {}

    bool initWithDictionary(const PlistValue* dictionary) override;
    void setToolbarItem(QtToolbarItem* item) override;
    bool setState(int state) override;
    std::optional<QString> switchedLabel() const override { return m_switchedLabel; }
    int shownState() const { return m_curState; }

private:
    QPixmap m_onImageSwitchedState;
    QPixmap m_offImageSwitchedState;
    QPixmap m_disabledImageSwitchedState;
    std::optional<QString> m_switchedLabel;
    int m_switchedContextHelpTag = 0;
    int m_curState = 1;
};
