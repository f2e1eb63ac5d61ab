#pragma once

#include "Nodes/TB_Node.h"

#include <memory>
#include <vector>

class DD_DragDataStore;
class DD_DragObject;

// A template of the library: a package of levels in a ".zvx" file. A new
// template (dropped levels, a dropped or imported template file, a node
// brought back by an undo) holds its whole file image in memory until a
// commit writes it.
class TB_ZarvonixTemplate : public TB_Node {
public:
    TB_ZarvonixTemplate();
    // Found by a scan: only the file on disk.
    TB_ZarvonixTemplate(TB_Node* parent, const UT_String& name, const UT_String& artist, const UT_String& copyright,
                        const UT_String& version, uint32_t size, const TB_Date& date, bool modified);
    // Made from dropped levels or a dropped template file, dated now.
    TB_ZarvonixTemplate(TB_Node* parent, const UT_String& name, DD_DragObject& dragObject, bool modified);
    ~TB_ZarvonixTemplate() override;

    // The data store as a tagged object, the version, then the node's form.
    // A snapshot always carries the content: a template known only by its
    // file loads it first.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    DD_DragObject* MakeDragObject() override;
    UT_String GetVersion() const override { return m_version; }
    NSImageRef GetIcon() override;
    void Commit() override;
    // A file this node never wrote (and no scan found for it) is removed
    // only when it holds the template's bytes: a file of that name the
    // library does not show, a damaged one say, is the user's and stays.
    void RemoveFromDisk() override;
    void TakeDiskFileOf(const TB_Node& withdrawn) override;

    void SetFromDragObject(DD_DragObject& dragObject);
    void FinishData();
    DD_DragDataStore* GetDataStore(bool detach);

    struct Info {
        bool valid = false;
        UT_String artist, copyright, version;
    };
    // The header of a template file only.
    static Info ReadTemplateInfo(const UT_String& path);
    // A drag object of the file's levels and of the file itself; throws
    // DB_Exception ("IDS_INVALID_TEMPLATE_FILE" with the path) when the file
    // is no valid template.
    static DD_DragObject* ReadTemplateFile(const UT_String& path);
    // Writes the held template as a new file at `path`, never over one that
    // is there. 0, or the errno of the failure (EEXIST: the name is taken).
    int WriteTemplateFile(const UT_String& path) const;

private:
    // The exact bytes of the file a commit writes.
    std::vector<uint8_t> TemplateImage() const;
    // Loads the file at the disk path into a new data store.
    void LoadStoreFromDisk() const;
    // Writes the held template at `path` unless something is there; a file
    // there that holds other bytes is not ours and is left alone.
    bool WriteIfMissing(const UT_String& path);

    mutable std::unique_ptr<DD_DragDataStore> m_dataStore;
    UT_String m_version;
    // The file at the disk name is this template's: found there by a scan,
    // or written or found holding its bytes by a commit.
    bool m_fileIsOurs = false;
    NSImageRef m_icon = nullptr;
};
