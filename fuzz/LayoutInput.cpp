#include "FuzzInputs.h"
#include "WindowHandle.h"

#include "UMainForm.h"
#include "platform/LayoutParser.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPixmapCache>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The part of the window that is painted: a screen's worth, so that a layout
// of any size costs the same.
constexpr int PaintedWidth = 800;
constexpr int PaintedHeight = 600;

// Objects in the tree, the outer one left out: each becomes one component.
int NestedObjects(const TLayoutObject& Object)
{
    int Count = 0;
    for (const auto& Child : Object.Children)
        Count += 1 + NestedObjects(Child);
    return Count;
}

bool AllFound(const TComponent& Root, const TLayoutObject& Object)
{
    for (const auto& Child : Object.Children)
        if (!Root.FindComponent(Child.Name) || !AllFound(Root, Child))
            return false;
    return true;
}

} // namespace

TFuzzResult ParseAndReadLayout(const std::uint8_t* Data, std::size_t Size)
{
    TFuzzResult Result;
    auto Fault = [&](const std::string& What) {
        if (Result.Fault.empty())
            Result.Fault = What;
    };
    std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    const int LastLine = 1 + static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
    auto CheckLine = [&](const ELayoutError& Error) {
        if (Error.Line() < 1 || Error.Line() > LastLine)
            Fault("an error names line " + std::to_string(Error.Line()) + " of " + std::to_string(LastLine));
    };

    // Qt's styles keep what they draw (a scroll bar's parts, among others)
    // under keys that hold the serial number of the window's palette, which
    // is new with every window: no later input could use them, and the keys
    // would pile up over a long run even where the pixmaps are cleared.
    QPixmapCache::setCacheLimit(0);
    const qsizetype WidgetsBefore = QApplication::allWidgets().size();
    std::optional<TLayoutObject> Tree;
    int ParseErrorLine = 0;
    try {
        Tree = ParseLayout(Text);
    } catch (const ELayoutError& Error) {
        CheckLine(Error);
        ParseErrorLine = Error.Line();
    }

    // A layout may give any of the window's events any of its handlers, the
    // footer's among them: none of them reaches the desktop's browser.
    SetUrlOpener([](const std::string&) { return true; });
    try {
        TForm1 Form(nullptr, Text);
        Result.Accepted = true;
        if (!Tree)
            Fault("a layout the parser rejects was read");
        else if (Form.ComponentCount() != NestedObjects(*Tree) || !AllFound(Form, *Tree))
            Fault("the form does not hold one component for each nested object");
        // Showing activates the window, which then builds what its layout's
        // activation handler builds; the paint reaches every control.
        Form.Show();
        QImage Shot(PaintedWidth, PaintedHeight, QImage::Format_RGB32);
        Shot.fill(Qt::white);
        WidgetOf(Form)->render(&Shot, QPoint(), QRegion(0, 0, PaintedWidth, PaintedHeight));
    } catch (const ELayoutError& Error) {
        CheckLine(Error);
        if (!Tree && Error.Line() != ParseErrorLine)
            Fault("reading and parsing name different lines for the same fault");
    }
    SetUrlOpener({});

    // What the window left to be deleted later goes now, and the window
    // system's reports of a window that is gone are dropped, so one input
    // leaves nothing behind for the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // A widget that outlived its window would pile up over a long run.
    if (const qsizetype Left = QApplication::allWidgets().size() - WidgetsBefore; Left > 0)
        Fault("the window left " + std::to_string(Left) + " widgets behind");
    return Result;
}
