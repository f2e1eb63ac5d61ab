#pragma once

#include "MMX_MoviePlayer.h"

#include <QWidget>

#include <memory>

// The player's picture view: it plays a movie (MMX_MoviePlayer) and draws
// the movie's picture of the moment, scaled to its bounds. It offers no
// context menu. While the movie plays, the window's idle loop calls
// `movieIdle` to bring the picture up to date.
class CustomMovieView : public QWidget {
    Q_OBJECT
public:
    explicit CustomMovieView(QWidget* parent = nullptr);
    ~CustomMovieView() override;

    // The movie played; null shows nothing.
    void setMovie(MMX_MoviePlayer* movie);
    MMX_MoviePlayer* movie() const { return m_movie; }

    void start();
    void stop();
    bool isPlaying() const;
    float rate() const;
    void setRate(float rate);
    float volume() const;
    void setVolume(float volume);
    bool isMuted() const;
    void setMuted(bool muted);
    // 0 plays once, 1 loops.
    int loopMode() const;
    void setLoopMode(int mode);
    void gotoBeginning();
    void gotoEnd();
    void stepForward();
    void stepBack();
    // Stored: the movie always keeps its time, dropping pictures it is late
    // for, so that the picture stays with its sound.
    void setPlaysEveryFrame(bool flag) { m_playsEveryFrame = flag; }
    bool playsEveryFrame() const { return m_playsEveryFrame; }

    // Gives the movie its time for one pass of the idle loop: the picture of
    // the moment is shown when it is not shown yet.
    void movieIdle();
    // Shows the picture of the movie's time when it is not the one shown:
    // whether it was not.
    bool refresh();
    // The picture drawn last (null before the first).
    MMX_MoviePlayer::Picture shownPicture() const { return m_shown; }

    // No context menu.
    QMenu* menu() const { return nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MMX_MoviePlayer* m_movie = nullptr;
    MMX_MoviePlayer::Picture m_shown;
    bool m_playsEveryFrame = false;
};
