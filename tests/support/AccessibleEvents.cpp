#include "AccessibleEvents.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <stdexcept>
#include <utility>

namespace {

TAccessibleEvents* Current = nullptr;

// The offscreen platform has accessibility but leaves it off; only a
// platform bridge turns it on, through the platform's own interface. Qt's
// public QAccessible::setActive only tells its observers and leaves it off,
// and QT_LINUX_ACCESSIBILITY_ALWAYS_ON is read by the AT-SPI bridge alone,
// which offscreen has not: so the tests, and only they, reach the platform
// through Qt's private API.
void SetActive(bool Active)
{
    QPlatformAccessibility* Platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!Platform)
        throw std::runtime_error("this platform has no accessibility");
    Platform->setActive(Active);
}

} // namespace

TAccessibleEvents::TAccessibleEvents()
{
    if (Current)
        throw std::logic_error("one accessibility recorder at a time");
    Current = this;
    SetActive(true);
    Previous_ = QAccessible::installUpdateHandler(&TAccessibleEvents::Record);
}

TAccessibleEvents::~TAccessibleEvents()
{
    QAccessible::installUpdateHandler(Previous_);
    SetActive(false);
    Current = nullptr;
}

void TAccessibleEvents::Record(QAccessibleEvent* Event)
{
    QAccessibleInterface* I = Event->accessibleInterface();
    bool Checked = Event->type() == QAccessible::StateChanged
        && static_cast<QAccessibleStateChangeEvent*>(Event)->changedStates().checked;
    Current->Events_.push_back(
        { Event->type(), I ? I->text(QAccessible::Name) : QString(), I ? I->role() : QAccessible::NoRole, Checked,
          I && !I->object(), I });
}

std::vector<TAccessibleEvents::TEvent> TAccessibleEvents::Take()
{
    return std::exchange(Events_, {});
}

std::vector<QString> TAccessibleEvents::TakeNames(QAccessibleInterface* Interface, QAccessible::Event Type)
{
    std::vector<QString> Result;
    for (const TEvent& E : Take())
        if (E.Interface == Interface && E.Type == Type)
            Result.push_back(E.Name);
    return Result;
}

std::vector<QString> TAccessibleEvents::TakeSpoken()
{
    std::vector<QString> Result;
    for (const TEvent& E : Take())
        if (E.Type == QAccessible::ObjectShow && E.Role == QAccessible::Notification)
            Result.push_back(E.Name);
    return Result;
}
