#pragma once

#include "Cursors/NSCursorRef.h"
#include "Types/WinRect.h"

#include <cstdint>

class DT_CursorPtr;

// One tool's cursor: a platform cursor from the registry (not owned),
// reference counted by DT_CursorPtr. Outline drawing (Erase, Draw) is a hook
// for cursors that trace a shape in the view; the base draws nothing.
class DT_Cursor {
public:
    // The registry's cursor of the id; null when the id is unknown.
    explicit DT_Cursor(uint32_t cursorId);
    DT_Cursor(NSCursorRef handle, int32_t extra);
    DT_Cursor(const DT_Cursor&) = delete;
    DT_Cursor& operator=(const DT_Cursor&) = delete;
    virtual ~DT_Cursor() = default;

    void Set(NSCursorRef handle, int32_t extra)
    {
        m_handle = handle;
        m_extra = extra;
    }
    NSCursorRef GetHandle() const { return m_handle; }
    uint32_t GetRefCount() const { return m_refCount; }

    virtual void Erase(void* viewContext, POINT position);
    virtual void Draw(void* viewContext, POINT position);

private:
    friend class DT_CursorPtr;

    uint32_t m_refCount = 0;
    NSCursorRef m_handle = nullptr;
    int32_t m_extra = 0;
};

// A counted handle to a DT_Cursor; the last handle deletes the cursor.
class DT_CursorPtr {
public:
    DT_CursorPtr() = default;
    explicit DT_CursorPtr(DT_Cursor* cursor) : m_cursor(cursor) { Retain(); }
    DT_CursorPtr(const DT_CursorPtr& other) : m_cursor(other.m_cursor) { Retain(); }
    DT_CursorPtr(DT_CursorPtr&& other) noexcept : m_cursor(other.m_cursor) { other.m_cursor = nullptr; }
    DT_CursorPtr& operator=(const DT_CursorPtr& other)
    {
        if (other.m_cursor != m_cursor) {
            DT_Cursor* old = m_cursor;
            m_cursor = other.m_cursor;
            Retain();
            ReleaseCursor(old);
        }
        return *this;
    }
    DT_CursorPtr& operator=(DT_CursorPtr&& other) noexcept
    {
        if (&other != this) {
            DT_Cursor* old = m_cursor;
            m_cursor = other.m_cursor;
            other.m_cursor = nullptr;
            if (old != m_cursor)
                ReleaseCursor(old);
            else if (old)
                --old->m_refCount; // the moved-from handle's share
        }
        return *this;
    }
    ~DT_CursorPtr() { ReleaseCursor(m_cursor); }

    DT_Cursor* Get() const { return m_cursor; }
    DT_Cursor* operator->() const { return m_cursor; }
    explicit operator bool() const { return m_cursor != nullptr; }

private:
    void Retain() const
    {
        if (m_cursor)
            ++m_cursor->m_refCount;
    }
    static void ReleaseCursor(DT_Cursor* cursor)
    {
        if (cursor && --cursor->m_refCount == 0)
            delete cursor;
    }

    DT_Cursor* m_cursor = nullptr;
};
