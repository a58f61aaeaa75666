; The Windows installer of Jettora, made by scripts/windows.sh, which passes
; VERSION, OUTFILE, LICENSE, ICON (the program's) and LISTS (the folder
; with the lists of the files to install and to remove).
;
; A 64-bit installer: the default 32-bit stub does nothing under a 64-bit
; Windows without its 32-bit layer, and says nothing either.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

!define UninstallKey "Software\Microsoft\Windows\CurrentVersion\Uninstall\Jettora"

Name "Jettora ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Jettora"
InstallDirRegKey HKLM "${UninstallKey}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Jettora"
VIAddVersionKey "FileDescription" "Jettora ${VERSION} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "MIT licence"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; For every user of the machine: the Start menu entry goes to the common
; Programs folder.
Function .onInit
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "Jettora"
    !include "${LISTS}\install-files.nsh"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Jettora.lnk" "$INSTDIR\jettora.exe"

    WriteRegStr HKLM "${UninstallKey}" "DisplayName" "Jettora"
    WriteRegStr HKLM "${UninstallKey}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UninstallKey}" "Publisher" "Jettora"
    WriteRegStr HKLM "${UninstallKey}" "DisplayIcon" "$INSTDIR\jettora.exe"
    WriteRegStr HKLM "${UninstallKey}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UninstallKey}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UninstallKey}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UninstallKey}" "NoModify" 1
    WriteRegDWORD HKLM "${UninstallKey}" "NoRepair" 1
SectionEnd

; Takes away exactly what the installer put down, and the folder once it is
; empty: files of the user's own in it stay, and so does the folder then.
Section "Uninstall"
    Delete "$SMPROGRAMS\Jettora.lnk"
    !include "${LISTS}\uninstall-files.nsh"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UninstallKey}"
SectionEnd
