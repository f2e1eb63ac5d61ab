#pragma once

#include "Nodes/TB_CatalogNode.h"

// A catalog that stands for an absolute folder: the roots of the library.
// Its flag decides whether the tree below it defers its changes.
class TB_CatalogAliasNode : public TB_CatalogNode {
public:
    TB_CatalogAliasNode();
    TB_CatalogAliasNode(const UT_String& name, const UT_String& folderPath, bool deferred);
    ~TB_CatalogAliasNode() override;

    // Every root gets a number of its own, never given again. An edit that
    // outlives its root (a global folder changed while the project's history
    // keeps edits of the old one) finds it no more: FindLive answers the root
    // only while the root of that number lives.
    uint64_t GetSerial() const { return m_serial; }
    static TB_CatalogAliasNode* FindLive(const TB_Node* root, uint64_t serial);

    // Folder path, the flag as one byte, one ignored byte, then the
    // catalog's form.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    // The tree and its pending changes stay; their paths follow.
    void SetFolderPath(const UT_String& folderPath) { m_folderPath = folderPath; }

    UT_String GetDiskPath() const override { return m_folderPath; }
    UT_String GetPath() const override { return m_folderPath; }
    TB_Node* GetRoot() override { return this; }
    bool IsDeferred() const override { return m_deferred; }

private:
    UT_String m_folderPath;
    bool m_deferred = false;
    uint64_t m_serial;
};
