; The Windows installer of Jettora, made by scripts/windows.sh, which passes
; VERSION, LICENSE, ICON (the program's), LISTS (the folder with the lists of
; the files to install and to remove) and, in each of its two runs of
; makensis:
;
;   UNINSTALLER_OUT   the first run: where the uninstaller goes. Only the
;                     uninstaller is kept of it, with a version resource of
;                     its own (NSIS gives an uninstaller the installer's).
;   UNINSTALLER       the second run: that uninstaller, which the installer
;                     puts down; OUTFILE the installer and SIZE_KB what the
;                     installed files take.
;
; A 64-bit installer: the default 32-bit stub does nothing under a 64-bit
; Windows without its 32-bit layer, and says nothing either.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

!define UninstallKey "Software\Microsoft\Windows\CurrentVersion\Uninstall\Jettora"
; The program holds it while it runs (windows/RunningMutex.cpp).
!define RunningMutex "Global\Jettora.Running"

Name "Jettora ${VERSION}"
InstallDir "$PROGRAMFILES64\Jettora"
InstallDirRegKey HKLM "${UninstallKey}" "InstallLocation"
RequestExecutionLevel admin
ManifestDPIAware true
ManifestSupportedOS all
BrandingText "Jettora ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
; A file that cannot be written ends the installation, never skipped.
AllowSkipFiles off

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Jettora"
VIAddVersionKey "CompanyName" "The Jettora authors"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 The Jettora authors, MIT licence"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
!ifdef UNINSTALLER_OUT
    OutFile "${UNINSTALLER_OUT}.maker.exe"
    VIAddVersionKey "FileDescription" "Jettora ${VERSION} uninstaller"
    VIAddVersionKey "OriginalFilename" "Uninstall.exe"
    !uninstfinalize 'cp "%1" "${UNINSTALLER_OUT}"'
!else
    OutFile "${OUTFILE}"
    VIAddVersionKey "FileDescription" "Jettora ${VERSION} installer"
    VIAddVersionKey "OriginalFilename" "jettora-${VERSION}-setup.exe"
!endif

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\jettora.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Run Jettora"
!insertmacro MUI_PAGE_FINISH
!ifdef UNINSTALLER_OUT
    !insertmacro MUI_UNPAGE_CONFIRM
    !insertmacro MUI_UNPAGE_INSTFILES
!endif
!insertmacro MUI_LANGUAGE "English"

; Windows keeps a running program's files from being replaced or removed:
; while Jettora runs, the user closes it and retries, or cancels. Silently,
; or on Cancel, the process ends with status 2 before anything changed.
!macro StopIfRunning Un What
Function ${Un}StopIfRunning
    retry:
    ; SYNCHRONIZE. A copy another user runs may deny us its mutex, which says
    ; just as well that it is there.
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RunningMutex}") p.r0 ?e'
    Pop $1
    ${If} $0 P<> 0
        System::Call 'kernel32::CloseHandle(p r0)'
    ${ElseIf} $1 <> 5
        Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Jettora is running. Close it, then choose Retry to go on with the ${What}, or Cancel to leave Jettora as it is." \
        /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
FunctionEnd
!macroend

; For every user of the machine: the Start menu entry goes to the common
; Programs folder.
!ifdef UNINSTALLER_OUT
    !insertmacro StopIfRunning "un." "removal"

    Function un.onInit
        SetShellVarContext all
        Call un.StopIfRunning
    FunctionEnd
!else
    !insertmacro StopIfRunning "" "installation"

    Function .onInit
        SetShellVarContext all
        Call StopIfRunning
    FunctionEnd
!endif

!ifndef UNINSTALLER_OUT
; A previous version goes first, by its own uninstaller run where it lies,
; so that no file it shipped and this one does not is left behind.
Function RemovePrevious
    ReadRegStr $0 HKLM "${UninstallKey}" "InstallLocation"
    ${If} $0 == ""
        StrCpy $0 "$INSTDIR"
    ${EndIf}
    ${IfNot} ${FileExists} "$0\Uninstall.exe"
        Return
    ${EndIf}
    ClearErrors
    ExecWait '"$0\Uninstall.exe" /S _?=$0' $1
    ${If} ${Errors}
    ${OrIf} $1 <> 0
        MessageBox MB_OK|MB_ICONSTOP "The installed Jettora in $0 could not be removed, so nothing was changed." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    ; Run in place, it cannot take itself away.
    Delete "$0\Uninstall.exe"
    RMDir "$0"
FunctionEnd
!endif

Section "Jettora"
!ifdef UNINSTALLER_OUT
    WriteUninstaller "$INSTDIR\Uninstall.exe"
!else
    ; Jettora may have been started while the wizard's pages were shown.
    Call StopIfRunning
    Call RemovePrevious
    !include "${LISTS}\install-files.nsh"
    SetOutPath "$INSTDIR"
    File "/oname=Uninstall.exe" "${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\Jettora.lnk" "$INSTDIR\jettora.exe"

    WriteRegStr HKLM "${UninstallKey}" "DisplayName" "Jettora"
    WriteRegStr HKLM "${UninstallKey}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UninstallKey}" "Publisher" "The Jettora authors"
    WriteRegStr HKLM "${UninstallKey}" "DisplayIcon" "$INSTDIR\jettora.exe"
    WriteRegStr HKLM "${UninstallKey}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UninstallKey}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UninstallKey}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UninstallKey}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKLM "${UninstallKey}" "NoModify" 1
    WriteRegDWORD HKLM "${UninstallKey}" "NoRepair" 1
!endif
SectionEnd

!ifdef UNINSTALLER_OUT
; Takes away exactly what the installer put down, and the folder once it is
; empty: files of the user's own in it stay, and so does the folder then. A
; file that cannot be removed keeps the uninstaller and its entry, to try
; again, and is never reported as a removal completed.
Section "Uninstall"
    Call un.StopIfRunning
    Delete "$SMPROGRAMS\Jettora.lnk"
    ClearErrors
    !include "${LISTS}\uninstall-files.nsh"
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "Some of Jettora's files in $INSTDIR could not be removed. Close what uses them, then run the uninstaller again." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    !include "${LISTS}\uninstall-folders.nsh"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UninstallKey}"
SectionEnd
!endif
