#pragma once

#include "Bridge/DS_SoundCellData.h"

#include <QString>

#include <optional>

// What one exposure-sheet cell shows besides its text: the text of the row
// above (for held exposures drawn as bars), the element's level name, the
// note and lock marks, and for sound cells a copy of the sound data. The grid
// makes one per cell value while drawing; the window keeps one with sound
// data as a sound cell's user data.
class PelmoCellData {
public:
    PelmoCellData() = default;
    PelmoCellData(QString prevTitle, QString levelName, bool showTimingAsBar, bool showLevelName, bool hasToolTip,
                  bool isLocked)
        : m_showTimingAsBar(showTimingAsBar), m_showLevelName(showLevelName), m_prevTitle(std::move(prevTitle)),
          m_levelName(std::move(levelName)), m_hasToolTip(hasToolTip), m_isLocked(isLocked)
    {
    }

    const QString& prevTitle() const { return m_prevTitle; }
    const QString& levelName() const { return m_levelName; }
    bool showTimingAsBar() const { return m_showTimingAsBar; }
    bool showLevelName() const { return m_showLevelName; }
    bool hasToolTip() const { return m_hasToolTip; }
    bool isLocked() const { return m_isLocked; }

    // The copy held, or null.
    const _SoundCellData* soundData() const { return m_soundData ? &*m_soundData : nullptr; }
    // Keeps a copy of `data` in place of the one held; null keeps none.
    void setSoundData(const _SoundCellData* data)
    {
        m_soundData.reset();
        if (data)
            m_soundData = *data;
    }

private:
    bool m_showTimingAsBar = false;
    bool m_showLevelName = false;
    QString m_prevTitle;
    QString m_levelName;
    bool m_hasToolTip = false;
    bool m_isLocked = false;
    std::optional<_SoundCellData> m_soundData;
};
