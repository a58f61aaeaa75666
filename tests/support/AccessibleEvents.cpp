#include "AccessibleEvents.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <stdexcept>
#include <utility>

namespace {

TAccessibleEvents* Current = nullptr;

// The offscreen platform has accessibility but leaves it off; only a
// platform bridge turns it on, through the platform's own interface.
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
