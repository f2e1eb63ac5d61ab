/*
 * Keeps the general pasteboard on the system clipboard. Declaring types puts a new mime-data
 * object on the clipboard and remembers it through a guarded pointer; later adds and writes go to
 * that object only while the clipboard still holds it. Reads take our object directly when it is
 * current, and otherwise wrap whatever the clipboard holds. An extra format carries the program's
 * own type names, so another copy of the program reads back the types as they were declared.
 */
#include "QtClipboardPasteboard.h"

#include "QtDragMimeData.h"

#include <QClipboard>
#include <QGuiApplication>

const char* const kQtClipboardTypeListMime = "application/x-quenlo-pasteboard-types";

namespace {

// Drag data whose format list also carries the program's own type names.
class QtClipboardPasteboardMimeData : public QtDragMimeData {
public:
    QStringList formats() const override
    {
        QStringList all = QtDragMimeData::formats();
        all << QString::fromLatin1(kQtClipboardTypeListMime);
        return all;
    }

    bool hasFormat(const QString& mimeType) const override
    {
        return mimeType == QLatin1String(kQtClipboardTypeListMime) || QtDragMimeData::hasFormat(mimeType);
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType != QLatin1String(kQtClipboardTypeListMime))
            return QtDragMimeData::retrieveData(mimeType, type);
        // Each name is followed by a newline, so names A and B give "A\nB\n". The reader drops the
        // empty piece after the last newline.
        QByteArray list;
        for (const std::string& name : Types())
            list.append(name.data(), static_cast<qsizetype>(name.size())).append('\n');
        return QVariant(list);
    }
};

const QMimeData* QtClipboardPasteboardCurrent()
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

} // namespace

QtDragMimeData* QtClipboardPasteboard::OwnData() const
{
    // Both checks are needed. The guarded pointer clears once the clipboard deletes our data, and
    // the comparison answers null while some other data is current.
    if (m_data && QtClipboardPasteboardCurrent() == m_data.data())
        return m_data.data();
    return nullptr;
}

void QtClipboardPasteboard::DeclareTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner)
{
    auto* data = new QtClipboardPasteboardMimeData;
    data->DeclareTypes(types, owner);
    m_data = data;
    // The clipboard owns the data from here on and deletes it when replaced.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void QtClipboardPasteboard::AddTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner)
{
    // With our data gone, adding starts a fresh declaration instead, so the types are never added
    // to another program's data.
    if (QtDragMimeData* data = OwnData())
        data->AddTypes(types, owner);
    else
        DeclareTypes(types, owner);
}

bool QtClipboardPasteboard::SetData(const DD_PasteboardBytes& bytes, const std::string& type)
{
    // Bytes can only be written into our own data; otherwise the call answers false.
    QtDragMimeData* data = OwnData();
    return data && data->SetData(bytes, type);
}

std::optional<DD_PasteboardBytes> QtClipboardPasteboard::DataForType(const std::string& type)
{
    if (QtDragMimeData* data = OwnData())
        return data->DataForType(type);
    return QtMimeDataPasteboard(QtClipboardPasteboardCurrent()).DataForType(type);
}

std::vector<std::string> QtClipboardPasteboard::Types() const
{
    if (QtDragMimeData* data = OwnData())
        return data->Types();
    const QMimeData* current = QtClipboardPasteboardCurrent();
    if (!current)
        return {};
    if (!current->hasFormat(QLatin1String(kQtClipboardTypeListMime)))
        return QtMimeDataPasteboard(current).Types();
    std::vector<std::string> types;
    for (const QByteArray& line : current->data(QLatin1String(kQtClipboardTypeListMime)).split('\n')) {
        if (!line.isEmpty())
            types.emplace_back(line.constData(), static_cast<size_t>(line.size()));
    }
    return types;
}
