#pragma once

#include "UNozzle.h"
#include "platform/Controls.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/SysUtils.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The nozzle sequence: one state for the whole program, 0 at start and never
// seeded, so every start of the program switches the same nozzles in the same
// order. Returns a whole number from 0 to N - 1.
extern std::uint32_t NozzleRandSeed;
std::int32_t NozzleRandom(std::int32_t N);

class TForm1 : public TForm {
public:
    // Reads the window from its compiled-in layout.
    explicit TForm1(TComponent* AOwner);
    // Reads the window from the given layout text instead, which must make
    // every one of the window's components.
    TForm1(TComponent* AOwner, std::string_view Layout);

    TImage* Image1 = nullptr;
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TShape* Shape3 = nullptr;
    TShape* Shape4 = nullptr;
    TShape* Shape5 = nullptr;
    TShape* Shape6 = nullptr;
    TShape* Shape7 = nullptr;
    TShape* Shape8 = nullptr;
    TShape* Shape9 = nullptr;
    TShape* Shape10 = nullptr;
    TLabel* AvgLbl = nullptr;
    TButton* StartBtn = nullptr;
    TButton* StopBtn = nullptr;
    TMemo* Memo1 = nullptr;
    TStaticText* StaticText1 = nullptr;
    TTimer* CycleTimer = nullptr;

    void FormActivate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormKeyDown(TObject* Sender, TKeyCode& Key, TShiftState Shift);
    void StartBtnClick(TObject* Sender);
    void StopBtnClick(TObject* Sender);
    void CycleTimerTimer(TObject* Sender);
    void StaticText1Click(TObject* Sender);
    void NozzleStartDrag(TObject* Sender, TDragObject*& DragObject);
    void NozzleDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void NozzleDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void NozzleEndDrag(TObject* Sender, TObject* Target, int X, int Y);
    void NozzlePaint(TObject* Sender);
    void NozzleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

    // For tests and measurements: the table of nozzles by ID, slot 0 empty.
    const std::vector<TNozzle*>& NozzleTable() const { return Nozzles; }
    std::int32_t NozzleTotal() const { return NozzleCount; }
    TPoint DragOffset() const { return { DragOffsetX, DragOffsetY }; }
    TColor FiringColor() const { return OnColor; }
    TColor IdleColor() const { return OffColor; }
    // The run's count of the nozzles that are on.
    std::int32_t NozzlesOn() const { return NbrOn; }
    // True while a cycle of the firing run waits to switch its nozzle.
    bool CycleWaiting() const { return WaitingNozzle != 0; }
    // The web page the footer opens: a text setting of the stored layout.
    const std::string& WebAddress() const { return Url; }
    void SetWebAddress(const std::string& Value);
    // What a listener hears on asking for the run's state: the average as the
    // label shows it, how many nozzles fire, whether the run goes on.
    std::string RunState() const;

private:
    void MakeNozzle(std::int32_t Id, TShape* Shape);
    // What a listener hears of a place in the window: where it lies on the
    // plan, from the plan's top left corner.
    std::string PlaceOnPlan(int Left, int Top) const;
    // A drag is spoken from the moment it would move the nozzle: a click that
    // moves nothing says nothing.
    void SpeakPickUp(TNozzle* Nozzle);

    // The firing run: a cycle draws its nozzle and waits a second on the
    // timer, then switches it. Start and Stop that come during the wait are
    // held and applied after the switch, in the order they came; a close
    // that comes during the wait ends the program right after the switch.
    enum class THeld { Start, Stop };
    void BeginRun();
    void BeginCycle();
    void ApplyHeld();

    std::vector<TNozzle*> Nozzles;
    std::int32_t NozzleCount = 0;
    std::int32_t DragOffsetX = 0;
    std::int32_t DragOffsetY = 0;
    TColor OnColor = 0;
    TColor OffColor = 0;

    std::int32_t CycleCount = 0;
    std::int32_t NbrOn = 0;
    std::int32_t SumOn = 0;
    std::int32_t WaitingNozzle = 0;
    std::vector<THeld> Held;
    TFraction Average;
    TPoint DragStart;
    bool PickUpSpoken = false;
    bool CloseHeld = false;
    std::string Url;
};

extern TForm1* Form1;
