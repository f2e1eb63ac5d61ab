#pragma once

#include "Nodes/TB_Node.h"

#include <memory>

class DD_DragFile;
class DD_DragFileDescriptor;

// A media file of the library (image, movie or sound). An imported or
// dropped file, or one an undo brought back, keeps its bytes in memory
// until a commit writes them into the catalog's folder.
class TB_ExternalFileNode : public TB_Node {
public:
    TB_ExternalFileNode();
    // Found by a scan.
    TB_ExternalFileNode(TB_Node* parent, const UT_String& name, const UT_String& artist, const UT_String& copyright,
                        uint32_t size, const TB_Date& date, const UT_String& typeText, bool modified);
    // Imported: the source file is read whole now (a file of 4 GiB or more
    // is refused with the file exception).
    TB_ExternalFileNode(TB_Node* parent, const UT_String& name, const UT_String& artist, const UT_String& copyright,
                        uint32_t size, const TB_Date& date, const UT_String& typeText, const UT_String& sourcePath,
                        bool modified);
    // Dropped: a copy of the dragged file's bytes, dated now.
    TB_ExternalFileNode(TB_Node* parent, const UT_String& name, const UT_String& typeText, const DD_DragFile& dragged,
                        bool modified);
    ~TB_ExternalFileNode() override;

    // The pending contents as a tagged file (the file's bytes read at its
    // disk path when none are pending), then the node's form.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    DD_DragObject* MakeDragObject() override;
    NSImageRef GetIcon() override;
    void Commit() override;
    // A file whose bytes are still pending owns its name on disk only when
    // the file there holds them: anything else is the user's and stays.
    void RemoveFromDisk() override;

    // The node's file for a drag: its pending bytes, else its file on disk.
    DD_DragFile* MakeDragFile() const;
    const DD_DragFile* GetPendingContents() const { return m_pending.get(); }

protected:
    // A new drag descriptor of the node's kind.
    virtual DD_DragFileDescriptor* NewDescriptor() const = 0;
    // The icon shared by every node of the class, made for the first one.
    virtual NSImageRef& SharedIcon() const = 0;

private:
    // Writes the pending bytes as a new file; true also when the file there
    // holds them already.
    bool WritePending(const UT_String& path) const;

    std::unique_ptr<DD_DragFile> m_pending;
};
