#pragma once

#include "Shell/DialogController.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class QAbstractTableModel;
class QLabel;
class QLineEdit;
class QTableView;
class TB_Date;

// The properties dialog of the template window ("TB_PropertyDialog"): the
// selected entry's name, type, location, version, artist, copyright, size,
// date and picture, and for a template the table of its levels with their
// frame counts. It only shows what the fill hands it; it stays open beside
// the browser (not modal).
class TB_PropertyController : public DialogController {
    Q_OBJECT
public:
    explicit TB_PropertyController(QWidget* parent = nullptr);
    ~TB_PropertyController() override;

    // Keeps the class linked for the program's start-up.
    static void connectToClass() {}

    void setFileName(const QString& text);
    void setFileType(const QString& text);
    void setFileLocation(const QString& text);
    void setFileVersion(const QString& text);
    void setArtistName(const QString& text);
    void setCopyright(const QString& text);
    void setFileSize(const QString& text);
    // With a date, "DATE_FORMAT_EX"; with none, empty.
    void setFileModificationDate(const TB_Date* date);
    // The desktop's icon of the path (of "/" for an empty path).
    void setCatalogImage(const QString& path);
    void setThumbnail(const QImage& image);
    void deleteAllItems();
    void addLevel(const QString& level, const QString& frames);
    int numberOfRows() const { return int(m_levels.size()); }
    // The "LEVEL" column shows the level texts, every other the frames.
    QString objectValue(const QString& columnIdentifier, int row) const;
    void reloadData();

    // The fields, for the window's tests.
    QLineEdit* fileNameField() const { return m_fileName; }
    QLabel* fileTypeField() const { return m_fileType; }
    QLabel* fileVersionField() const { return m_fileVersion; }
    QLabel* artistNameField() const { return m_artistName; }
    QLabel* copyrightField() const { return m_copyright; }
    QLabel* fileLocationField() const { return m_fileLocation; }
    QLabel* fileSizeField() const { return m_fileSize; }
    QLabel* modificationDateField() const { return m_fileModificationDate; }
    QLabel* iconView() const { return m_fileIcon; }
    QTableView* levelsTable() const { return m_levelsInfo; }
    const QImage& picture() const { return m_picture; }

private:
    QLineEdit* m_fileName;
    QLabel* m_fileType;
    QLabel* m_fileVersion;
    QLabel* m_artistName;
    QLabel* m_copyright;
    QLabel* m_fileLocation;
    QLabel* m_fileSize;
    QLabel* m_fileModificationDate;
    QLabel* m_fileIcon;
    QTableView* m_levelsInfo;
    QAbstractTableModel* m_model;
    QStringList m_levels;
    QStringList m_frames;
    QImage m_picture;
};
