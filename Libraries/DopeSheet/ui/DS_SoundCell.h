#pragma once

#include "DS_Cell.h"

#include <QImage>
#include <QString>

struct _SoundCellData;

// The cell of sound columns: on lip-sync frames the mouth letter (after the
// text, in parentheses) and its mouth picture; otherwise the waveform with
// the text at the top of the cell.
class DS_SoundCell : public DS_Cell {
public:
    void drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView& view) override;

    // What a sound cell shows for a title and its sound data.
    struct Shown {
        QString text;
        // The mouth picture's name, when the frame shows one.
        QString pictureName;
        bool waveform = false;
    };
    static Shown shownFor(const QString& title, const _SoundCellData* sound, bool hasPicture);
};
