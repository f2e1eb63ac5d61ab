/*
 * Finds and shows context-help pages. An application-wide event filter answers the platform's
 * what's-this queries, helpTagForObject walks outward from the clicked object to a tag below -1,
 * and that tag names an HTML file in the bundle's resources. The page then goes either to a
 * presenter set for tests or to the platform's what's-this popup. ContextHelp_setTag is how code
 * gives an object its tag.
 */
#include "Shell/KivoHelpManager.h"

#include "Bundle/NSBundleRef.h"
#include "ModeSwitchControl.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QVariant>
#include <QWhatsThis>
#include <QWidget>

namespace {

const char* const kKivoHelpTagProperty = "contextHelpTag";
const char* const kKivoHelpPlainTagProperty = "tag";
const char* const kKivoHelpFolder = "Context Help";

std::optional<int> KivoHelpIntProperty(const QObject* object, const char* name)
{
    const QVariant value = object->property(name);
    bool ok = false;
    // An absent property, or one that does not convert to an integer, gives no tag.
    const int tag = value.isValid() ? value.toInt(&ok) : 0;
    return ok ? std::optional<int>(tag) : std::nullopt;
}

// The ordinary tag: a "tag" property, else the tag of a validated item
// (palette and toolbar buttons) or of a mode switch.
std::optional<int> KivoHelpPlainTag(const QObject* object)
{
    if (const std::optional<int> tag = KivoHelpIntProperty(object, kKivoHelpPlainTagProperty))
        return tag;
    if (const auto* item = dynamic_cast<const NSValidatedUserInterfaceItem*>(object))
        return item->tag();
    if (const auto* modeSwitch = dynamic_cast<const ModeSwitchControl*>(object))
        return modeSwitch->tag();
    return std::nullopt;
}

} // namespace

KivoHelpManager& KivoHelpManager::shared()
{
    // Created once and never deleted, so the filter installed on the application stays valid until
    // the process ends.
    static KivoHelpManager* manager = new KivoHelpManager;
    return *manager;
}

void KivoHelpManager::install()
{
    // Without an application object there is nothing to install on.
    if (qApp)
        qApp->installEventFilter(&shared());
}

std::optional<int> KivoHelpManager::helpTagForObject(const QObject* object)
{
    while (object) {
        const std::optional<int> tags[] = {KivoHelpIntProperty(object, kKivoHelpTagProperty), KivoHelpPlainTag(object)};
        for (const std::optional<int>& tag : tags) {
            // A tag of -1 or above does not end the search, which goes on outward: a button tagged
            // 3 inside a panel whose contextHelpTag is -87 answers -87. On each object the
            // contextHelpTag property is checked before the plain tag.
            if (tag && *tag < -1)
                return tag;
        }
        // A widget's enclosing view is its parent; a window ends the search.
        const auto* widget = qobject_cast<const QWidget*>(object);
        // Objects that are not widgets walk their plain object parents.
        object = widget ? (widget->isWindow() ? nullptr : widget->parentWidget()) : object->parent();
    }
    return std::nullopt;
}

std::optional<std::string> KivoHelpManager::helpKeyForObject(const QObject* object)
{
    const std::optional<int> tag = helpTagForObject(object);
    if (!tag)
        return std::nullopt;
    std::string key = "h";
    key += std::to_string(*tag);
    return key;
}

std::optional<QString> KivoHelpManager::contextHelpForObject(const QObject* object)
{
    const std::optional<std::string> key = helpKeyForObject(object);
    const std::filesystem::path resources = NSBundle_resourcesPath();
    if (!key || resources.empty())
        return std::nullopt;
    // For the tag -7 this opens "<resources>/Context Help/h-7.html".
    QFile page(QString::fromStdString((resources / kKivoHelpFolder / (*key + ".html")).string()));
    if (!page.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file is read as UTF-8.
    return QString::fromUtf8(page.readAll());
}

bool KivoHelpManager::showContextHelpForObject(QObject* object, QPoint globalPosition)
{
    const std::optional<QString> html = contextHelpForObject(object);
    if (!html)
        return false;
    // A set presenter replaces the popup; without one the page goes to the what's-this popup,
    // which gets no widget when the object is not a widget.
    if (m_presenter)
        m_presenter(*html, globalPosition);
    else
        QWhatsThis::showText(globalPosition, *html, qobject_cast<QWidget*>(object));
    return true;
}

void KivoHelpManager::activateContextHelpMode()
{
    if (!QWhatsThis::inWhatsThisMode())
        QWhatsThis::enterWhatsThisMode();
}

bool KivoHelpManager::inContextHelpMode() const
{
    return QWhatsThis::inWhatsThisMode();
}

void KivoHelpManager::setPresenter(std::function<void(const QString&, QPoint)> presenter)
{
    m_presenter = std::move(presenter);
}

bool KivoHelpManager::eventFilter(QObject* watched, QEvent* event)
{
    // The platform asks the clicked widget first and then its parents; the
    // search here covers the parents itself, so the first answer is final.
    if (!watched->isWidgetType())
        return false;
    if (event->type() == QEvent::QueryWhatsThis) {
        // Accepting the query tells the platform that this widget has help; returning true keeps
        // the query from reaching its parents.
        event->setAccepted(helpTagForObject(watched).has_value());
        return true;
    }
    if (event->type() == QEvent::WhatsThis) {
        auto* help = static_cast<QHelpEvent*>(event);
        event->setAccepted(showContextHelpForObject(watched, help->globalPos()));
        return true;
    }
    // Other events, and every event for an object that is not a widget, pass on untouched.
    return false;
}

void ContextHelp_setTag(QObject* object, int tag)
{
    // A null object is ignored.
    if (object)
        object->setProperty(kKivoHelpTagProperty, tag);
}
