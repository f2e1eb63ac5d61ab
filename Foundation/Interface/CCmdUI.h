#pragma once

#include "Responder/ExtendedValidatedUIItem.h"

class UT_String;

// The menu or toolbar item under validation, as an engine update handler
// sees it: the wrapped item plus the handler's "enabled" answer, which starts
// false so that an action nobody handles leaves its item disabled. Made for
// one validation and deleted right after it.
class CCmdUI {
public:
    explicit CCmdUI(ExtendedValidatedUIItemRef item)
        : m_item(item)
    {
    }

    bool IsEnabled() const { return m_enabled; }
    void Enable(bool enabled = true) { m_enabled = enabled; }

    int GetTag() const;
    void SetTag(int tag);
    int GetState() const;
    void SetState(int state);
    bool IsMenu() const;
    // Valid until the next title call; null when the item has no title.
    const char* GetTitle() const;
    // See ExtendedValidatedUIItemRef_getTitle: ask with null, then copy.
    int CopyTitle(char* buffer) const;
    void SetTitle(const char* utf8);
    void SetTitle(const UT_String& title);
    void SetLocalizedTitle(const char* key);
    void SetLocalizedTitle(const UT_String& key);
    // Both enable the item and show the flag as its state (1 or 0).
    void SetCheck(bool checked);
    void SetRadio(bool on);

    ExtendedValidatedUIItemRef GetItem() const { return m_item; }

private:
    ExtendedValidatedUIItemRef m_item;
    bool m_enabled = false;
};

// Also known by this name in the interface code.
using CValidatedUIItem = CCmdUI;

// Plain entries for the interface side; each does nothing with a null
// CCmdUI and answers 0, false or null (ValidatedUIItem_setTag excepted,
// which needs one).
CCmdUI* ValidatedUIItem_create(ExtendedValidatedUIItemRef item);
void ValidatedUIItem_delete(CCmdUI* cmdui);
bool ValidatedUIItem_isEnabled(CCmdUI* cmdui);
CCmdUI* ValidatedUIItem_enable(CCmdUI* cmdui, bool enabled);
void ValidatedUIItem_setTag(CCmdUI* cmdui, int tag);
int ValidatedUIItem_getState(CCmdUI* cmdui);
void ValidatedUIItem_setState(CCmdUI* cmdui, int state);
const char* ValidatedUIItem_getTitle(CCmdUI* cmdui);
int ValidatedUIItem_copyTitle(CCmdUI* cmdui, char* buffer);
void ValidatedUIItem_setTitle(CCmdUI* cmdui, const char* utf8);
void ValidatedUIItem_setLocalizedTitle(CCmdUI* cmdui, const char* key);
