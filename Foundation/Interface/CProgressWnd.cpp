/*
 * Drives one progress panel through the ProgressControllerRef_ calls and keeps its handle in
 * m_panel; nearly every method does nothing when no panel exists. Range, step and position are
 * also stored here, so StepIt and OffsetPos work out the next position from the stored values.
 * PeekAndPump polls the panel's events and turns a press of Cancel or the custom button into a
 * flag plus a closed window.
 */
#include "Interface/CProgressWnd.h"

#include <cstdarg>

CProgressWnd::CProgressWnd() = default;

CProgressWnd::CProgressWnd(NSWindowRef parent, const UT_String& title, bool manualAnimation)
{
    Create(parent, title, manualAnimation);
}

CProgressWnd::CProgressWnd(NSWindowRef parent, const UT_String& title, bool manualAnimation, bool hasCustomButton,
    const UT_String& customButtonTitle)
{
    // These fields are set before Create because Create reads them to decide whether the panel
    // gets a custom button.
    if (hasCustomButton) {
        m_hasCustomButton = true;
        m_customButtonTitle = customButtonTitle;
    }
    Create(parent, title, manualAnimation);
}

CProgressWnd::~CProgressWnd()
{
    // Not through the virtual call: a subclass is already gone here.
    CProgressWnd::DestroyWindow();
}

bool CProgressWnd::Create(NSWindowRef parent, const UT_String& title, bool manualAnimation)
{
    // Any earlier panel is destroyed first, so calling Create twice leaves one window;
    // manualAnimation is passed to the controller inverted.
    DestroyWindow();
    m_panel = ProgressControllerRef_create(
        parent, title.c_str(), m_hasCustomButton ? m_customButtonTitle.c_str() : nullptr, !manualAnimation);
    return m_panel != nullptr;
}

bool CProgressWnd::CreateModal(NSWindowRef parent, const UT_String& title, bool manualAnimation)
{
    if (!m_panel && !Create(parent, title, manualAnimation))
        return false;
    m_modal = true;
    return true;
}

bool CProgressWnd::SetModal()
{
    if (!m_panel)
        return false;
    m_modal = true;
    return true;
}

void CProgressWnd::SetText(const UT_String& text)
{
    if (m_panel)
        ProgressControllerRef_setText(m_panel, text.c_str());
}

void CProgressWnd::SetText(const char* format, ...)
{
    if (!m_panel)
        return;
    // Reached only with a panel, so without one the variable arguments are never read; the format
    // is filled through UT_String::FormattedV.
    va_list args;
    va_start(args, format);
    UT_String text = UT_String::FormattedV(UT_String(format), args);
    va_end(args);
    ProgressControllerRef_setText(m_panel, text.c_str());
}

void CProgressWnd::SetRange(int32_t lower, int32_t upper, int32_t step)
{
    if (!m_panel)
        return;
    m_step = step;
    m_upper = upper;
    m_lower = lower;
    ProgressControllerRef_setRange(m_panel, lower, upper, step);
}

int32_t CProgressWnd::SetPos(int32_t pos)
{
    if (!m_panel)
        return m_position;
    m_position = pos;
    return ProgressControllerRef_setPos(m_panel, pos);
}

// Example: with m_position 10 and m_step 5, StepIt calls SetPos(15) and OffsetPos(-3) calls
// SetPos(7).
int32_t CProgressWnd::OffsetPos(int32_t delta) { return SetPos(m_position + delta); }
int32_t CProgressWnd::StepIt() { return SetPos(m_position + m_step); }

int32_t CProgressWnd::SetStep(int32_t step)
{
    int32_t previous = m_step;
    m_step = step;
    return previous;
}

void CProgressWnd::SetWindowSize(int lines, int width)
{
    if (m_panel)
        ProgressControllerRef_setWindowSize(m_panel, lines, width);
}

void CProgressWnd::Show()
{
    if (m_panel)
        ProgressControllerRef_show(m_panel);
}

void CProgressWnd::Hide()
{
    if (m_panel)
        ProgressControllerRef_hide(m_panel);
}

void CProgressWnd::Clear()
{
    // SetText and SetWindowSize check for a panel themselves, while the stored position and both
    // flags below are reset even without one.
    SetText(UT_String());
    if (m_panel) {
        m_position = m_lower;
        ProgressControllerRef_setPos(m_panel, m_lower);
    }
    SetWindowSize(0, 0);
    m_position = m_lower;
    m_buttonPressed = false;
    m_cancelled = false;
}

void CProgressWnd::PeekAndPump(int arg)
{
    // Once Cancel or the custom button has been seen the window is already gone, so pumping stops;
    // m_modal goes to the controller as 1 or 0.
    if (!m_panel || m_cancelled || m_buttonPressed)
        return;
    int answer = ProgressControllerRef_pickEvents(m_panel, arg, m_modal ? 1 : 0);
    if (answer == kProgressCancel)
        OnCancel();
    else if (answer == kProgressCustomButton)
        OnButton();
}

void CProgressWnd::OnCancel()
{
    m_cancelled = true;
    DestroyWindow();
}

void CProgressWnd::OnButton()
{
    m_buttonPressed = true;
    // Clearing m_cancelled leaves IsButtonPressed as the only flag set after a custom-button
    // press.
    m_cancelled = false;
    DestroyWindow();
}

bool CProgressWnd::DestroyWindow()
{
    if (!m_panel)
        return false;
    ProgressControllerRef_destroy(m_panel, m_savePosition ? 1 : 0);
    m_panel = nullptr;
    return true;
}
