/*
 * Builds a message tab: a centred, word-wrapping label filling a vertical layout, with a fixed
 * 220×60 minimal size reported to the bar; setText and text pass straight through to that label.
 */
#include "ColorUI/EmptyTabView.h"

#include <QLabel>
#include <QVBoxLayout>

EmptyTabView::EmptyTabView(QWidget* parent) : QWidget(parent), m_textMessage(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    m_textMessage->setAlignment(Qt::AlignCenter);
    m_textMessage->setWordWrap(true);
    layout->addWidget(m_textMessage);
    m_minimalSize = QSize(220, 60);
    resize(m_minimalSize);
}

void EmptyTabView::setText(const QString& text) { m_textMessage->setText(text); }

QString EmptyTabView::text() const { return m_textMessage->text(); }
