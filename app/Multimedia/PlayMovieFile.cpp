/*
 * Hands a movie file to the given player with the open project's camera size and frame rate, then
 * the caller's options, and opens the player without blocking. A null player does nothing. The
 * project values are set only when a current document with an implementation exists, and the
 * report is passed only when one is given.
 */
#include "Multimedia/PlayMovieFile.h"

#include "Multimedia/QTPlaybackController.h"

#include "Document/CCorvaneDocImp.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ProjectDocumentController.h"

void CorvaneCommandHandling_playMovieFile(QTPlaybackController* player, const std::string& path, bool autoplay,
                                          bool playsEveryFrame, const std::optional<std::string>& report,
                                          bool sizeToFit, bool swf)
{
    if (!player)
        return;
    player->setMovieFile(path);
    CCorvaneDoc* document = CCorvaneApp_currentDocument();
    if (document && document->docImp()) {
        int32_t width = 0, height = 0, rate = 0;
        CCorvaneDocImp_GetProjectSettings(document->docImp(), &width, &height, &rate);
        // The project's rate becomes the player's FPS origin, and its width and height become the
        // movie size.
        player->setFPSOrigin(rate);
        player->setMovieSize(QSizeF(double(width), double(height)));
    }
    player->setAutoPlay(autoplay);
    player->setPlaysEveryFrame(playsEveryFrame);
    if (report)
        player->setReport(*report);
    player->setSizesToFit(sizeToFit);
    player->setIsSWF(swf);
    // runModal(false) shows the window floating and returns at once.
    player->runModal(false);
}
