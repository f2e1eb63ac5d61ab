#include "Interface/CResponder.h"

#include "Responder/NSResponder.h"

CResponder::~CResponder() { ReleaseResponder(); }

NSResponder* CResponder::GetResponder()
{
    // The new responder's own reference is the one this object keeps.
    if (!m_responder)
        m_responder = CreateResponder();
    return m_responder;
}

void CResponder::ReleaseResponder()
{
    NSObjectRef_release(m_responder);
    m_responder = nullptr;
}
