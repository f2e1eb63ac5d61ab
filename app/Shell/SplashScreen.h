#pragma once

#include <QImage>
#include <QWidget>

// The picture that floats centred on the screen while the program
// launches; it closes itself half a second after launching has finished
// ("NSApplicationDidFinishLaunchingNotification") and then deletes itself.
class SplashScreen : public QWidget {
public:
    SplashScreen();
    ~SplashScreen() override;

    // Sizes the window to the picture, centres and shows it, and waits for
    // the end of launching.
    void showSplashImage(const QImage& image);
    void terminateSplash();

    // The bundle's "SplashScreen" picture during launch; null without one.
    static SplashScreen* showDuringLaunch();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
