#pragma once

#include "String/CheckedFormat.h"

#include <functional>
#include <string>
#include <vector>

// The engine's modal alerts. Texts are keys of the default string table
// ("Localizable"); a message whose key has no entry is shown as it stands,
// never read as a format, so that a message already formatted (holding a
// file or scene name with "%") is shown as written. A message found in the
// table is a format, filled with the arguments through CheckedFormat.
// Results: 1 the default button, 0 the alternate, -1 the other.

enum MessagePanelStyle : int {
    kMessagePanelPlain = 0,
    kMessagePanelInformational = 1,
    kMessagePanelCritical = 2,
};

// One alert as the window side shows it: finished texts; an empty default
// button means the platform's own "OK", empty alternate and other buttons
// are not shown.
struct MessagePanelRequest {
    MessagePanelStyle style = kMessagePanelPlain;
    std::string title;
    std::string message;
    std::string defaultButton;
    std::string alternateButton;
    std::string otherButton;
};

using MessagePanelPresenter = std::function<int(const MessagePanelRequest&)>;

// Installs the presenter (the application's modal panel, or a test's) and
// returns the previous one. Without one the alert is written to the standard
// error stream and answers 1.
MessagePanelPresenter MessagePanel_SetPresenter(MessagePanelPresenter presenter);

// The request the entries below show (null keys give empty texts).
MessagePanelRequest MessagePanel_makeRequest(MessagePanelStyle style, const char* titleKey, const char* messageKey,
                                             const char* defaultKey, const char* alternateKey, const char* otherKey,
                                             const std::vector<FormatArgument>& arguments);
int MessagePanel_run(const MessagePanelRequest& request);

int MessagePanel_runAlert(const char* title, const char* message, const char* defaultButton = nullptr,
                          const char* alternateButton = nullptr, const char* otherButton = nullptr,
                          const std::vector<FormatArgument>& arguments = {});
int MessagePanel_runInformationalAlert(const char* title, const char* message, const char* defaultButton = nullptr,
                                       const char* alternateButton = nullptr, const char* otherButton = nullptr,
                                       const std::vector<FormatArgument>& arguments = {});
int MessagePanel_runCriticalAlert(const char* title, const char* message, const char* defaultButton = nullptr,
                                  const char* alternateButton = nullptr, const char* otherButton = nullptr,
                                  const std::vector<FormatArgument>& arguments = {});
// Title and message are finished texts; the message is a format filled with
// the arguments (checked), and shown as it stands when there are none.
int MessagePanel_runCriticalAlertWithText(const std::string& title, const std::string& format,
                                          const char* defaultButton = nullptr, const char* alternateButton = nullptr,
                                          const char* otherButton = nullptr,
                                          const std::vector<FormatArgument>& arguments = {});
// Title and message are finished texts, never formatted.
int MessagePanel_runCriticalAlertWithMessage(const std::string& title, const std::string& message,
                                             const char* defaultButton = nullptr,
                                             const char* alternateButton = nullptr,
                                             const char* otherButton = nullptr);
