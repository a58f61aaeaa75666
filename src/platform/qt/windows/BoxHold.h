#pragma once

// Qt for Windows shows a message box of its own when no platform plugin
// starts, right before the fatal message that the start-up turns into one
// line of ours in a box of ours. While held, no dialog box that this thread
// opens is created. Only on Windows.
class TBoxHold {
public:
    static void Hold();
    static void Release();
};
