/*
 * Builds alert requests from string-table keys and hands them to a replaceable presenter. Titles
 * and button texts are looked up by key. A message key that is found in the table is used as a
 * format and filled through CheckedFormat; otherwise the key text itself becomes the message. The
 * WithText and WithMessage entries take a finished title and message, though their button names
 * are still keys. MessagePanel_run calls the installed presenter, or writes the alert to standard
 * error when none is installed.
 */
#include "Interface/MessagePanel.h"

#include "Bundle/NSBundleRef.h"

#include <cstdio>

namespace {

// A function-local static, made on first use and starting empty, so MessagePanel_run works before
// any presenter is installed.
MessagePanelPresenter& InstalledPresenter()
{
    static MessagePanelPresenter presenter;
    return presenter;
}

// A null key gives an empty string, which for a button means it is not shown, or for the default
// button the platform's OK.
std::string PanelLookUp(const char* key)
{
    return key ? NSBundle_localizedString(key) : std::string();
}

// Only a table's text is a format; anything else is shown as it stands.
std::string PanelMessage(const char* key, const std::vector<FormatArgument>& arguments)
{
    if (!key)
        return {};
    // Example: a key with no table entry, such as a text that already holds "50%", is returned
    // unchanged, so its percent sign never reaches the formatter.
    if (std::optional<std::string> format = NSBundle_lookUpLocalizedString(key))
        return CheckedFormat(*format, arguments);
    return key;
}

MessagePanelRequest PanelButtons(MessagePanelRequest request, const char* defaultKey, const char* alternateKey,
                            const char* otherKey)
{
    request.defaultButton = PanelLookUp(defaultKey);
    request.alternateButton = PanelLookUp(alternateKey);
    request.otherButton = PanelLookUp(otherKey);
    return request;
}

} // namespace

MessagePanelPresenter MessagePanel_SetPresenter(MessagePanelPresenter presenter)
{
    // The old presenter is moved out before the new one goes in, so the caller gets it back
    // intact.
    MessagePanelPresenter previous = std::move(InstalledPresenter());
    InstalledPresenter() = std::move(presenter);
    return previous;
}

MessagePanelRequest MessagePanel_makeRequest(MessagePanelStyle style, const char* titleKey, const char* messageKey,
                                             const char* defaultKey, const char* alternateKey, const char* otherKey,
                                             const std::vector<FormatArgument>& arguments)
{
    MessagePanelRequest request;
    request.style = style;
    request.title = PanelLookUp(titleKey);
    request.message = PanelMessage(messageKey, arguments);
    return PanelButtons(request, defaultKey, alternateKey, otherKey);
}

int MessagePanel_run(const MessagePanelRequest& request)
{
    // An empty std::function tests false, so the fallback below runs until a presenter is
    // installed.
    if (const MessagePanelPresenter& presenter = InstalledPresenter())
        return presenter(request);
    // Example: title "Save" and message "Done" print as "Save: Done", and with an empty title only
    // "Done" is printed. The answer is 1, as if the default button had been pressed.
    std::fprintf(stderr, "%s%s%s\n", request.title.c_str(), request.title.empty() ? "" : ": ", request.message.c_str());
    return 1;
}

int MessagePanel_runAlert(const char* title, const char* message, const char* defaultButton,
                          const char* alternateButton, const char* otherButton,
                          const std::vector<FormatArgument>& arguments)
{
    return MessagePanel_run(MessagePanel_makeRequest(kMessagePanelPlain, title, message, defaultButton,
                                                     alternateButton, otherButton, arguments));
}

int MessagePanel_runInformationalAlert(const char* title, const char* message, const char* defaultButton,
                                       const char* alternateButton, const char* otherButton,
                                       const std::vector<FormatArgument>& arguments)
{
    return MessagePanel_run(MessagePanel_makeRequest(kMessagePanelInformational, title, message, defaultButton,
                                                     alternateButton, otherButton, arguments));
}

int MessagePanel_runCriticalAlert(const char* title, const char* message, const char* defaultButton,
                                  const char* alternateButton, const char* otherButton,
                                  const std::vector<FormatArgument>& arguments)
{
    return MessagePanel_run(MessagePanel_makeRequest(kMessagePanelCritical, title, message, defaultButton,
                                                     alternateButton, otherButton, arguments));
}

int MessagePanel_runCriticalAlertWithText(const std::string& title, const std::string& format,
                                          const char* defaultButton, const char* alternateButton,
                                          const char* otherButton, const std::vector<FormatArgument>& arguments)
{
    MessagePanelRequest request;
    request.style = kMessagePanelCritical;
    request.title = title;
    // With no arguments the format text is taken as it stands, so a literal "%" survives; with
    // arguments CheckedFormat fills it.
    request.message = arguments.empty() ? format : CheckedFormat(format, arguments);
    return MessagePanel_run(PanelButtons(request, defaultButton, alternateButton, otherButton));
}

int MessagePanel_runCriticalAlertWithMessage(const std::string& title, const std::string& message,
                                             const char* defaultButton, const char* alternateButton,
                                             const char* otherButton)
{
    MessagePanelRequest request;
    request.style = kMessagePanelCritical;
    request.title = title;
    request.message = message;
    return MessagePanel_run(PanelButtons(request, defaultButton, alternateButton, otherButton));
}
