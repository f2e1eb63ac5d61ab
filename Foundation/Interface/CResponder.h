#pragma once

class NSResponder;

// The base of every engine object that answers menu commands (the grid, the
// onion skin, the light tables, the tool managers, playback). Such an object
// is not itself in the responder chain: it owns a responder that forwards
// the actions to it and asks it to validate items, made on first demand.
class CResponder {
public:
    CResponder() = default;
    CResponder(const CResponder&) = delete;
    CResponder& operator=(const CResponder&) = delete;
    virtual ~CResponder();

    // The responder, made by CreateResponder and retained on the first call;
    // the same object afterwards.
    NSResponder* GetResponder();
    // Releases the responder; the next GetResponder makes a new one.
    void ReleaseResponder();

protected:
    // A new responder (one reference, handed over) bound to this object.
    virtual NSResponder* CreateResponder() = 0;

private:
    NSResponder* m_responder = nullptr;
};
