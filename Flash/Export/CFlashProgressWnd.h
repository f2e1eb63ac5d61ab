#pragma once

#include "Export/FL_Progress.h"
#include "Interface/CProgressWnd.h"

// The export's modal progress panel; Cancel stops the export after the frame
// being exported.
class CFlashProgressWnd : public CProgressWnd, public FL_Progress {
public:
    CFlashProgressWnd() = default;
    ~CFlashProgressWnd() override = default;

    void SetRange(int count) override;
    void Step() override;
    bool Continue() override;
};
