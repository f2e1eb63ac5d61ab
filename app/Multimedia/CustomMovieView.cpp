#include "Multimedia/CustomMovieView.h"

#include <QImage>
#include <QPainter>

#include <chrono>
#include <thread>

CustomMovieView::CustomMovieView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("movieView"));
    // Not even the window's: a right click here shows nothing.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CustomMovieView::~CustomMovieView() = default;

void CustomMovieView::setMovie(MMX_MoviePlayer* movie)
{
    m_movie = movie;
    m_shown.reset();
    refresh();
    update();
}

void CustomMovieView::start()
{
    if (m_movie)
        m_movie->Start();
}

void CustomMovieView::stop()
{
    if (m_movie)
        m_movie->Stop();
    refresh();
}

bool CustomMovieView::isPlaying() const { return m_movie && m_movie->IsPlaying(); }

float CustomMovieView::rate() const { return m_movie ? m_movie->GetRate() : 0.0f; }

void CustomMovieView::setRate(float rate)
{
    if (m_movie)
        m_movie->SetRate(rate);
}

float CustomMovieView::volume() const { return m_movie ? m_movie->GetVolume() : 0.0f; }

void CustomMovieView::setVolume(float volume)
{
    if (m_movie)
        m_movie->SetVolume(volume);
}

bool CustomMovieView::isMuted() const { return m_movie && m_movie->IsMuted(); }

void CustomMovieView::setMuted(bool muted)
{
    if (m_movie)
        m_movie->SetMuted(muted);
}

int CustomMovieView::loopMode() const { return m_movie && m_movie->IsLooping() ? 1 : 0; }

void CustomMovieView::setLoopMode(int mode)
{
    if (m_movie)
        m_movie->SetLooping(mode == 1);
}

void CustomMovieView::gotoBeginning()
{
    if (m_movie)
        m_movie->GotoBeginning();
    refresh();
}

void CustomMovieView::gotoEnd()
{
    if (m_movie)
        m_movie->GotoEnd();
    refresh();
}

void CustomMovieView::stepForward()
{
    if (m_movie)
        m_movie->StepForward();
    refresh();
}

void CustomMovieView::stepBack()
{
    if (m_movie)
        m_movie->StepBack();
    refresh();
}

void CustomMovieView::movieIdle()
{
    // The idle loop comes round again as soon as the events are handled:
    // with nothing new to show, the rest of this pass is given to the
    // decoder and the other threads rather than spun away.
    if (!refresh())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

bool CustomMovieView::refresh()
{
    MMX_MoviePlayer::Picture picture = m_movie ? m_movie->GetPicture() : nullptr;
    if (picture == m_shown)
        return false;
    m_shown = std::move(picture);
    update();
    return true;
}

void CustomMovieView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_shown || m_shown->pixels.empty()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Wraps the decoded pixels, which the picture keeps alive while drawn.
    const QImage image(m_shown->pixels.data(), m_shown->width, m_shown->height, m_shown->GetRowBytes(),
                       QImage::Format_ARGB32);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image);
}
