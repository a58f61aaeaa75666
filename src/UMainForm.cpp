#include "UMainForm.h"

#include "platform/LayoutReader.h"
#include "platform/Resources.h"
#include "platform/Shell.h"
#include "platform/SysUtils.h"

TForm1* Form1 = nullptr;
std::uint32_t NozzleRandSeed = 0;

std::int32_t NozzleRandom(std::int32_t N)
{
    NozzleRandSeed = NozzleRandSeed * 134775813u + 1u;
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(NozzleRandSeed) * static_cast<std::uint32_t>(N)) >> 32);
}

TForm1::TForm1(TComponent* AOwner)
    : TForm1(AOwner, ResourceText("UMainForm.dfm"))
{
}

TForm1::TForm1(TComponent* AOwner, std::string_view Layout)
    : TForm(AOwner)
{
    // The window's code reaches every one of these, so a layout must make
    // them all.
    RequireField("Image1", Image1);
    RequireField("Shape1", Shape1);
    RequireField("Shape2", Shape2);
    RequireField("Shape3", Shape3);
    RequireField("Shape4", Shape4);
    RequireField("Shape5", Shape5);
    RequireField("Shape6", Shape6);
    RequireField("Shape7", Shape7);
    RequireField("Shape8", Shape8);
    RequireField("Shape9", Shape9);
    RequireField("Shape10", Shape10);
    RequireField("AvgLbl", AvgLbl);
    RequireField("StartBtn", StartBtn);
    RequireField("StopBtn", StopBtn);
    RequireField("Memo1", Memo1);
    RequireField("StaticText1", StaticText1);
    RequireField("CycleTimer", CycleTimer);

    TLayoutHandlers Handlers;
    Handlers.Add("FormActivate", TNotifyEvent(this, &TForm1::FormActivate));
    Handlers.Add("FormCloseQuery", TCloseQueryEvent(this, &TForm1::FormCloseQuery));
    Handlers.Add("FormMouseMove", TMouseMoveEvent(this, &TForm1::FormMouseMove));
    Handlers.Add("FormKeyDown", TKeyEvent(this, &TForm1::FormKeyDown));
    Handlers.Add("StartBtnClick", TNotifyEvent(this, &TForm1::StartBtnClick));
    Handlers.Add("StopBtnClick", TNotifyEvent(this, &TForm1::StopBtnClick));
    Handlers.Add("CycleTimerTimer", TNotifyEvent(this, &TForm1::CycleTimerTimer));
    Handlers.Add("StaticText1Click", TNotifyEvent(this, &TForm1::StaticText1Click));
    Handlers.Add("NozzleDragOver", TDragOverEvent(this, &TForm1::NozzleDragOver));
    Handlers.Add("NozzleDragDrop", TDragDropEvent(this, &TForm1::NozzleDragDrop));
    TLayoutSettings Settings;
    Settings.AddText("WebAddress", this, &TForm1::SetWebAddress);
    ReadLayout(*this, Layout, Handlers, Settings);
    // The footer's link tells a screen reader where it leads.
    StaticText1->SetAccessibleDescription(Url);
}

void TForm1::FormActivate(TObject*)
{
    // The nozzles are built once per run of the program, whatever the
    // desktop does with the window's activation later.
    if (!Nozzles.empty())
        return;
    NozzleCount = 10;
    OnColor = clBlue;
    OffColor = Shape1->Brush()->Color();
    Nozzles.assign(NozzleCount + 1, nullptr);
    MakeNozzle(1, Shape1);
    MakeNozzle(2, Shape2);
    MakeNozzle(3, Shape3);
    MakeNozzle(4, Shape4);
    MakeNozzle(5, Shape5);
    MakeNozzle(6, Shape6);
    MakeNozzle(7, Shape7);
    MakeNozzle(8, Shape8);
    MakeNozzle(9, Shape9);
    MakeNozzle(10, Shape10);
}

