/*
 * Fits a name to the control's width less 4 in its font; a null control leaves the text whole.
 */
#include "ColorUI/PropertyBarNameFit.h"

#include "QtFitTitle.h"

#include <QFontMetricsF>
#include <QWidget>

QString PropertyBar_shortenNameToFit(const QString& text, const QWidget* control)
{
    if (!control)
        return text;
    return QtFitTitleToWidth(text, control->width() - 4.0, QFontMetricsF(control->font()));
}
