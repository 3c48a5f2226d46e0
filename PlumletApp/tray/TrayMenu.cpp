/*
 * Serves a flat menu to the desktop's panel over the dbusmenu protocol. setLabels replaces the
 * entries, raises the revision and signals it; the adaptor relays that signal to the bus, so the
 * panel knows to call GetLayout again. The adaptor caches nothing and works out each answer from
 * the menu's current labels. A click comes back through Event, which turns the panel's id into a
 * list index and emits triggered.
 */
#include "TrayMenu.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>

namespace {

// One entry and, for the root, the entries under it: (ia{sv}av), children wrapped in variants.
struct MenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<MenuLayout> children;
};

struct MenuItemProperties {
    int id = 0;
    QVariantMap properties;
};

struct MenuItemPropertyNames {
    int id = 0;
    QStringList names;
};

struct MenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};

} // namespace

Q_DECLARE_METATYPE(MenuLayout)
Q_DECLARE_METATYPE(MenuItemProperties)
Q_DECLARE_METATYPE(MenuItemPropertyNames)
Q_DECLARE_METATYPE(MenuEvent)

namespace {

// A D-Bus signature can't contain itself, so each child goes out wrapped in a variant. Naming the
// element type up front lets an empty array still be written as av.
QDBusArgument &operator<<(QDBusArgument &argument, const MenuLayout &layout)
{
    argument.beginStructure();
    argument << layout.id << layout.properties;
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const MenuLayout &child : layout.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuLayout &layout)
{
    argument.beginStructure();
    argument >> layout.id >> layout.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        MenuLayout entry;
        // A struct inside a variant arrives undecoded as a QDBusArgument; reading it into entry
        // calls this operator again for the level below.
        child.variant().value<QDBusArgument>() >> entry;
        layout.children.append(entry);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const MenuItemProperties &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuItemProperties &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const MenuItemPropertyNames &item)
{
    argument.beginStructure();
    argument << item.id << item.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuItemPropertyNames &item)
{
    argument.beginStructure();
    argument >> item.id >> item.names;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const MenuEvent &event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuEvent &event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

// The same list the panel reads through the D-Bus interface's own types.
class TrayMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit TrayMenuAdaptor(TrayMenu &menu) : QDBusAbstractAdaptor(&menu), m_menu(menu)
    {
        // Qt puts the adaptor's signals on the bus, while publish does not export TrayMenu's own,
        // hence the relay.
        connect(&menu, &TrayMenu::layoutUpdated, this, &TrayMenuAdaptor::LayoutUpdated);
    }

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    // Qt sends the return value as the first output and layout as the second. The menu is one
    // level deep, so depth 0 leaves out the entries and any other value, -1 or 5 alike, includes
    // them all. The property names asked for are ignored and the full set is sent; an unknown id
    // gives an entry without properties.
    uint GetLayout(int parentId, int recursionDepth, const QStringList &, MenuLayout &layout)
    {
        layout = parentId == 0 ? root(recursionDepth != 0) : entry(parentId);
        return m_menu.revision();
    }

    // Ids that don't exist, say after the list got shorter, are left out of the answer and not
    // reported.
    QList<MenuItemProperties> GetGroupProperties(const QList<int> &ids, const QStringList &)
    {
        QList<MenuItemProperties> found;
        for (int id : ids) {
            if (exists(id))
                found.append({id, properties(id)});
        }
        return found;
    }

    QDBusVariant GetProperty(int id, const QString &name)
    {
        return QDBusVariant(properties(id).value(name));
    }

    // The root, id 0, can't be clicked; with three labels, ids 1 to 3 become indexes 0 to 2. Event
    // kinds other than "clicked" have no effect.
    void Event(int id, const QString &eventId, const QDBusVariant &, uint)
    {
        if (eventId == QLatin1String("clicked") && id > 0 && exists(id))
            emit m_menu.triggered(id - 1);
    }

    // An unknown id doesn't stop the batch: the other events are still handled, and the unknown
    // ids go back to the caller.
    QList<int> EventGroup(const QList<MenuEvent> &events)
    {
        QList<int> unknown;
        for (const MenuEvent &event : events) {
            if (exists(event.id))
                Event(event.id, event.eventId, event.data, event.timestamp);
            else
                unknown.append(event.id);
        }
        return unknown;
    }

    // False tells the panel that its copy is still current, since LayoutUpdated already announces
    // label changes as they happen.
    bool AboutToShow(int) { return false; }

    QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
    {
        for (int id : ids) {
            if (!exists(id))
                idErrors.append(id);
        }
        return {};
    }

signals:
    void ItemsPropertiesUpdated(const QList<MenuItemProperties> &updated,
                                const QList<MenuItemPropertyNames> &removed);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    // Ids run one ahead of the index, so size() itself is valid. The root exists even when the
    // list is empty, so code that indexes labels must rule out 0 first.
    bool exists(int id) const { return id >= 0 && id <= m_menu.labels().size(); }

    QVariantMap properties(int id) const
    {
        if (id == 0)
            return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
        if (!exists(id))
            return {};
        const QString label = m_menu.labels().at(id - 1);
        if (label.isEmpty())
            return {{QStringLiteral("type"), QStringLiteral("separator")}};
        return {{QStringLiteral("label"), label}};
    }

    MenuLayout entry(int id) const { return {id, properties(id), {}}; }

    MenuLayout root(bool withEntries) const
    {
        MenuLayout layout = entry(0);
        if (withEntries) {
            for (int id = 1; id <= m_menu.labels().size(); ++id)
                layout.children.append(entry(id));
        }
        return layout;
    }

    TrayMenu &m_menu;
};

} // namespace

TrayMenu::TrayMenu(QObject *parent) : QObject(parent)
{
    // Each type goes before its list, because the list's signature is built from the element's.
    qDBusRegisterMetaType<MenuLayout>();
    qDBusRegisterMetaType<MenuItemProperties>();
    qDBusRegisterMetaType<QList<MenuItemProperties>>();
    qDBusRegisterMetaType<MenuItemPropertyNames>();
    qDBusRegisterMetaType<QList<MenuItemPropertyNames>>();
    qDBusRegisterMetaType<MenuEvent>();
    qDBusRegisterMetaType<QList<MenuEvent>>();
    new TrayMenuAdaptor(*this);
}

bool TrayMenu::publish(QDBusConnection connection)
{
    return connection.registerObject(QLatin1String(objectPath), this, QDBusConnection::ExportAdaptors);
}

// Equal labels return early, which spares the panel a needless fetch. New ones are stored before
// the signal goes out, so a handler already sees the list that belongs to the revision. The first
// change moves it from 1 to 2, and parent 0 marks the whole menu as changed.
void TrayMenu::setLabels(const QStringList &labels)
{
    if (labels == m_labels)
        return;
    m_labels = labels;
    ++m_revision;
    emit layoutUpdated(m_revision, 0);
}

#include "TrayMenu.moc"
