#include "QtMenuBar.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>

namespace {

// The application's style, without keyboard navigation of the menu bar.
class QtMenuBarStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QStyle* QtMenuBarSharedStyle()
{
    // One for all bars; the application deletes it at its end.
    static QPointer<QtMenuBarStyle> style;
    if (!style) {
        style = new QtMenuBarStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

QMenuBar* QtMenuBar_create(QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    bar->setStyle(QtMenuBarSharedStyle());
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}
