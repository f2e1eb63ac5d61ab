#pragma once

#include <QString>

class QWidget;

// The name as a field of the camera, drawing and peg tabs shows it: whole
// when it fits the control's width less 4 points in its font, else its
// longest start followed by "..." that fits; "..." alone when nothing
// longer fits.
QString PropertyBar_shortenNameToFit(const QString& text, const QWidget* control);
