#include "Media/AS_MediaObj.h"

#include "Archive/CPersistentObjBase.h"
#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_ClassIds.h"
#include "Archive/DB_Exception.h"
#include "Manager/TB_TemplateMgr.h"

#include <filesystem>

namespace {

std::string MediaObjNormal(const std::string& path)
{
    std::string text = std::filesystem::path(path).lexically_normal().string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// The file descriptors of drag and drop: the plain one and its kinds.
bool MediaObjIsFileDescriptor(const CPersistentObjBase& object)
{
    const std::optional<uint16_t> id = CPersistentTypeBase::FindIdByObject(object);
    if (!id)
        return false;
    switch (*id) {
    case DB_ClassId<DD_DragFileDescriptor>::value:
    case DB_ClassId<DD_DragTemplateFileDescriptor>::value:
    case DB_ClassId<DD_DragSoundFileDescriptor>::value:
    case DB_ClassId<DD_DragImageFileDescriptor>::value:
    case DB_ClassId<DD_DragMovieFileDescriptor>::value:
        return true;
    default:
        return false;
    }
}

} // namespace

AS_MediaObj::AS_MediaObj() = default;

AS_MediaObj::AS_MediaObj(const UT_String& path) { Locate(path); }

AS_MediaObj::~AS_MediaObj() = default;

void AS_MediaObj::Locate(const UT_String& path)
{
    if (!MakeRelative(path, m_relativePath, m_root)) {
        // Below neither root: only the absolute path finds it again.
        m_root = kAbsolute;
        m_relativePath = MediaObjNormal(path.str());
    }
    m_absolutePath.Empty();
    m_hasKey = false;
}

bool AS_MediaObj::MakeRelative(const UT_String& path, std::string& relative, int32_t& root)
{
    const std::string file = MediaObjNormal(path.str());
    for (int32_t candidate : {int32_t(kLocalRoot), int32_t(kGlobalRoot)}) {
        const UT_String folderText = TB_TemplateMgr::Instance().GetRootFolder(candidate);
        if (folderText.IsEmpty())
            continue;
        std::string folder = MediaObjNormal(folderText.str());
        if (folder.back() != '/')
            folder += '/';
        if (file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0) {
            relative = file.substr(folder.size());
            root = candidate;
            return true;
        }
    }
    return false;
}

UT_String AS_MediaObj::ResolvePath(const std::string& relative, int32_t root)
{
    if (root == kAbsolute)
        return UT_String(MediaObjNormal(relative));
    std::string below = relative;
    if (!below.empty() && (below[0] == '\\' || below[0] == '/'))
        below.erase(0, 1);
    const std::string folder = TB_TemplateMgr::Instance().GetRootFolder(root).str();
    return UT_String(MediaObjNormal((std::filesystem::path(folder) / below).string()));
}

const UT_String& AS_MediaObj::GetAbsolutePath() const
{
    if (m_absolutePath.IsEmpty())
        m_absolutePath = ResolvePath(m_relativePath, m_root);
    return m_absolutePath;
}

UT_String AS_MediaObj::GetFileName() const { return GetAbsolutePath().GetLastPathComponent(); }

void AS_MediaObj::SetDescriptor(CPersistentObjBase* descriptor) { m_descriptor.reset(descriptor); }

int32_t AS_MediaObj::GetLength() const { return 0; }

void AS_MediaObj::Save(DB_Archive& archive) const
{
    if (!m_descriptor)
        throw DB_Exception();
    archive << static_cast<unsigned char>(m_root);
    archive << static_cast<int32_t>(m_relativePath.size());
    archive.WriteBytes(m_relativePath.data(), static_cast<uint32_t>(m_relativePath.size()));
    archive.WriteObject(m_descriptor.get());
}

void AS_MediaObj::Load(DB_Archive& archive)
{
    unsigned char root = 0;
    int32_t length = 0;
    archive >> root >> length;
    if (root > kAbsolute)
        archive.ThrowUnexpectedData();
    archive.CheckCount(length, 1);
    std::string path(static_cast<std::size_t>(length), '\0');
    if (length > 0)
        archive.ReadBytes(path.data(), static_cast<uint32_t>(length));
    if (root == kAbsolute && (path.empty() || path[0] != '/'))
        archive.ThrowUnexpectedData();
    std::unique_ptr<CPersistentObjBase> descriptor(archive.ReadNewObject());
    if (descriptor && !MediaObjIsFileDescriptor(*descriptor))
        descriptor.reset();
    m_root = root;
    m_relativePath = std::move(path);
    m_descriptor = std::move(descriptor);
    m_absolutePath.Empty();
    m_hasKey = false;
}

const std::string& AS_MediaObj::GetKey() const
{
    if (!m_hasKey) {
        m_key = std::to_string(m_root) + ":" + m_relativePath;
        m_hasKey = true;
    }
    return m_key;
}
