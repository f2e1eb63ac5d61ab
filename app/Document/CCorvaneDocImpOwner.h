#pragma once

#include <string_view>

struct __CCanvasViewOpaqueType;

// What the engine document needs of the document that owns it: the two
// announcements that a project came into being and that it is going away,
// and the engine views of its canvas windows. The window side's project
// document implements it; tests record the calls.
class CCorvaneDocImpOwner {
public:
    virtual ~CCorvaneDocImpOwner() = default;
    virtual void postBornNotification() = 0;
    // Posts only while a born announcement is outstanding.
    virtual void postDieNotification() = 0;
    // The engine view of the canvas window of that name in the window list;
    // null while it has none (an owner without windows never has one).
    virtual __CCanvasViewOpaqueType* viewWithName(std::string_view) const { return nullptr; }
};
