#include "AtSpiEvents.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>

namespace {

// An AT-SPI reference to an object: the bus name of its application and its
// path there, marshalled as (so).
struct TSpiReference {
    QString Service;
    QDBusObjectPath Path;
};

QDBusArgument& operator<<(QDBusArgument& Argument, const TSpiReference& Reference)
{
    Argument.beginStructure();
    Argument << Reference.Service << Reference.Path;
    Argument.endStructure();
    return Argument;
}

const QDBusArgument& operator>>(const QDBusArgument& Argument, TSpiReference& Reference)
{
    Argument.beginStructure();
    Argument >> Reference.Service >> Reference.Path;
    Argument.endStructure();
    return Argument;
}

} // namespace

Q_DECLARE_METATYPE(TSpiReference)

namespace {

// Qt's AT-SPI bridge takes a move for nothing to tell (Qt 6.4 drops
// LocationChanged), so a screen reader would never hear that a nozzle was
// dragged. This sends the AT-SPI event itself, as the bridge sends its
// others: on the bridge's own connection, so it comes from this
// application's bus name; from the path the bridge serves the object at,
// which it makes of the object's unique id; with the arguments of its other
// object events, siiv(so), the variant being the new extents on the screen.
// The bridge opens its connection to the accessibility bus under the name
// "a11y", which finds it without reaching into Qt's private API (that would
// tie the program to the exact Qt it was built against). A connection of
// that name that serves no AT-SPI objects is not the bridge's. Platforms
// without the bridge (offscreen, or AT-SPI off) have no such connection,
// and nothing is sent.
bool IsBridgeConnection(const QDBusConnection& Bus)
{
    return Bus.isConnected() && !Bus.baseService().isEmpty()
        && Bus.objectRegisteredAt(QStringLiteral("/org/a11y/atspi/accessible/root"));
}

} // namespace

void SendBoundsOverAtSpi(QAccessibleInterface* Interface)
{
    QDBusConnection Bus(QStringLiteral("a11y"));
    if (!IsBridgeConnection(Bus))
        return;
    static const bool Registered = (qDBusRegisterMetaType<TSpiReference>(), true);
    (void)Registered;
    const QString Path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(Interface));
    QDBusMessage Signal = QDBusMessage::createSignal(Path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                     QStringLiteral("BoundsChanged"));
    Signal << QString() << 0 << 0 << QVariant::fromValue(QDBusVariant(Interface->rect()))
           << QVariant::fromValue(TSpiReference { Bus.baseService(), QDBusObjectPath("/org/a11y/atspi/accessible/root") });
    Bus.send(Signal);
}
