#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>
#include <string>

// Context help for the whole program: in context-help mode the next click
// shows the help page of what was clicked. Pages are HTML files of the
// bundle's "Context Help" folder named after a help tag ("h-7.html"); an
// object's tag is its "contextHelpTag" property, else its "tag" property or
// the tag of a validated item or mode switch, searched from the object
// through its enclosing widgets until a tag below -1 is found (tags of -1
// and above name no page). Installed once on the
// application by the program entry, so every request of the process comes
// here.
class KivoHelpManager : public QObject {
public:
    static KivoHelpManager& shared();
    // Routes the application's context-help requests here.
    static void install();

    // The first tag below -1 from `object` outwards; none when there is none.
    static std::optional<int> helpTagForObject(const QObject* object);
    // "h-7" for the tag -7.
    static std::optional<std::string> helpKeyForObject(const QObject* object);
    // The page's HTML text; none without a tag or without the page.
    static std::optional<QString> contextHelpForObject(const QObject* object);

    // Shows the object's page near the point; false when it has none.
    bool showContextHelpForObject(QObject* object, QPoint globalPosition);
    // The next click shows context help instead of acting.
    void activateContextHelpMode();
    bool inContextHelpMode() const;

    // Sees each page shown (tests); an empty function shows them on screen.
    void setPresenter(std::function<void(const QString& html, QPoint globalPosition)> presenter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KivoHelpManager() = default;
    std::function<void(const QString&, QPoint)> m_presenter;
};

// Gives an object (a control, a page, a table) its context-help tag.
void ContextHelp_setTag(QObject* object, int tag);
