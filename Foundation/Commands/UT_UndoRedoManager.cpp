#include "Commands/UT_UndoRedoManager.h"

#include "Bundle/NSBundleRef.h"
#include "Commands/UT_ComplexCommand.h"
#include "Shell/UT_ShellHooks.h"

namespace {

// Trims take a fifth at a time so that a full history is not trimmed on
// every record.
constexpr uint32_t kCountTrim = static_cast<uint32_t>(UT_UndoRedoManager::kCountLimit * 0.2);
constexpr uint64_t kCostTrimBudget = static_cast<uint32_t>(UT_UndoRedoManager::kCostLimit * 0.2);

} // namespace

UT_UndoRedoManager::UT_UndoRedoManager() = default;

UT_UndoRedoManager::~UT_UndoRedoManager()
{
    m_group.reset();
    for (auto& entry : m_redo)
        entry.command.reset();
    for (auto& entry : m_undo)
        entry.command.reset();
}

bool UT_UndoRedoManager::Execute(UT_Command& command, const char* title)
{
    if (!command.CanExecute())
        return false;
    std::unique_ptr<UT_Command> inverse = command.Execute();
    if (!inverse) {
        ClearUndo();
        ClearRedo();
        return false;
    }
    AddUndo(std::move(inverse), title);
    return true;
}

void UT_UndoRedoManager::AddUndo(std::unique_ptr<UT_Command> inverse, const char* title)
{
    if (m_group)
        m_group->Add(std::move(inverse));
    else
        Record(std::move(inverse), title);
}

void UT_UndoRedoManager::Record(std::unique_ptr<UT_Command> inverse, const char* title)
{
    if (!inverse)
        return;
    Entry entry{std::move(inverse), UT_String(title ? title : "")};
    // Each drop recomputes the account from the list the new entry has not
    // joined yet; its cost is added back so the limit counts it.
    const uint32_t cost = entry.command->GetMemoryCost();
    m_costAccount += cost;

    if (m_undo.size() > kCountLimit && kCountTrim > 0) {
        DropOldest(kCountTrim);
        m_costAccount += cost;
    }
    if (m_costAccount > kCostLimit) {
        DropOldest(CountOldestExceeding(kCostTrimBudget));
        m_costAccount += cost;
    }

    DeleteRedoEntries();
    m_undo.push_back(std::move(entry));
    UT_Shell_noteRedoDone();
}

size_t UT_UndoRedoManager::CountOldestExceeding(uint64_t budget) const
{
    size_t count = 0;
    uint64_t sum = 0;
    for (const auto& entry : m_undo) {
        ++count;
        sum += entry.command->GetMemoryCost();
        if (sum > budget)
            break;
    }
    return count;
}

void UT_UndoRedoManager::BeginGroup() { m_group = std::make_unique<UT_ComplexCommand>(); }

void UT_UndoRedoManager::EndGroup(const char* title)
{
    std::unique_ptr<UT_ComplexCommand> group = std::move(m_group);
    if (group && !group->IsEmpty())
        Record(std::move(group), title);
}

void UT_UndoRedoManager::CancelGroup() { m_group.reset(); }

bool UT_UndoRedoManager::Undo()
{
    // Only a step that really moves changes the document's change count;
    // telling it otherwise lets an edited document look clean.
    if (m_undo.empty())
        return false;
    UT_Shell_noteUndoDone();
    Transfer(m_undo, m_redo);
    return true;
}

bool UT_UndoRedoManager::Redo()
{
    if (m_redo.empty())
        return false;
    UT_Shell_noteRedoDone();
    Transfer(m_redo, m_undo);
    return true;
}

void UT_UndoRedoManager::Transfer(std::vector<Entry>& source, std::vector<Entry>& target)
{
    Entry entry = std::move(source.back());
    source.pop_back();

    entry.command->ActivateContext();
    std::unique_ptr<UT_Command> inverse = entry.command->Execute();
    if (inverse) {
        target.push_back(Entry{std::move(inverse), entry.title});
        return;
    }
    // The step cannot be taken back: whatever lay beyond it in the other
    // direction is unreachable now.
    if (&target == &m_redo) {
        DeleteRedoEntries();
    } else {
        m_undo.clear();
        // The document has changed while no undo step is left to count from.
        m_saveMarkValid = false;
    }
    RecomputeCostAccount();
}

