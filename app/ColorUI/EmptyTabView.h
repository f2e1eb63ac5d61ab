#pragma once

#include "ColorUI/PropertyBarTabView.h"

#include <QWidget>

class QLabel;

// The tab of a selection that the bar has nothing to edit for: a message.
class EmptyTabView : public QWidget, public PropertyBarTabView {
    Q_OBJECT
public:
    explicit EmptyTabView(QWidget* parent = nullptr);

    QSize minimalSize() const override { return m_minimalSize; }
    void refresh() override {}
    void setText(const QString& text);
    QString text() const;

private:
    QSize m_minimalSize;
    QLabel* m_textMessage;
};
