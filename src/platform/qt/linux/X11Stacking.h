#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

// How an X11 display stacks the program's top-level windows among other
// programs' windows, as it was when Take asked it: one tree query of the
// root, the way up from each of ours to its frame, and the attributes and
// places of the windows above ours. Taken once for a drag, so that the
// pointer's moves then ask the display nothing.
class TX11Stacking {
public:
    // Empty where the display is not X11.
    void Take(const std::vector<QWidget*>& Windows);
    void Clear();

    // Ours, topmost first; those the snapshot does not hold after them.
    std::vector<QWidget*> InOrder(std::vector<QWidget*> Windows) const;
    // Whether another program's window above Window covers the point, in
    // Qt's screen coordinates.
    bool CoveredAt(const QWidget* Window, QPoint Point) const;

private:
    struct TOurs {
        const QWidget* Window;
        int Level; // its frame's place among the root's children
        std::vector<QRect> Above;
    };
    std::vector<TOurs> Ours_;
};
