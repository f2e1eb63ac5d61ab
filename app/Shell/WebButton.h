#pragma once

#include <QCursor>
#include <QPushButton>

#include <optional>

// A button shown as a link: over it the pointer becomes the link cursor,
// the bundle's image "LinkCursor" with its hot spot at (5, 0). Without that
// image the button keeps the default cursor.
class WebButton : public QPushButton {
public:
    explicit WebButton(QWidget* parent = nullptr);

    // Makes the cursor on first use and puts it over the button.
    void resetCursorRects();
    bool hasLinkCursor() const { return m_cursor.has_value(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<QCursor> m_cursor;
};
