#pragma once

#include "String/UT_String.h"

#include <cstdint>

// A group of preferences mirroring one dictionary of the user defaults.
class PR_Base {
public:
    virtual ~PR_Base() = default;
    // The group's display title.
    virtual UT_String GetTitle() = 0;
    // Reads the group from its user-defaults dictionary; false when that
    // dictionary could not be used (the registry then stores the group).
    virtual bool Load() = 0;
    // Writes the group's dictionary and synchronizes the database.
    virtual bool Store() = 0;
    virtual int32_t GetStatus() = 0;
    virtual void ResetStatus() = 0;
    // The name the registry files the group under: its class name.
    virtual UT_String GetKey() { return UT_String(); }
};
