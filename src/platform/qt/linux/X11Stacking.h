#pragma once

#include <QAbstractNativeEventFilter>
#include <QRect>
#include <QWidget>

#include <vector>

// How an X11 display stacks the program's top-level windows among other
// programs' windows, as the window manager last said: asked once for a drag,
// and again only when the window manager says the stacking changed, so that
// the pointer's moves ask the display nothing.
class TX11Stacking : private QAbstractNativeEventFilter {
public:
    ~TX11Stacking() override;

    // Asks the display, where it is X11.
    void Take(const std::vector<QWidget*>& Windows);
    // Asks again if the stacking changed since.
    void Refresh(const std::vector<QWidget*>& Windows);
    void Clear();

    // Ours, topmost first; those the snapshot does not hold after them.
    std::vector<QWidget*> InOrder(std::vector<QWidget*> Windows) const;
    // Whether another program's window above Window covers the point, in
    // Qt's screen coordinates.
    bool CoveredAt(const QWidget* Window, QPoint Point) const;

private:
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr* Result) override;

    struct TOurs {
        const QWidget* Window;
        int Level;
        std::vector<QRect> Above;
    };
    std::vector<TOurs> Ours_;
    bool Listening_ = false;
    bool Stale_ = false;
};
