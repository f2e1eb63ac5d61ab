/*
 * Shows an export component's settings in a dialog and edits a private copy of them. The
 * constructor copies the component's settings and forces them to be a dictionary. It then builds
 * only the controls that apply: a quality pop-up when the video 'sptl' atom is long enough, a
 * standard pop-up when a 'dvcv' atom exists, and a sound box when the movie has sound and the
 * component takes both video and sound. Each control's handler rewrites its atom in the copy at
 * once. MovieExportSettingsDialog_run shows the dialog modally and hands the copy back to the
 * component only on OK.
 */
#include "Multimedia/MovieExportSettingsDialog.h"

#include "Shell/CCorvaneApp.h"

#include "MovieExport/MMX_ExportComponent.h"
#include "MovieExport/MMX_MovieBuilder.h"
#include "MovieExport/QT_Exception.h"
#include "MovieExport/QT_GWorld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// The spatial quality levels the codec takes, least to best.
const std::array<std::pair<const char*, uint32_t>, 5> kSettingsDialogQualities = {{
    {"Least", 0x000}, {"Low", 0x100}, {"Medium", 0x200}, {"High", 0x300}, {"Best", 0x400}}};

// The video standards of DV, as its 'dvcv' byte has them.
const std::array<const char*, 2> kSettingsDialogStandards = {"PAL (720 x 576, 25 fps)", "NTSC (720 x 480, 29.97 fps)"};

// The preview is shown no larger than this.
constexpr int kSettingsDialogPreviewWidth = 320;
constexpr int kSettingsDialogPreviewHeight = 240;

// Follows root → 'vide' → `type` through the settings dictionaries; a missing level, or a 'vide'
// entry that is not a dictionary, gives null. The pointer points into the settings, so it holds
// only until they are next changed.
const PlistValue* SettingsDialogVideoAtom(const QT_AtomContainer& settings, uint32_t type)
{
    const PlistValue::Dictionary* root = settings.AsDictionary();
    if (!root)
        return nullptr;
    const auto video = root->find(QT_AtomKey(QT_FourCC("vide")));
    if (video == root->end() || !video->second.AsDictionary())
        return nullptr;
    const auto atom = video->second.AsDictionary()->find(QT_AtomKey(type));
    return atom == video->second.AsDictionary()->end() ? nullptr : &atom->second;
}

// True when any entry in the component's media list has the given media type; the list is fetched
// anew on each call.
bool SettingsDialogTakes(const MMX_ExportComponent& component, uint32_t media)
{
    const std::vector<MMX_ExportMediaEntry> list = component.GetMediaList();
    return std::any_of(list.begin(), list.end(),
                       [media](const MMX_ExportMediaEntry& entry) { return entry.mediaType == media; });
}

// Picks the window title from the component's subtype; unknown subtypes get the generic title.
QString SettingsDialogTitle(uint32_t subtype)
{
    switch (subtype) {
    case QT_FourCC("MooV"):
        return QObject::tr("QuickTime Movie Settings");
    case QT_FourCC("dvc!"):
        return QObject::tr("DV Stream Settings");
    case QT_FourCC("grex"):
        return QObject::tr("Image Sequence Settings");
    default:
        return QObject::tr("Movie Settings");
    }
}

} // namespace

// Walks each row at baseAddr plus y times rowBytes and reads each pixel as four bytes. It skips
// the first byte and takes the next three as red, green and blue, so a pixel stored as {a, 10, 20,
// 30} becomes qRgb(10, 20, 30). Negative bounds give an empty image; with no pixel memory the
// image keeps its full size but is left unfilled.
QImage MovieExportSettingsDialog_image(QT_GWorld& world)
{
    const QT_PixMap pixels = world.GetPixMap();
    const int width = pixels.bounds.Width(), height = pixels.bounds.Height();
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    if (!pixels.baseAddr)
        return image;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels.baseAddr + size_t(y) * size_t(pixels.rowBytes);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
    }
    return image;
}

