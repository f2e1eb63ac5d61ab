#pragma once

// moc cannot read the property-list value's constraints.
#ifndef Q_MOC_RUN
#include "PropertyList/PlistValue.h"
#endif

#include "Responder/NSValidatedUserInterfaceItem.h"

#include <QAbstractButton>
#include <QPixmap>

#include <cstdint>
#include <string>

class NSResponder;

// The image button of the tool palettes and the base of the toolbars' item
// buttons. It shows its image, and its alternate image while pressed or on,
// and sends its action (a selector) to its target, or down the responder
// chain when it has none. On every "ToolbarUpdateNotification" of the
// application it validates itself as a menu item is validated: disabled
// while the application is modal or when nothing answers its action, and
// off unless the validator sets its state in that very validation. It is
// validated on those notifications only, never in between.
class ToolbarButton : public QAbstractButton, public NSValidatedUserInterfaceItem {
    Q_OBJECT
    // Read by the context help.
    Q_PROPERTY(int contextHelpTag READ contextHelpTag WRITE setContextHelpTag)
public:
    explicit ToolbarButton(QWidget* parent = nullptr);
    ~ToolbarButton() override;

    // A button from one palette item ("image_name", "alt_image_name",
    // "disabled_image_name", "action", "target", "help_tag",
    // "context_help_tag", "width", "height"). A null item gives a 32 by 32
    // button with nothing set.
    static ToolbarButton* fromDictionary(const PlistValue* item, QWidget* parent = nullptr);
    void initWithDictionary(const PlistValue* item);

    // Images: each setter records the image so that enabling puts it back.
    void setImage(const QPixmap& image);
    void setAlternateImage(const QPixmap& image);
    const QPixmap& image() const { return m_shownImage; }
    const QPixmap& alternateImage() const { return m_shownAlternateImage; }
    void setDisabledImage(const QPixmap& image) { m_disabledImage = image; }
    const QPixmap& disabledImage() const { return m_disabledImage; }

    // Enabling puts the recorded images back; disabling keeps what shows.
    void setEnabled(bool enabled);
    // QWidget's enabling alone, for subclasses.
    void superSetEnabled(bool enabled) { QWidget::setEnabled(enabled); }

    // Target and action; both read as none while the button is disabled
    // since it entered its window (outside its own validation).
    void setAction(std::string selector) { m_action = std::move(selector); }
    void setTarget(NSResponder* target) { m_target = target; }
    NSResponder* target() const;

    int contextHelpTag() const { return m_contextHelpTag; }
    void setContextHelpTag(int tag) { m_contextHelpTag = tag; }
    bool autoenabling() const { return m_autoenabling; }
    void setAutoenabling(bool flag) { m_autoenabling = flag; }

    // NSValidatedUserInterfaceItem.
    std::string action() const override;
    int tag() const override { return m_tag; }
    bool setTag(int tag) override
    {
        m_tag = tag;
        return true;
    }
    std::optional<int> state() const override { return m_state; }
    bool setState(int state) override;
    // A palette button shows no title: the text becomes its tool tip.
    std::optional<std::string> title() const override { return toolTip().toStdString(); }
    bool setTitle(const std::string& title) override;

    // Follows "ToolbarUpdateNotification" while the button is in a window.
    void installUpdateNotification();
    void removeUpdateNotification();
    // The update; the popup button replaces it.
    virtual void windowDidUpdateNotification();

    QSize sizeHint() const override;

protected:
    // Sends the action to its receiver through the application.
    void sendAction();
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    // True while the button answers its target and action for validation.
    void setReturnsAction(bool flag) { m_returnAction = flag; }
    bool stateChangedSinceReset() const { return m_stateChanged; }
    void resetStateChanged() { m_stateChanged = false; }
    // Whether the button answers its action and takes clicks (the toolbars'
    // buttons keep it with their enabled state).
    void setIsEnabledFlag(bool flag) { m_isenabled = flag; }

private:
    void viewDidMoveToWindow();

    QPixmap m_onImage;
    QPixmap m_offImage;
    QPixmap m_disabledImage;
    QPixmap m_shownImage;
    QPixmap m_shownAlternateImage;
    std::string m_action;
    NSResponder* m_target = nullptr;
    int m_tag = 0;
    int m_state = NSOffState;
    int m_contextHelpTag = 0;
    bool m_autoenabling = true;
    bool m_isenabled = true;
    bool m_returnAction = false;
    bool m_doNotRecordImage = false;
    bool m_stateChanged = false;
    std::uint64_t m_updateObserver = 0;
    QWidget* m_lastWindow = nullptr;
};
