#pragma once

// Told by the template manager when a root of the library is made anew or
// moves. The folder is null when the local root is gone (the project was
// closed): nodes of the old tree must not be touched after that call.
class TB_TemplateMgrListener {
public:
    virtual ~TB_TemplateMgrListener() = default;

    virtual void GlobalRootChanged(const char* /*folderPath*/) {}
    virtual void LocalRootChanged(const char* /*folderPath*/) {}
};
