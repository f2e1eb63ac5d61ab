#pragma once

#include <cstdint>

class VS_CanvasObj;

// Shared handle of a recorded display list. Strong handles keep the list
// alive; the list is deleted when the last strong handle lets go, and the
// control block when the last handle of either kind does.
class VS_CanvasObjRef
{
public:
    struct ControlBlock
    {
        int32_t shares = 0;
        int32_t strong = 0;
        VS_CanvasObj* object = nullptr;
    };

    // An empty weak handle.
    VS_CanvasObjRef() = default;
    // Wraps a newly recorded list in a strong handle; a null list gives an
    // empty weak handle.
    explicit VS_CanvasObjRef(VS_CanvasObj* list);
    VS_CanvasObjRef(const VS_CanvasObjRef& other);
    VS_CanvasObjRef& operator=(const VS_CanvasObjRef& other);
    ~VS_CanvasObjRef() { Release(); }

    bool IsValid() const { return m_block && m_block->object; }
    VS_CanvasObj* Get() const { return m_block ? m_block->object : nullptr; }
    bool IsStrong() const { return m_strong != 0; }
    const ControlBlock* GetControlBlock() const { return m_block; }

private:
    void Release();

    ControlBlock* m_block = nullptr;
    int32_t m_strong = 0;
};
