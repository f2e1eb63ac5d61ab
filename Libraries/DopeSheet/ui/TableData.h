#pragma once

#include <QImage>
#include <QString>

#include <memory>

class PelmoCellData;

// The content of one cell of a TableScrollView: a picture, a text and the
// caller's own data, which is never drawn by the table itself. A copy shares
// the three values (the image and the text are implicitly shared, the user
// data is held by reference count), so a table of thousands of rows costs one
// small value per cell.
class TableData {
public:
    TableData() = default;
    TableData(QImage image, QString text, std::shared_ptr<PelmoCellData> userData)
        : m_image(std::move(image)), m_text(std::move(text)), m_userData(std::move(userData))
    {
    }

    const QImage& image() const { return m_image; }
    const QString& text() const { return m_text; }
    const std::shared_ptr<PelmoCellData>& userData() const { return m_userData; }

    void setImage(QImage image) { m_image = std::move(image); }
    void setText(QString text) { m_text = std::move(text); }
    void setUserData(std::shared_ptr<PelmoCellData> data) { m_userData = std::move(data); }

private:
    QImage m_image;
    QString m_text;
    std::shared_ptr<PelmoCellData> m_userData;
};
