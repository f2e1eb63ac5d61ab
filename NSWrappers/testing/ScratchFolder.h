#pragma once

#include <functional>
#include <string>

// A fresh folder for one test, removed with everything in it afterwards.
// It is open to all (0777) so that a child that dropped its privileges can
// work inside it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + name.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Writes a file with the given bytes; returns its path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

// Runs `probe` as an account without privileges: permission tests mean
// nothing to root, so a root process forks and runs it as "nobody". The
// probe's text comes back (or "<child failed>").
std::string RunUnprivileged(const std::function<std::string()>& probe);

// Runs `probe` in a child process, as "nobody" when this process is root. A
// child still running after `watchdogSeconds` (0: no limit) is ended and the
// answer is "<hung>"; an exception or a failed child gives "<exception
// escaped>" or "<child failed>".
std::string RunInChild(const std::function<std::string()>& probe, unsigned watchdogSeconds);
