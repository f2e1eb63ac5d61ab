#include "DS_SoundCell.h"

#include "PelmoCellData.h"
#include "TableData.h"

DS_SoundCell::Shown DS_SoundCell::shownFor(const QString& title, const _SoundCellData* sound, bool hasPicture)
{
    Shown shown{title, QString(), false};
    if (!sound)
        return shown;
    const bool lipSync = sound->type != 0;
    const bool graphics = sound->showWave != 0;
    if (lipSync) {
        const char mouth = sound->lipSync.mouth;
        const QChar letter = mouth >= 'A' && mouth <= 'G' ? QChar::fromLatin1(mouth) : QChar(QLatin1Char('X'));
        shown.text = title.isEmpty() ? QString(letter) : title + QLatin1Char('(') + letter + QLatin1Char(')');
        if (!hasPicture && graphics)
            shown.pictureName = QStringLiteral("Mouth") + letter;
    } else if (graphics) {
        shown.waveform = true;
        if (title.startsWith(QLatin1Char('|')))
            shown.text.clear();
    }
    return shown;
}

void DS_SoundCell::drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView&)
{
    const TableData* value = representedObject();
    if (drawnAsBlank(painter, frame, !value))
        return;
    const PelmoCellData* data = cellData();
    const QImage own = value ? value->image() : QImage();
    const Shown shown = shownFor(title(), data ? data->soundData() : nullptr, !own.isNull());
    const QImage picture = shown.pictureName.isEmpty() ? own : namedImage(shown.pictureName);
    drawInteriorText(painter, frame, Kind::Sound, shown.text, picture, shown.waveform);
}
