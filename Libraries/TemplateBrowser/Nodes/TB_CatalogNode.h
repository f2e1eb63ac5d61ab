#pragma once

#include "Nodes/TB_Node.h"

#include <memory>
#include <vector>

// A folder of the template library: its child nodes and the children
// removed since the last commit, whose files go at the next one.
class DD_DragObject;

class TB_CatalogNode : public TB_Node {
public:
    TB_CatalogNode() = default;
    TB_CatalogNode(TB_Node* parent, const UT_String& name, const TB_Date& date, bool modified);
    ~TB_CatalogNode() override;

    // Children, pending deletions, then the node's own form.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    bool HasPendingChanges() const override;
    void SetParent(TB_Node* parent) override;
    // Each child takes the file of the withdrawn catalog's child of its
    // disk name.
    void TakeDiskFileOf(const TB_Node& withdrawn) override;
    // The new name as it stands (folders have no extension).
    bool Rename(const UT_String& newName) override;
    // Pending deletions first (each at the path it has on disk now), then
    // the catalog's own rename or creation, then its children.
    void Commit() override;
    // Removes what the library lists in the folder, then the folder only
    // when nothing else is left in it: the user's other files stay.
    void RemoveFromDisk() override;

    // Reads the folder: unchanged since the last scan (and not forced) it
    // is left alone; a deferred catalog keeps its children and their
    // pending changes and adds only what is new. Hidden, unreadable and
    // pending-deleted entries are left out, and so are the system folders
    // in a listing of "/" or of a folder mounted under a system root.
    void Rescan(bool force);
    // The node for one file of the folder, or null (a name the catalog
    // holds already, a kind the library does not show, a damaged template).
    TB_Node* MakeChildForFile(const UT_String& name, const TB_Date& date, uint64_t size, uint32_t permissions);

    // Takes the node; the catalog has a change to commit. A pending deletion
    // of the same disk path is withdrawn: the tree holds that file again.
    TB_Node* AddChild(TB_Node* node);
    // Moves the child among the pending deletions; false when it is not one
    // of the catalog's children.
    bool RemoveChild(TB_Node* node);
    void RemoveAllChildren();
    // The child catalog at `path` when it only lists its folder (nothing of
    // it waits for a commit); null otherwise.
    TB_CatalogNode* FindListedCatalog(const UT_String& path) const;
    // Lets go of such a listing, leaving its folder as it is.
    void ForgetListedCatalog(TB_CatalogNode* catalog);
    // The node at `path` (its current path; letter case ignored in the last
    // component only) in this catalog or below it, reading the folder when
    // the catalog lists nothing yet; null when none.
    TB_Node* FindNodeByPath(const UT_String& path);
    bool ContainsPath(const UT_String& path) { return FindNodeByPath(path) != nullptr; }

    // The first of `base`, `base (2)`, `base (3)`... that no child, and no
    // file of the folder, takes with the extension; without the extension.
    UT_String MakeUniqueName(const UT_String& base, const UT_String& extension) const;
    bool IsNameTaken(const UT_String& base, const UT_String& extension) const;
    // "Walk" gives "Walk (2)", "Walk (2)" gives "Walk (3)".
    static UT_String IncrementName(const UT_String& name);
    // Something is on disk at the name, and no pending rename moves it away.
    bool IsNameTakenOnDisk(const UT_String& name) const;
    // A new node for the file at `sourcePath` of a kind (1 template, 2
    // image, 3 movie, 4 sound) under a name free in the catalog, holding the
    // file's bytes; the caller owns it and adds it. Null when nothing is at
    // the path; null after telling the user for another kind, a file of
    // 4 GiB or more, one that cannot be read, or a name the library may not
    // give. A template file that is not valid throws DB_Exception with
    // "IDS_INVALID_TEMPLATE_FILE" and the path.
    TB_Node* ImportFile(const UT_String& sourcePath, int kind);

    // The number of children, the folder read first when it never was.
    int32_t GetChildCount();
    // The children held, the folder not read.
    int32_t GetLoadedChildCount() const { return static_cast<int32_t>(m_children.size()); }

    // The name a drop is stored under, before MakeUniqueName: dropped levels
    // are "New_Template" with ".zvx"; a moved file keeps its own name (and
    // `alreadyThere`, when asked for, tells that it lies in this catalog's
    // folder already); a copied file is named by its kind ("New_Image",
    // "New_Movie", "New_Sound", "New_Template"). The answer is the
    // extension with its full stop, empty (and the base empty) when the drag
    // holds nothing the library keeps.
    UT_String SuggestName(UT_String& base, DD_DragObject& dragObject, bool move, bool* alreadyThere) const;
    // A new node for the drop, owned by the caller, with `catalog` as its
    // parent; null when the drag holds nothing the library keeps or a
    // dropped template is damaged. Throws what reading a dropped file throws.
    static TB_Node* MakeNodeFromDragObject(TB_CatalogNode* catalog, const UT_String& name,
                                           DD_DragObject& dragObject);

    TB_Node* GetChildAt(int32_t index) const { return m_children[static_cast<size_t>(index)].get(); }
    // Reads the folder unless it was read before (or the catalog is new).
    void ScanOnce();
    // Reads this catalog and every catalog below it that was never read, not
    // through symbolic links, so that what the tree holds is all the library
    // would show: a deletion's snapshot and its removal then cover it.
    void ScanTree();
    int32_t GetPendingDeletionCount() const { return static_cast<int32_t>(m_pendingDeletions.size()); }

protected:
    using NodeArray = std::vector<std::unique_ptr<TB_Node>>;
    static void SaveArray(DB_Archive& archive, const NodeArray& nodes);
    static void LoadArray(DB_Archive& archive, NodeArray& nodes);

private:
    void CommitDeletions();
    bool HoldsName(const UT_String& name) const;
    bool IsPendingDeletion(const UT_String& diskPath) const;

    void ScanTree(int depth);

    NodeArray m_pendingDeletions;
    NodeArray m_children;
    // The folder was read (or the catalog is new and has no folder yet).
    bool m_scanned = false;
};
