#include "BoxHold.h"

#include <windows.h>

#include <cwchar>

namespace {

HHOOK Hook = nullptr;

// The class of the dialog boxes MessageBox makes.
const wchar_t* const DialogClass = L"#32770";

LRESULT CALLBACK NoDialogs(int Code, WPARAM Window, LPARAM Info)
{
    wchar_t Class[16] = {};
    if (Code == HCBT_CREATEWND && GetClassNameW(reinterpret_cast<HWND>(Window), Class, 16)
        && std::wcscmp(Class, DialogClass) == 0)
        return 1; // the window is not created, and MessageBox returns at once
    return CallNextHookEx(nullptr, Code, Window, Info);
}

} // namespace

void TBoxHold::Hold()
{
    if (!Hook)
        Hook = SetWindowsHookExW(WH_CBT, NoDialogs, nullptr, GetCurrentThreadId());
}

void TBoxHold::Release()
{
    if (Hook)
        UnhookWindowsHookEx(Hook);
    Hook = nullptr;
}
