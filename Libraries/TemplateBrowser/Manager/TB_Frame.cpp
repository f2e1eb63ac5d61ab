/*
 * Forwards the template manager's root changes, with their folder paths, to the controller the
 * frame was built with, for as long as the frame lives.
 */
#include "Manager/TB_Frame.h"

#include "Bridges/TB_Bridges.h"
#include "Manager/TB_TemplateMgr.h"

TB_Frame::TB_Frame(void* controller) : m_controller(controller) { TB_TemplateMgr::Instance().AddListener(this); }

TB_Frame::~TB_Frame() { TB_TemplateMgr::Instance().RemoveListener(this); }

void TB_Frame::GlobalRootChanged(const char* folderPath) { TB_Controller_synchronizeGlobal(m_controller, folderPath); }

void TB_Frame::LocalRootChanged(const char* folderPath) { TB_Controller_synchronizeLocal(m_controller, folderPath); }
