/*
 * Exposes the engine's drag pasteboard through QMimeData and reads foreign QMimeData back as a
 * pasteboard. Pasteboard type names map to MIME types by one function, used both ways. The
 * drag-side object keeps a MIME list that matches its declared types index for index, and rebuilds
 * it after every declare or add. Qt's data requests resolve through that list to the promised-type
 * store.
 */
#include "QtDragMimeData.h"

#include <QRegularExpression>

QString QtDragMimeType(const std::string& pasteboardType)
{
    const QString type = QString::fromStdString(pasteboardType);
    if (type.contains(QLatin1Char('/')))
        return type;
    // For example, "Drop Objects" becomes "application/x-drop-objects", while "text/plain" is
    // returned unchanged.
    const QStringList words = type.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return QStringLiteral("application/x-") + words.join(QLatin1Char('-'));
}

void QtDragMimeData::DeclareTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner)
{
    // The MIME list is rebuilt after each change, so formats() and TypeForMime stay in step with
    // the store.
    m_promised.DeclareTypes(types, owner);
    UpdateMimeTypes();
}

void QtDragMimeData::AddTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner)
{
    m_promised.AddTypes(types, owner);
    UpdateMimeTypes();
}

bool QtDragMimeData::SetData(const DD_PasteboardBytes& bytes, const std::string& type)
{
    return m_promised.SetData(bytes, type);
}

std::optional<DD_PasteboardBytes> QtDragMimeData::DataForType(const std::string& type)
{
    return m_promised.DataForType(*this, type);
}

std::vector<std::string> QtDragMimeData::Types() const { return m_promised.Types(); }

void QtDragMimeData::ForgetOwners() { m_promised.ForgetOwners(); }

QStringList QtDragMimeData::formats() const { return m_mimeTypes; }

bool QtDragMimeData::hasFormat(const QString& mimeType) const { return m_mimeTypes.contains(mimeType); }

QVariant QtDragMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    const std::optional<std::string> type = TypeForMime(mimeType);
    // A MIME type that was never declared yields an empty QVariant.
    if (!type)
        return {};
    // Asked once: the source hands over its payload with the answer.
    const std::optional<DD_PasteboardBytes> data = m_promised.DataForType(*const_cast<QtDragMimeData*>(this), *type);
    if (!data)
        return {};
    return QVariant(QByteArray(reinterpret_cast<const char*>(data->data()), static_cast<qsizetype>(data->size())));
}

std::optional<std::string> QtDragMimeData::TypeForMime(const QString& mimeType) const
{
    // The index matches because UpdateMimeTypes appends in the store's order. If two pasteboard
    // types map to one MIME type, indexOf finds the first.
    const qsizetype index = m_mimeTypes.indexOf(mimeType);
    if (index < 0)
        return std::nullopt;
    return m_promised.Types()[static_cast<size_t>(index)];
}

void QtDragMimeData::UpdateMimeTypes()
{
    m_mimeTypes.clear();
    for (const std::string& type : m_promised.Types())
        m_mimeTypes << QtDragMimeType(type);
}

std::optional<DD_PasteboardBytes> QtMimeDataPasteboard::DataForType(const std::string& type)
{
    const QString mimeType = QtDragMimeType(type);
    // Null MIME data or an absent format gives no data rather than an empty byte array.
    if (!m_mimeData || !m_mimeData->hasFormat(mimeType))
        return std::nullopt;
    const QByteArray data = m_mimeData->data(mimeType);
    return DD_PasteboardBytes(data.begin(), data.end());
}

std::vector<std::string> QtMimeDataPasteboard::Types() const
{
    std::vector<std::string> types;
    if (m_mimeData) {
        for (const QString& format : m_mimeData->formats())
            types.push_back(format.toStdString());
    }
    return types;
}
