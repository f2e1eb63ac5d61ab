#pragma once

#include <QObject>

// Tells that the user closes the shared colour dialog.
class SharedColorPanelNotifier : public QObject {
    Q_OBJECT
signals:
    void closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
