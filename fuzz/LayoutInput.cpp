#include "FuzzInputs.h"

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/LayoutReader.h"
#include "platform/StdCtrls.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Spelled like the program's main window, so the shipped layout reads to
// its end and mutations of it reach every property setter, not just the
// check of the outer class name.
class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner)
        : TForm(AOwner)
    {
        BindField("Image1", Image1);
        BindField("Shape1", Shapes[0]);
        BindField("Shape2", Shapes[1]);
        BindField("Shape3", Shapes[2]);
        BindField("Shape4", Shapes[3]);
        BindField("Shape5", Shapes[4]);
        BindField("Shape6", Shapes[5]);
        BindField("Shape7", Shapes[6]);
        BindField("Shape8", Shapes[7]);
        BindField("Shape9", Shapes[8]);
        BindField("Shape10", Shapes[9]);
        BindField("AvgLbl", AvgLbl);
        BindField("StartBtn", StartBtn);
        BindField("StopBtn", StopBtn);
        BindField("Memo1", Memo1);
        BindField("StaticText1", StaticText1);
        BindField("CycleTimer", CycleTimer);

        Handlers.Add("FormActivate", TNotifyEvent(this, &TForm1::Notify));
        Handlers.Add("FormCloseQuery", TCloseQueryEvent(this, &TForm1::CloseQuery));
        Handlers.Add("FormMouseMove", TMouseMoveEvent(this, &TForm1::MouseMove));
        Handlers.Add("StartBtnClick", TNotifyEvent(this, &TForm1::Notify));
        Handlers.Add("StopBtnClick", TNotifyEvent(this, &TForm1::Notify));
        Handlers.Add("CycleTimerTimer", TNotifyEvent(this, &TForm1::Notify));
        Handlers.Add("StaticText1Click", TNotifyEvent(this, &TForm1::Notify));
        Handlers.Add("NozzleStartDrag", TStartDragEvent(this, &TForm1::StartDrag));
        Handlers.Add("NozzleDragOver", TDragOverEvent(this, &TForm1::DragOver));
        Handlers.Add("NozzleDragDrop", TDragDropEvent(this, &TForm1::DragDrop));
        Settings.AddText("WebAddress", this, &TForm1::SetWebAddress);
    }

    void SetWebAddress(const std::string& Value) { WebAddress = Value; }

    TImage* Image1 = nullptr;
    TShape* Shapes[10] = {};
    TLabel* AvgLbl = nullptr;
    TButton* StartBtn = nullptr;
    TButton* StopBtn = nullptr;
    TMemo* Memo1 = nullptr;
    TStaticText* StaticText1 = nullptr;
    TTimer* CycleTimer = nullptr;
    std::string WebAddress;
    TLayoutHandlers Handlers;
    TLayoutSettings Settings;

private:
    void Notify(TObject*) { }
    void CloseQuery(TObject*, bool&) { }
    void MouseMove(TObject*, TShiftState, int, int) { }
    void StartDrag(TObject*, TDragObject*&) { }
    void DragOver(TObject*, TObject*, int, int, TDragState, bool&) { }
    void DragDrop(TObject*, TObject*, int, int) { }
};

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

    std::optional<TLayoutObject> Tree;
    int ParseErrorLine = 0;
    try {
        Tree = ParseLayout(Text);
    } catch (const ELayoutError& Error) {
        CheckLine(Error);
        ParseErrorLine = Error.Line();
    }

    try {
        TForm1 Form(nullptr);
        ReadLayout(Form, Text, Form.Handlers, Form.Settings);
        Result.Accepted = true;
        if (!Tree)
            Fault("a layout the parser rejects was read");
        else if (Form.ComponentCount() != NestedObjects(*Tree) || !AllFound(Form, *Tree))
            Fault("the form does not hold one component for each nested object");
    } catch (const ELayoutError& Error) {
        CheckLine(Error);
        if (!Tree && Error.Line() != ParseErrorLine)
            Fault("reading and parsing name different lines for the same fault");
    }
    return Result;
}