MovieExportSettingsDialog::MovieExportSettingsDialog(MMX_ExportComponent& component, const MMX_DialogMovie& movie,
                                                     QWidget* parent)
    : QDialog(parent), m_component(component), m_settings(component.GetSettings())
{
    setObjectName(QStringLiteral("MovieExportSettingsDialog"));
    setWindowTitle(SettingsDialogTitle(component.GetSubtype()));
    // From here on m_settings is always a dictionary, so the lookups and onSound can rely on a
    // root dictionary.
    if (!m_settings.AsDictionary())
        m_settings = PlistValue::Dictionary{};

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    // Frames larger than 320x240 in either direction shrink to fit while keeping their aspect, so
    // 720x576 shows as 300x240 and 640x480 as 320x240. Smaller frames are shown at their own size,
    // and without a frame the preview stays empty.
    if (movie.frame) {
        const QImage frame = MovieExportSettingsDialog_image(*movie.frame);
        m_preview->setPixmap(QPixmap::fromImage(frame.width() > kSettingsDialogPreviewWidth ||
                                                        frame.height() > kSettingsDialogPreviewHeight
                                                    ? frame.scaled(kSettingsDialogPreviewWidth,
                                                                   kSettingsDialogPreviewHeight, Qt::KeepAspectRatio,
                                                                   Qt::SmoothTransformation)
                                                    : frame));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_preview);
    auto* form = new QFormLayout();
    layout->addLayout(form);
    // These read m_settings, which the initializer list has already copied, and they must run
    // before the rows below, since a row is added only for a control they created.
    addQuality();
    addStandard();
    addSound(movie.hasSound);
    if (m_quality)
        form->addRow(tr("Quality:"), m_quality);
    if (m_standard)
        form->addRow(tr("Video standard:"), m_standard);
    if (m_sound)
        form->addRow(QString(), m_sound);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MovieExportSettingsDialog::addQuality()
{
    const PlistValue* atom = SettingsDialogVideoAtom(m_settings, QT_FourCC("sptl"));
    const PlistValue::Data* data = atom ? atom->AsData() : nullptr;
    // The quality is read from bytes 10 to 13, so shorter atoms get no pop-up; this also keeps the
    // write in onQuality inside the data.
    if (!data || data->size() < 14)
        return;
    const uint32_t quality = QT_GetBE32(data->data() + 10);
    m_quality = new QComboBox(this);
    m_quality->setObjectName(QStringLiteral("qualityPopUp"));
    int current = 0;
    // Example: a stored 0x250 passes Least, Low and Medium but not High, so Medium (index 2) is
    // selected; any stored value of 0x400 or more selects Best.
    for (size_t i = 0; i < kSettingsDialogQualities.size(); ++i) {
        m_quality->addItem(tr(kSettingsDialogQualities[i].first));
        // The level at or just below the stored one.
        if (kSettingsDialogQualities[i].second <= quality)
            current = int(i);
    }
    m_quality->setCurrentIndex(current);
    connect(m_quality, &QComboBox::currentIndexChanged, this, &MovieExportSettingsDialog::onQuality);
}

void MovieExportSettingsDialog::addStandard()
{
    const PlistValue* atom = SettingsDialogVideoAtom(m_settings, QT_FourCC("dvcv"));
    const PlistValue::Data* data = atom ? atom->AsData() : nullptr;
    if (!data || data->empty())
        return;
    m_standard = new QComboBox(this);
    m_standard->setObjectName(QStringLiteral("standardPopUp"));
    for (const char* standard : kSettingsDialogStandards)
        m_standard->addItem(tr(standard));
    // A first byte of zero shows PAL, and any other value shows NTSC.
    m_standard->setCurrentIndex((*data)[0] == 0 ? 0 : 1);
    connect(m_standard, &QComboBox::currentIndexChanged, this, &MovieExportSettingsDialog::onStandard);
}

void MovieExportSettingsDialog::addSound(bool hasSound)
{
    // A sound-only component has nothing to leave out.
    if (!hasSound || !SettingsDialogTakes(m_component, QT_FourCC("soun")) ||
        !SettingsDialogTakes(m_component, QT_FourCC("vide")))
        return;
    m_sound = new QCheckBox(tr("Include sound"), this);
    m_sound->setObjectName(QStringLiteral("soundCheckBox"));
    // The box starts from what the settings say about sound, not from the movie.
    m_sound->setChecked(QT_IsSoundEnabled(m_settings));
    connect(m_sound, &QCheckBox::toggled, this, &MovieExportSettingsDialog::onSound);
}

void MovieExportSettingsDialog::onQuality(int index)
{
    const PlistValue* atom = SettingsDialogVideoAtom(m_settings, QT_FourCC("sptl"));
    // The combo exists only when the atom had at least 14 bytes, and onQuality writes back data of
    // the same size, so offset 10 stays in range.
    if (!atom || !atom->AsData() || index < 0 || index >= int(kSettingsDialogQualities.size()))
        return;
    PlistValue::Data spatial = *atom->AsData();
    // The atom is edited on a copy and then stored back under 'vide'/'sptl', so the pointer from
    // the lookup is not used after the store.
    QT_PutBE32(spatial.data() + 10, kSettingsDialogQualities[size_t(index)].second);
    QT_InsertAtomData(m_settings, QT_FourCC("vide"), QT_FourCC("sptl"), spatial.size(), spatial.data());
}

void MovieExportSettingsDialog::onStandard(int index)
{
    const uint8_t standard = index == 0 ? 0 : 1;
    // Index 0 (PAL) stores byte 0, and any other index stores 1, matching how addStandard reads
    // it.
    QT_InsertAtomData(m_settings, QT_FourCC("vide"), QT_FourCC("dvcv"), 1, &standard);
}

void MovieExportSettingsDialog::onSound(bool on)
{
    // Both media on is neither 'envi' nor 'enso'; video alone is 'envi'
    // of 1 alone (a medium alone on the top level turns the other off).
    PlistValue::Dictionary* root = m_settings.AsDictionary();
    // Both flags are cleared first so that turning sound back on leaves neither flag, which means
    // both media are on.
    root->erase(QT_AtomKey(QT_FourCC("envi")));
    root->erase(QT_AtomKey(QT_FourCC("enso")));
    if (!on) {
        const uint8_t video = 1;
        QT_InsertAtomData(m_settings, 0, QT_FourCC("envi"), 1, &video);
    }
}

bool MovieExportSettingsDialog_run(MMX_ExportComponent& component, const MMX_DialogMovie& movie)
{
    MovieExportSettingsDialog dialog(component, movie);
    dialog.setWindowModality(Qt::ApplicationModal);
    // The application's own modal handling is paused only for the exec and resumed whatever the
    // dialog's outcome.
    CCorvaneApp_stopModalHandling();
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    CCorvaneApp_resumeModalHandling();
    // A cancel returns true and leaves the component's settings untouched.
    if (!confirmed)
        return true;
    // Settings the component refuses leave it as it was: that counts as a
    // cancel, so nothing is stored.
    return component.SetSettings(dialog.settings()) != 0;
}
