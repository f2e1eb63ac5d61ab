#pragma once

// What the engine document needs of the document that owns it: the two
// announcements that a project came into being and that it is going away.
// The window side's project document implements it; tests record the calls.
class CCorvaneDocImpOwner {
public:
    virtual ~CCorvaneDocImpOwner() = default;
    virtual void postBornNotification() = 0;
    // Posts only while a born announcement is outstanding.
    virtual void postDieNotification() = 0;
};
