#pragma once

#include "Pasteboard/DD_Pasteboard.h"
#include "Pasteboard/DD_PromisedTypes.h"

#include <QMimeData>

#include <optional>
#include <string>
#include <vector>

// The MIME type that carries a drag pasteboard type: a type that already
// reads as a MIME type is kept, any other becomes "application/x-" and its
// words in lower case joined by '-' (the program's drag types become
// "application/x-zarvonix-technologies-drop-objects-descriptor" and
// "application/x-zarvonix-technologies-drop-objects").
QString QtDragMimeType(const std::string& pasteboardType);

// The drag data of a drag the program starts, as the engine's pasteboard: the
// source declares types and sets data or promises it; a promise is fulfilled
// the first time a reader (a view of the program or another program) asks,
// and the answer is kept for later readers.
class QtDragMimeData : public QMimeData, public DD_Pasteboard {
public:
    QtDragMimeData() = default;

    void DeclareTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner) override;
    void AddTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner) override;
    bool SetData(const DD_PasteboardBytes& bytes, const std::string& type) override;
    std::optional<DD_PasteboardBytes> DataForType(const std::string& type) override;
    std::vector<std::string> Types() const override;

    // The source must not answer once its drag is over.
    void ForgetOwners();
    int GetPromiseRequests() const { return m_promised.GetPromiseRequests(); }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    // The first pasteboard type carried as this MIME type.
    std::optional<std::string> TypeForMime(const QString& mimeType) const;

    void UpdateMimeTypes();

    // Promises are fulfilled lazily from const readers.
    mutable DD_PromisedTypes m_promised;
    // The MIME type of each pasteboard type, in the same order.
    QStringList m_mimeTypes;
};

// Any drag data seen by a receiving view, read through the engine's
// pasteboard: data of the program's types, from this program or another.
// Read-only: declaring and setting do nothing.
class QtMimeDataPasteboard : public DD_Pasteboard {
public:
    explicit QtMimeDataPasteboard(const QMimeData* mimeData) : m_mimeData(mimeData) {}

    void DeclareTypes(const std::vector<std::string>&, DD_PasteboardOwner*) override {}
    void AddTypes(const std::vector<std::string>&, DD_PasteboardOwner*) override {}
    bool SetData(const DD_PasteboardBytes&, const std::string&) override { return false; }
    std::optional<DD_PasteboardBytes> DataForType(const std::string& type) override;
    std::vector<std::string> Types() const override;

private:
    const QMimeData* m_mimeData;
};
