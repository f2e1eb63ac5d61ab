/*
 * Builds appenders. The constructor keeps an owned exporter when it is given one and points
 * m_exporter at it, and otherwise points m_exporter at the borrowed one. Both factories make only
 * iMovieAppender objects.
 */
#include "Export/Appender.h"

#include "Export/iMovieAppender.h"
#include "Export/iMovieExporter.h"

Appender::Appender(Exporter* exporter, std::unique_ptr<Exporter> owned)
    : m_owned(std::move(owned)), m_exporter(m_owned ? m_owned.get() : exporter)
{
}

Appender::~Appender() = default;

std::unique_ptr<Appender> Appender::appenderWithExporter(Exporter* exporter)
{
    // Any exporter that is not an iMovieExporter, null included, gets no appender.
    auto* imovie = dynamic_cast<iMovieExporter*>(exporter);
    if (!imovie)
        return nullptr;
    return std::make_unique<iMovieAppender>(imovie, nullptr);
}

std::unique_ptr<Appender> Appender::newiMovieAppender()
{
    auto exporter = std::make_unique<iMovieExporter>();
    iMovieExporter* raw = exporter.get();
    return std::make_unique<iMovieAppender>(raw, std::move(exporter));
}