void TForm1::MakeNozzle(std::int32_t Id, TShape* Shape)
{
    TNozzle* Nozzle = TNozzle::CreateFromShape(Id, Shape);
    Nozzles[Id] = Nozzle;
    Nozzle->OnStartDrag = TStartDragEvent(this, &TForm1::NozzleStartDrag);
    Nozzle->OnDragOver = TDragOverEvent(this, &TForm1::NozzleDragOver);
    Nozzle->OnDragDrop = TDragDropEvent(this, &TForm1::NozzleDragDrop);
    Nozzle->OnEndDrag = TEndDragEvent(this, &TForm1::NozzleEndDrag);
    Nozzle->OnPaint = TNotifyEvent(this, &TForm1::NozzlePaint);
    Nozzle->OnMouseMove = TMouseMoveEvent(this, &TForm1::NozzleMouseMove);
    // The nozzles share one stop in the tab order, where the arrow keys go
    // from one to the next and Space picks one up to move it.
    Nozzle->SetTabStop(true);
}

void TForm1::FormCloseQuery(TObject*, bool& CanClose)
{
    if (CycleWaiting()) {
        // Held until the waiting cycle has switched its nozzle; then the
        // window closes, whatever else was held.
        CloseHeld = true;
        CanClose = false;
        return;
    }
    SetTag(1);
    CanClose = true;
}

void TForm1::FormMouseMove(TObject*, TShiftState, int, int) { }

void TForm1::FormKeyDown(TObject*, TKeyCode& Key, TShiftState Shift)
{
    if (Key != vkF2 || Shift != 0)
        return;
    Key = vkNone;
    Announce(RunState());
}

std::string TForm1::RunState() const
{
    return Format("Average %.2f, %d %s firing, %s",
                  { Average, NbrOn, std::string(NbrOn == 1 ? "nozzle" : "nozzles"),
                    std::string(CycleWaiting() && Tag() == 0 ? "running" : "stopped") });
}

void TForm1::SetWebAddress(const std::string& Value)
{
    Url = Value;
    if (StaticText1)
        StaticText1->SetAccessibleDescription(Url);
}

void TForm1::StartBtnClick(TObject*)
{
    if (CycleWaiting()) {
        Held.push_back(THeld::Start);
        return;
    }
    BeginRun();
}

void TForm1::StopBtnClick(TObject*)
{
    if (CycleWaiting()) {
        Held.push_back(THeld::Stop);
        return;
    }
    SetTag(1);
}

void TForm1::BeginRun()
{
    SetTag(0);
    CycleCount = 0;
    SumOn = 0;
    NbrOn = 0;
    for (std::int32_t I = 1; I <= NozzleCount; ++I)
        if (Nozzles[I]->IsOn)
            ++NbrOn;
    BeginCycle();
}

void TForm1::BeginCycle()
{
    if (Tag() != 0 || NozzleCount == 0)
        return;
    ++CycleCount;
    WaitingNozzle = NozzleRandom(NozzleCount) + 1;
    CycleTimer->SetEnabled(true);
}

void TForm1::CycleTimerTimer(TObject*)
{
    CycleTimer->SetEnabled(false);
    if (!CycleWaiting())
        return;
    TNozzle* Nozzle = Nozzles[std::exchange(WaitingNozzle, 0)];
    Nozzle->IsOn = !Nozzle->IsOn;
    if (Nozzle->IsOn) {
        Nozzle->Brush()->SetColor(OnColor);
        ++NbrOn;
    } else {
        Nozzle->Brush()->SetColor(OffColor);
        --NbrOn;
    }
    SumOn += NbrOn;
    Average = { SumOn, CycleCount };
    AvgLbl->SetCaption(Format("Avg. Nbr. On: %5.2f", { Average }));
    // What a sighted user sees change, said in one breath, as often as the
    // listener can hear it. The focused nozzle is read by the screen reader
    // itself as it switches, which names it: its new state and the average
    // follow.
    TLatestNews News;
    const std::string State = Format("%s, average %.2f", { std::string(Nozzle->IsOn ? "firing" : "idle"), Average });
    News.Text = "Nozzle " + Nozzle->IdText() + " " + State;
    News.About = Nozzle;
    News.FocusedText = State;
    News.Last = CloseHeld || (!Held.empty() && Held.back() == THeld::Stop);
    AnnounceLatest(News);
    if (CloseHeld) {
        // A close outranks the Starts and Stops held with it: applied in turn
        // they could keep the window open one cycle each.
        CloseHeld = false;
        Held.clear();
        Close();
        return;
    }
    ApplyHeld();
    // Unless a held Start has already begun the next cycle.
    if (!CycleWaiting())
        BeginCycle();
}