UT_String UT_UndoRedoManager::GetUndoTitle() const { return m_undo.empty() ? UT_String() : m_undo.back().title; }

UT_String UT_UndoRedoManager::GetRedoTitle() const { return m_redo.empty() ? UT_String() : m_redo.back().title; }

void UT_UndoRedoManager::ClearUndo()
{
    DropOldest(m_undo.size());
    m_saveMarkValid = false;
}

void UT_UndoRedoManager::ClearRedo() { DeleteRedoEntries(); }

void UT_UndoRedoManager::DeleteRedoEntries()
{
    // When the saved state lies among the redo steps, it cannot be reached
    // again once they are gone; without this, new edits would bring the undo
    // list back to the saved length and a changed document would look clean.
    if (m_saveMarkValid && m_savedCount > m_undo.size())
        m_saveMarkValid = false;
    for (auto& entry : m_redo)
        entry.command.reset();
    m_redo.clear();
}

void UT_UndoRedoManager::DropOldest(size_t n)
{
    if (n > m_undo.size())
        n = m_undo.size();
    m_undo.erase(m_undo.begin(), m_undo.begin() + static_cast<std::ptrdiff_t>(n));
    RecomputeCostAccount();
    if (m_saveMarkValid) {
        if (n <= m_savedCount)
            m_savedCount -= static_cast<uint32_t>(n);
        else
            m_saveMarkValid = false;
    }
}

void UT_UndoRedoManager::RecomputeCostAccount()
{
    m_costAccount = 0;
    for (const auto& entry : m_undo)
        m_costAccount += entry.command->GetMemoryCost();
}

bool UT_UndoRedoManager::IsModified() const { return !m_saveMarkValid || m_undo.size() != m_savedCount; }

void UT_UndoRedoManager::MarkSaved()
{
    m_saveMarkValid = true;
    m_savedCount = static_cast<uint32_t>(m_undo.size());
}

void UT_UndoRedoManager::BroadcastToCommands()
{
    for (auto& entry : m_undo)
        entry.command->OnHistoryBroadcast();
    for (auto& entry : m_redo)
        entry.command->OnHistoryBroadcast();
}

bool UT_UndoRedoManager_undo(UT_UndoRedoManager* history) { return history && history->Undo(); }

bool UT_UndoRedoManager_redo(UT_UndoRedoManager* history) { return history && history->Redo(); }

bool UT_UndoRedoManager_isUndoEmpty(const UT_UndoRedoManager* history) { return !history || history->IsUndoEmpty(); }

bool UT_UndoRedoManager_isRedoEmpty(const UT_UndoRedoManager* history) { return !history || history->IsRedoEmpty(); }

void UT_UndoRedoManager_clearUndo(UT_UndoRedoManager* history)
{
    if (history)
        history->ClearUndo();
}

void UT_UndoRedoManager_clearRedo(UT_UndoRedoManager* history)
{
    if (history)
        history->ClearRedo();
}

std::string UT_UndoRedoManager_copyUndoTitle(const UT_UndoRedoManager* history)
{
    return history ? history->GetUndoTitle().str() : std::string();
}

std::string UT_UndoRedoManager_copyRedoTitle(const UT_UndoRedoManager* history)
{
    return history ? history->GetRedoTitle().str() : std::string();
}

namespace {

std::string MenuText(const char* verbKey, const std::string& title)
{
    constexpr const char* kTable = "UndoRedo";
    std::string text = NSBundle_localizedString(verbKey, kTable);
    if (!title.empty()) {
        text += ' ';
        text += NSBundle_localizedString(title, kTable);
    }
    return text;
}

} // namespace

std::string UT_UndoRedoManager_undoMenuText(const UT_UndoRedoManager* history)
{
    return MenuText("Undo", UT_UndoRedoManager_copyUndoTitle(history));
}

std::string UT_UndoRedoManager_redoMenuText(const UT_UndoRedoManager* history)
{
    return MenuText("Redo", UT_UndoRedoManager_copyRedoTitle(history));
}
