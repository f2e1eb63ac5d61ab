#include "QtDragMimeData.h"

#include <QRegularExpression>

QString QtDragMimeType(const std::string& pasteboardType)
{
    const QString type = QString::fromStdString(pasteboardType);
    if (type.contains(QLatin1Char('/')))
        return type;
    const QStringList words = type.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return QStringLiteral("application/x-") + words.join(QLatin1Char('-'));
}

void QtDragMimeData::DeclareTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner)
{
    m_entries.clear();
    AddTypes(types, owner);
}

void QtDragMimeData::AddTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner)
{
    for (const std::string& type : types) {
        Entry* entry = Find(type);
        if (!entry) {
            m_entries.emplace_back();
            entry = &m_entries.back();
            entry->type = type;
            entry->mimeType = QtDragMimeType(type);
        }
        entry->owner = owner;
        entry->data.reset();
        entry->asked = false;
    }
}

bool QtDragMimeData::SetData(const DD_PasteboardBytes& bytes, const std::string& type)
{
    Entry* entry = Find(type);
    if (!entry)
        return false;
    entry->data = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return true;
}

std::optional<DD_PasteboardBytes> QtDragMimeData::DataForType(const std::string& type)
{
    Entry* entry = Find(type);
    if (!entry)
        return std::nullopt;
    const std::optional<QByteArray> data = Fulfil(*entry);
    if (!data)
        return std::nullopt;
    return DD_PasteboardBytes(data->begin(), data->end());
}

std::vector<std::string> QtDragMimeData::Types() const
{
    std::vector<std::string> types;
    for (const Entry& entry : m_entries)
        types.push_back(entry.type);
    return types;
}

void QtDragMimeData::ForgetOwners()
{
    for (Entry& entry : m_entries)
        entry.owner = nullptr;
}

QStringList QtDragMimeData::formats() const
{
    QStringList list;
    for (const Entry& entry : m_entries)
        list << entry.mimeType;
    return list;
}

bool QtDragMimeData::hasFormat(const QString& mimeType) const { return FindByMime(mimeType) != nullptr; }

QVariant QtDragMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    Entry* entry = FindByMime(mimeType);
    if (!entry)
        return {};
    const std::optional<QByteArray> data = Fulfil(*entry);
    return data ? QVariant(*data) : QVariant();
}

std::optional<QByteArray> QtDragMimeData::Fulfil(Entry& entry) const
{
    if (!entry.data && !entry.asked && entry.owner) {
        // Asked once: the source hands over its payload with the answer.
        entry.asked = true;
        ++m_promiseRequests;
        const std::string type = entry.type;
        entry.owner->ProvideDataForType(*const_cast<QtDragMimeData*>(this), type);
        // The owner may have changed the entries.
        Entry* again = Find(type);
        return again ? again->data : std::nullopt;
    }
    return entry.data;
}

QtDragMimeData::Entry* QtDragMimeData::FindByMime(const QString& mimeType) const
{
    for (Entry& entry : m_entries) {
        if (entry.mimeType == mimeType)
            return &entry;
    }
    return nullptr;
}

QtDragMimeData::Entry* QtDragMimeData::Find(const std::string& type) const
{
    for (Entry& entry : m_entries) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

std::optional<DD_PasteboardBytes> QtMimeDataPasteboard::DataForType(const std::string& type)
{
    const QString mimeType = QtDragMimeType(type);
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
