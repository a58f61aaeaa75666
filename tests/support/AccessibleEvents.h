#pragma once

#include <QAccessible>
#include <QString>
#include <ostream>
#include <vector>

// Texts in a test's messages as they read.
inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

class TControl;

// Qt's accessibility turned on as a screen reader's bridge would turn it on,
// with what is announced recorded, for as long as the recorder lives. One at
// a time.
class TAccessibleEvents {
public:
    struct TEvent {
        QAccessible::Event Type;
        QString Name;           // of what announced it, when it was announced
        QAccessible::Role Role; // of what announced it
        bool CheckedChanged;    // for state changes
        bool Painted;           // about a control the layer paints, not a widget
        QAccessibleInterface* Interface; // to compare with only: it may be gone
    };

    TAccessibleEvents();
    ~TAccessibleEvents();
    TAccessibleEvents(const TAccessibleEvents&) = delete;
    TAccessibleEvents& operator=(const TAccessibleEvents&) = delete;

    // The events since the last call.
    std::vector<TEvent> Take();
    // The names of the events of one type about the interface since the
    // last call; the others are dropped.
    std::vector<QString> TakeNames(QAccessibleInterface* Interface, QAccessible::Event Type);
    // What was given to be spoken at once since the last call, in order: the
    // names of the notifications shown. The other events are dropped.
    std::vector<QString> TakeSpoken();

private:
    static void Record(QAccessibleEvent* Event);

    std::vector<TEvent> Events_;
    QAccessible::UpdateHandler Previous_ = nullptr;
};
