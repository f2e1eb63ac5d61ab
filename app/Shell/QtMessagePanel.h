#pragma once

struct MessagePanelRequest;

// Shows an engine alert as an application-modal message box: the default,
// alternate and other buttons answer 1, 0 and -1.
int QtMessagePanel_run(const MessagePanelRequest& request);
// Makes it the panel of the engine's alerts and of the project storage.
void QtMessagePanel_install();
