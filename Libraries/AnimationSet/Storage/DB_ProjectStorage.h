#pragma once

class DB_ProjectSet;
class UT_String;

// A project folder ("zvpd") holds the project archive (the project's name
// plus "zvp"), a folder per scene with its drawings and bitmaps, the "Sound"
// folder and, only while a save commits or after one was interrupted, the
// save journal "save.log".

// Saves every changed file of the set as a ".new" file, stores the journal,
// then commits. A save whose commit cannot start rolls back; one whose commit
// fails half-way keeps its journal, so the next open or save completes it.
// Errors are shown in one alert. 1 on success, 0 otherwise.
int DB_SaveProject(const UT_String& folder, DB_ProjectSet& set);

// Settles a left-over journal (the old project when its commit never began,
// otherwise the new one, completed), then reads the project archive. A
// journal that cannot be read, or that names anything outside the folder,
// fails the open and nothing is touched. 1 on success, 0 on failure; errors
// of the archive itself are exceptions.
int DB_LoadProject(const UT_String& folder, DB_ProjectSet& set);
