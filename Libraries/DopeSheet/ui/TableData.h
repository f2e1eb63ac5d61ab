#pragma once

#include <QImage>
#include <QString>

#include <memory>

class PelmoCellData;

// The content of one cell of a TableScrollView: a picture, a text and the
// caller's own data, which is never drawn by the table itself. A copy shares
// the three values (the text is implicitly shared, the picture and the user
// data are held by reference count), so a table of thousands of rows costs one
// small value per cell: an empty cell allocates nothing.
class TableData {
public:
    TableData() = default;
    TableData(QImage image, QString text, std::shared_ptr<PelmoCellData> userData)
        : m_text(std::move(text)), m_userData(std::move(userData))
    {
        setImage(std::move(image));
    }

    // A null image when the cell has none.
    const QImage& image() const { return m_image ? *m_image : noImage(); }
    const QString& text() const { return m_text; }
    const std::shared_ptr<PelmoCellData>& userData() const { return m_userData; }

    void setImage(QImage image)
    {
        if (image.isNull())
            m_image.reset();
        else
            m_image = std::make_shared<const QImage>(std::move(image));
    }
    void setText(QString text) { m_text = std::move(text); }
    void setUserData(std::shared_ptr<PelmoCellData> data) { m_userData = std::move(data); }

private:
    static const QImage& noImage()
    {
        static const QImage none;
        return none;
    }

    // Held apart: most cells have no picture, and a QImage is a paint
    // device, costly to make by the hundred thousand.
    std::shared_ptr<const QImage> m_image;
    QString m_text;
    std::shared_ptr<PelmoCellData> m_userData;
};
