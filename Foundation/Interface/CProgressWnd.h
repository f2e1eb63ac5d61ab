#pragma once

#include "Progress/ProgressControllerRef.h"
#include "String/UT_String.h"

#include <cstdint>

// The modal progress panel as engine clients use it: create it, set a text
// and a range, then for each unit of work move the bar and pump
// (PeekAndPump), stopping once IsCancelled or IsButtonPressed turns true.
// Deleting the object closes the window.
class CProgressWnd {
public:
    CProgressWnd();
    CProgressWnd(NSWindowRef parent, const UT_String& title, bool manualAnimation = false);
    CProgressWnd(NSWindowRef parent, const UT_String& title, bool manualAnimation, bool hasCustomButton,
        const UT_String& customButtonTitle);
    CProgressWnd(const CProgressWnd&) = delete;
    CProgressWnd& operator=(const CProgressWnd&) = delete;
    virtual ~CProgressWnd();

    // Replaces any window by a new panel; false when none could be made.
    bool Create(NSWindowRef parent, const UT_String& title, bool manualAnimation = false);
    bool CreateModal(NSWindowRef parent, const UT_String& title, bool manualAnimation = false);
    bool SetModal();

    void SetText(const UT_String& text);
    void SetText(const char* format, ...);
    // Stored only when a panel exists.
    void SetRange(int32_t lower, int32_t upper, int32_t step = 1);
    // Returns the bar's previous position; without a panel, the stored
    // position (and nothing changes).
    int32_t SetPos(int32_t pos);
    int32_t OffsetPos(int32_t delta);
    int32_t StepIt();
    int32_t SetStep(int32_t step);
    bool IsCancelled() const { return m_cancelled; }
    bool IsButtonPressed() const { return m_buttonPressed; }
    void SetWindowSize(int lines, int width);
    void Show();
    void Hide();
    // Empty text, the bar at lower, no lines, both flags cleared.
    void Clear();
    // Pumps the panel's events unless a button already ended it; a press of
    // Cancel or the custom button sets its flag and closes the window.
    void PeekAndPump(int arg = 1);

    virtual bool DestroyWindow();

    void SetSavePosition(bool save) { m_savePosition = save; }
    ProgressControllerRef GetPanel() const { return m_panel; }

protected:
    virtual void OnCancel();
    virtual void OnButton();

private:
    bool m_cancelled = false;
    bool m_buttonPressed = false;
    bool m_modal = true;
    bool m_savePosition = true;
    int32_t m_position = 0;
    int32_t m_step = 1;
    int32_t m_upper = 100;
    int32_t m_lower = 0;
    ProgressControllerRef m_panel = nullptr;
    bool m_hasCustomButton = false;
    UT_String m_customButtonTitle;
};
