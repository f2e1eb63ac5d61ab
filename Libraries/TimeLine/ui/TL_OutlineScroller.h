#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;

// The layer outline scrolls itself (a tree view is its own scroll area);
// this watches its scroll bars, refreshes the rows' tool tips after each
// scroll and announces the scroll once with "TL_TracksDidScrolled" (sender:
// the outline).
class TL_OutlineScroller : public QObject {
public:
    TL_OutlineScroller(QAbstractScrollArea* outline, std::function<void()> refreshToolTips = {});
    ~TL_OutlineScroller() override;

    // Sets the vertical offset without announcing it when it does not move.
    void ScrollToVerticalOffset(int offset);
    int VerticalOffset() const;

private:
    void Scrolled();

    QPointer<QAbstractScrollArea> m_outline;
    std::function<void()> m_refreshToolTips;
};
