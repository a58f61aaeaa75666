#include "DragDrop.h"

struct TDragManager::TState {
    TControl* Control = nullptr;
};

TDragManager& TDragManager::Instance()
{
    static TDragManager Manager;
    return Manager;
}

TDragManager::TDragManager() : State_(new TState) { }
TDragManager::~TDragManager() { delete State_; }

bool TDragManager::Dragging() const { return State_->Control != nullptr; }
TControl* TDragManager::DragControl() const { return State_->Control; }
void TDragManager::BeginDrag(TControl*) { }
void TDragManager::CancelDrag() { State_->Control = nullptr; }

void TDragManager::ControlDestroyed(TControl* Control)
{
    if (State_->Control == Control)
        CancelDrag();
}