void TForm1::ApplyHeld()
{
    // A held Start begins a fresh run whose cycle then waits; what came after
    // it stays held for that cycle.
    while (!Held.empty() && !CycleWaiting()) {
        THeld Next = Held.front();
        Held.erase(Held.begin());
        switch (Next) {
        case THeld::Start: BeginRun(); break;
        case THeld::Stop: SetTag(1); break;
        }
    }
}

void TForm1::StaticText1Click(TObject*)
{
    ShellOpen(Url);
}

void TForm1::NozzleStartDrag(TObject* Sender, TDragObject*&)
{
    auto* Nozzle = static_cast<TNozzle*>(Sender);
    TPoint Offset = Nozzle->ScreenToClient(Mouse->CursorPos());
    DragOffsetX = Offset.X;
    DragOffsetY = Offset.Y;
    DragStart = { Nozzle->Left(), Nozzle->Top() };
    PickUpSpoken = false;
    // Space picks the nozzle up on purpose: that is news at once.
    if (Nozzle->KeyDragging())
        SpeakPickUp(Nozzle);
}

void TForm1::SpeakPickUp(TNozzle* Nozzle)
{
    PickUpSpoken = true;
    Announce("Nozzle " + Nozzle->IdText() + " picked up");
}

void TForm1::NozzleDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    Accept = true;
    // Where the nozzle would land, once the drag rests: the same sum as the
    // drop's. Leaving for a place that takes no drop says so; a target that
    // takes it right after speaks over that.
    auto* Nozzle = dynamic_cast<TNozzle*>(Source);
    auto* Target = dynamic_cast<TControl*>(Sender);
    if (!Nozzle || !Target)
        return;
    const TPoint Place { Target->Left() + X - DragOffsetX, Target->Top() + Y - DragOffsetY };
    if (!PickUpSpoken) {
        if (Place.X == DragStart.X && Place.Y == DragStart.Y)
            return;
        SpeakPickUp(Nozzle);
    }
    if (State == dsDragLeave) {
        AnnounceWhenSettled("Nozzle " + Nozzle->IdText() + " cannot be dropped here");
        return;
    }
    AnnounceWhenSettled("Nozzle " + Nozzle->IdText() + " at " + PlaceOnPlan(Place.X, Place.Y));
}

std::string TForm1::PlaceOnPlan(int Left, int Top) const
{
    return Format("x %d, y %d on the plan", { Left - Image1->Left(), Top - Image1->Top() });
}

void TForm1::NozzleDragDrop(TObject* Sender, TObject* Source, int X, int Y)
{
    auto* Nozzle = dynamic_cast<TNozzle*>(Source);
    auto* Target = dynamic_cast<TControl*>(Sender);
    if (!Nozzle || !Target)
        return;
    Nozzle->SetLeft(Target->Left() + X - DragOffsetX);
    Nozzle->SetTop(Target->Top() + Y - DragOffsetY);
}

// A listener hears where a drop left the nozzle, as its place on the plan,
// and that a drag came to nothing.
void TForm1::NozzleEndDrag(TObject* Sender, TObject* Target, int, int)
{
    auto* Nozzle = static_cast<TNozzle*>(Sender);
    if (!std::exchange(PickUpSpoken, false))
        return;
    if (!Target) {
        Announce("Drag of nozzle " + Nozzle->IdText() + " cancelled");
        return;
    }
    Announce("Nozzle " + Nozzle->IdText() + " dropped at " + PlaceOnPlan(Nozzle->Left(), Nozzle->Top()));
}

void TForm1::NozzlePaint(TObject*) { }

void TForm1::NozzleMouseMove(TObject*, TShiftState, int, int) { }
