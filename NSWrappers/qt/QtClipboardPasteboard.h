#pragma once

#include "Pasteboard/DD_Pasteboard.h"

#include <QPointer>

class QtDragMimeData;

// The general pasteboard over the system clipboard. Declaring types puts new
// data of ours on the clipboard (promises are kept when some program asks);
// reading takes whatever the clipboard holds, ours or another program's.
// The program's own type names travel with the data so that another copy of
// the program sees the types it put there, not their MIME forms.
class QtClipboardPasteboard : public DD_Pasteboard {
public:
    QtClipboardPasteboard() = default;

    void DeclareTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner) override;
    void AddTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner) override;
    bool SetData(const DD_PasteboardBytes& bytes, const std::string& type) override;
    std::optional<DD_PasteboardBytes> DataForType(const std::string& type) override;
    std::vector<std::string> Types() const override;

private:
    // Our data while the clipboard still holds it; null once another program
    // (or our own earlier data) has been replaced.
    QtDragMimeData* OwnData() const;

    QPointer<QtDragMimeData> m_data;
};

// The MIME type that lists the pasteboard types of the clipboard's data, one
// per line.
extern const char* const kQtClipboardTypeListMime;
