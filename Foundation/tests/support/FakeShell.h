#pragma once

// Stand-ins for the shell and the open project, installed through the same
// hooks the real shell uses, recording what the engine asks of them.

#include "Commands/UT_Command.h"
#include "Shell/UT_ShellHooks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FakeShell {
    int mode = kUT_OffMode;
    std::vector<int> activatedModes;
    bool documentOpen = true;
    int changesDone = 0;
    int changesUndone = 0;

    // The document's own change count, as the platform keeps it.
    int ChangeCount() const { return changesDone - changesUndone; }

    FakeShell()
    {
        UT_ShellHooks hooks;
        hooks.currentMode = [this] { return mode; };
        hooks.activateMode = [this](int m) {
            activatedModes.push_back(m);
            mode = m;
        };
        hooks.currentDocument = [this] { return documentOpen ? Document() : nullptr; };
        hooks.noteUndoDone = [this](CCorvaneDoc* d) { changesUndone += d == Document(); };
        hooks.noteRedoDone = [this](CCorvaneDoc* d) { changesDone += d == Document(); };
        m_previous = UT_InstallShellHooks(std::move(hooks));
    }
    ~FakeShell() { UT_InstallShellHooks(std::move(m_previous)); }
    FakeShell(const FakeShell&) = delete;
    FakeShell& operator=(const FakeShell&) = delete;

    CCorvaneDoc* Document() { return reinterpret_cast<CCorvaneDoc*>(&m_documentToken); }

private:
    int m_documentToken = 0;
    UT_ShellHooks m_previous;
};

// An animation set with a current scene; scenes are numbered tokens.
struct FakeAnimationSet {
    int32_t currentScene = 1;
    std::vector<int32_t> switchedTo;
    std::vector<int32_t> notifiedScenes;

    explicit FakeAnimationSet(bool open = true)
    {
        UT_AnimationSetHooks hooks;
        hooks.currentSceneID = [this](CAnimationSetObj* s) { return s == Set() ? currentScene : -99; };
        hooks.setCurrentSceneById = [this](CAnimationSetObj*, int32_t id) {
            switchedTo.push_back(id);
            currentScene = id;
            return reinterpret_cast<CDopeSheetObj*>(static_cast<intptr_t>(id));
        };
        hooks.notifySceneSwitched = [this](CAnimationSetObj*, CDopeSheetObj* scene) {
            notifiedScenes.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(scene)));
        };
        m_previous = UT_InstallAnimationSetHooks(std::move(hooks));
        m_previousSet = gCurrentAnimationSet;
        gCurrentAnimationSet = open ? Set() : nullptr;
    }
    ~FakeAnimationSet()
    {
        gCurrentAnimationSet = m_previousSet;
        UT_InstallAnimationSetHooks(std::move(m_previous));
    }
    FakeAnimationSet(const FakeAnimationSet&) = delete;
    FakeAnimationSet& operator=(const FakeAnimationSet&) = delete;

    CAnimationSetObj* Set() { return reinterpret_cast<CAnimationSetObj*>(&m_token); }

private:
    int m_token = 0;
    UT_AnimationSetHooks m_previous;
    CAnimationSetObj* m_previousSet = nullptr;
};

// A command that writes what happens to it into a shared log. Its inverse is
// named with a trailing "'" (and the inverse of that drops it again), so a
// log reads like the edits and their undos.
class ScriptedCommand : public UT_Command {
public:
    ScriptedCommand(std::vector<std::string>* log, std::string name, uint32_t cost = 500, bool invertible = true)
        : m_log(log), m_name(std::move(name)), m_cost(cost), m_invertible(invertible)
    {
    }
    ~ScriptedCommand() override { m_log->push_back("delete " + m_name); }

    std::unique_ptr<UT_Command> Execute() override
    {
        m_log->push_back("execute " + m_name);
        if (!m_invertible)
            return nullptr;
        const bool isInverse = !m_name.empty() && m_name.back() == '\'';
        return std::make_unique<ScriptedCommand>(
            m_log, isInverse ? m_name.substr(0, m_name.size() - 1) : m_name + "'", m_cost, m_invertible);
    }
    uint32_t GetMemoryCost() const override { return m_cost; }
    void ActivateContext() override { m_log->push_back("context " + m_name); }
    void OnHistoryBroadcast() override { m_log->push_back("broadcast " + m_name); }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    uint32_t m_cost;
    bool m_invertible;
};

// Keeps only the log lines that start with `prefix`.
inline std::vector<std::string> LinesStartingWith(const std::vector<std::string>& log, const std::string& prefix)
{
    std::vector<std::string> kept;
    for (const auto& line : log)
        if (line.rfind(prefix, 0) == 0)
            kept.push_back(line);
    return kept;
}
