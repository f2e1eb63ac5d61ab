/*
 * Gives engine update handlers a CCmdUI over the wrapped item. Each accessor forwards to the
 * matching ExtendedValidatedUIItemRef_ call on m_item, while the enabled answer stays in the
 * CCmdUI itself. The ValidatedUIItem_ functions let the interface side create one around an item,
 * read the handler's answer and delete it again. Most of them tolerate a null CCmdUI.
 */
#include "Interface/CCmdUI.h"

#include "String/UT_String.h"

int CCmdUI::GetTag() const { return ExtendedValidatedUIItemRef_tag(m_item); }
void CCmdUI::SetTag(int tag) { ExtendedValidatedUIItemRef_setTag(m_item, tag); }
int CCmdUI::GetState() const { return ExtendedValidatedUIItemRef_state(m_item); }
void CCmdUI::SetState(int state) { ExtendedValidatedUIItemRef_setState(m_item, state); }
bool CCmdUI::IsMenu() const { return ExtendedValidatedUIItemRef_isMenu(m_item); }
const char* CCmdUI::GetTitle() const { return ExtendedValidatedUIItemRef_title(m_item); }
int CCmdUI::CopyTitle(char* buffer) const { return ExtendedValidatedUIItemRef_getTitle(m_item, buffer); }
void CCmdUI::SetTitle(const char* utf8) { ExtendedValidatedUIItemRef_setTitle(m_item, utf8); }
void CCmdUI::SetTitle(const UT_String& title) { SetTitle(title.c_str()); }
void CCmdUI::SetLocalizedTitle(const char* key) { ExtendedValidatedUIItemRef_setLocalizedTitle(m_item, key); }
void CCmdUI::SetLocalizedTitle(const UT_String& key) { SetLocalizedTitle(key.c_str()); }

// Enabling here means a handler that only sets the check mark also leaves the item enabled; true
// gives state 1, false gives 0.
void CCmdUI::SetCheck(bool checked)
{
    Enable(true);
    SetState(checked ? 1 : 0);
}

// Same steps as SetCheck: the radio mark is shown through the same state value.
void CCmdUI::SetRadio(bool on)
{
    Enable(true);
    SetState(on ? 1 : 0);
}

// The caller owns the result and must pass it to ValidatedUIItem_delete once validation is done.
CCmdUI* ValidatedUIItem_create(ExtendedValidatedUIItemRef item) { return new CCmdUI(item); }
void ValidatedUIItem_delete(CCmdUI* cmdui) { delete cmdui; }
bool ValidatedUIItem_isEnabled(CCmdUI* cmdui) { return cmdui && cmdui->IsEnabled(); }

// Returns its argument so the call can be chained; a null CCmdUI comes back null.
CCmdUI* ValidatedUIItem_enable(CCmdUI* cmdui, bool enabled)
{
    if (cmdui)
        cmdui->Enable(enabled);
    return cmdui;
}

void ValidatedUIItem_setTag(CCmdUI* cmdui, int tag) { cmdui->SetTag(tag); }
int ValidatedUIItem_getState(CCmdUI* cmdui) { return cmdui ? cmdui->GetState() : 0; }

void ValidatedUIItem_setState(CCmdUI* cmdui, int state)
{
    if (cmdui)
        cmdui->SetState(state);
}

const char* ValidatedUIItem_getTitle(CCmdUI* cmdui) { return cmdui ? cmdui->GetTitle() : nullptr; }
int ValidatedUIItem_copyTitle(CCmdUI* cmdui, char* buffer) { return cmdui ? cmdui->CopyTitle(buffer) : 0; }

void ValidatedUIItem_setTitle(CCmdUI* cmdui, const char* utf8)
{
    if (cmdui)
        cmdui->SetTitle(utf8);
}

void ValidatedUIItem_setLocalizedTitle(CCmdUI* cmdui, const char* key)
{
    if (cmdui)
        cmdui->SetLocalizedTitle(key);
}
