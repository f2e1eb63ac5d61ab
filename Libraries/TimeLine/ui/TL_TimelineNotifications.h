#pragma once

// Names of the notifications the timeline's views post on the default
// centre; the sender is the posting view (the document view for scrolls).
inline constexpr const char* kTL_TrackSelectionDidChanged = "TL_TrackSelectionDidChanged";
inline constexpr const char* kTL_TracksDidScrolled = "TL_TracksDidScrolled";
inline constexpr const char* kTL_CurrentFrameDidChanged = "TL_CurrentFrameDidChanged";
inline constexpr const char* kTL_EyesDoubleClicked = "TL_EyesDoubleClicked";
inline constexpr const char* kTL_IdleNotification = "TL_IdleNotification";
