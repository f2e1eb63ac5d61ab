#include "Movie/flaSprite.h"

flaSprite::flaSprite(flaMovie* parent)
    : flaMovie(parent ? parent->Reader() : nullptr, parent ? parent->Writer() : nullptr, nullptr)
    , m_parent(parent)
{
}

flaSprite::~flaSprite() = default;

flaShape* flaSprite::FindShape(int id) const { return m_parent ? m_parent->FindShape(id) : nullptr; }

flaSprite* flaSprite::FindSprite(int id) const { return m_parent ? m_parent->FindSprite(id) : nullptr; }

flaSound* flaSprite::FindSound(int id) const { return m_parent ? m_parent->FindSound(id) : nullptr; }

const std::vector<int>& flaSprite::GetUnsupportedFeatures() const
{
    return m_parent ? m_parent->GetUnsupportedFeatures() : flaMovie::GetUnsupportedFeatures();
}

void flaSprite::AddUnsupportedFeature(int code)
{
    if (m_parent)
        m_parent->AddUnsupportedFeature(code);
    else
        flaMovie::AddUnsupportedFeature(code);
}

void flaSprite::Write(flaDump& writer)
{
    (void)writer;
    m_written = true;
}

bool flaSprite::Read(flaReader& reader)
{
    (void)reader;
    return false;
}
