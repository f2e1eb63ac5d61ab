#pragma once

#include "Manager/TB_TemplateMgrListener.h"

// The template window's ear on the manager: a root that changes makes the
// window's controller reload its browser. Listens from construction to
// destruction.
class TB_Frame : public TB_TemplateMgrListener {
public:
    explicit TB_Frame(void* controller);
    ~TB_Frame() override;
    TB_Frame(const TB_Frame&) = delete;
    TB_Frame& operator=(const TB_Frame&) = delete;

    void GlobalRootChanged(const char* folderPath) override;
    void LocalRootChanged(const char* folderPath) override;

private:
    void* m_controller;
};
