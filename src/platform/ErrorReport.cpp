#include "ErrorReport.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

void ReportError(const std::string& Line)
{
    std::fprintf(stderr, "%s\n", Line.c_str());
    std::fflush(stderr);
#ifdef Q_OS_WIN
    const std::wstring Text = QString::fromStdString(Line).toStdWString();
    MessageBoxW(nullptr, Text.c_str(), L"Jettora", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
#endif
}
