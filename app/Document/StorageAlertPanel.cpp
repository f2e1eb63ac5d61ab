/*
 * Routes the storage's critical alerts to the program's modal message panel through one static
 * adapter that copies title, message and button into a critical panel request and runs it.
 */
#include "StorageAlertPanel.h"

#include "Interface/MessagePanel.h"
#include "Storage/DB_AlertPanel.h"

namespace {

class MessagePanelStorageAlerts final : public DB_AlertPanel {
public:
    // The storage's texts are finished: shown as they stand.
    void RunCriticalAlert(const UT_String& title, const UT_String& message, const UT_String& button) override
    {
        MessagePanelRequest request;
        request.style = kMessagePanelCritical;
        request.title = title.str();
        request.message = message.str();
        request.defaultButton = button.str();
        MessagePanel_run(request);
    }
};

} // namespace

void StorageAlertPanel_install()
{
    // A function-local static lives to program end, so the pointer handed to the storage stays
    // valid.
    static MessagePanelStorageAlerts panel;
    DB_SetAlertPanel(&panel);
}
