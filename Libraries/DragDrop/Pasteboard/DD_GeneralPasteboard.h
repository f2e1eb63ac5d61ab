#pragma once

class DD_Pasteboard;

// The application's general pasteboard (cut, copy and paste), as opposed to
// the drag pasteboards. A pasteboard in memory until the window side installs
// the one over the system clipboard; main thread only.
DD_Pasteboard& DD_GetGeneralPasteboard();
// Not owned; null puts the pasteboard in memory back. Returns the previous
// one (null when it was the one in memory).
DD_Pasteboard* DD_SetGeneralPasteboard(DD_Pasteboard* pasteboard);
