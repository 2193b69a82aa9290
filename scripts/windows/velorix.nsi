; The Velorix installer, made by package.sh:
;   makensis -DSETTINGS= -DOUTFILE= -DFILES= -DUNFILES= -DICON= -DLICENSE= -DSIZE_KB= [-DSIGN=] velorix.nsi
; SETTINGS is the build's data/windows/installer.nsh (version, publisher, home page: the CMake
; project's); SIGN, when given, is a command that signs the file it is given in place (sign.sh).
; A 64-bit installer for a 64-bit program: it installs into the 64-bit Program Files and registry
; view without redirection (and 64-bit-only Wine cannot start NSIS's default 32-bit stub at all).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "${SETTINGS}"
!include MUI2.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velorix"
; The exit code of an install or uninstall that did not run because Velorix is running. NSIS's own
; are 1 (cancelled by the user) and 2 (aborted).
!define EXIT_APP_RUNNING 3

Name "Velorix"
BrandingText "Velorix ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Velorix"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
!ifdef SIGN
    ; The uninstaller is written out by the installer; it is signed as makensis puts it inside.
    !uninstfinalize '"${SIGN}" "%1"'
!endif

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "Velorix"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de Velorix"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "${PUBLISHER}"

; Goes on only once velorix.exe in the folder on the stack is not running: Windows keeps a running
; program's file from being written, so it could be neither replaced nor removed. Nothing is closed
; behind the user's back: the user is asked to close it; Cancel, or a silent run, ends with
; EXIT_APP_RUNNING.
!macro REQUIRE_CLOSED_FUNCTION un
Function ${un}RequireClosed
    Exch $0
    Push $1
    retry:
    IfFileExists "$0\velorix.exe" 0 done
    ClearErrors
    FileOpen $1 "$0\velorix.exe" a
    IfErrors running
    FileClose $1
    Goto done
    running:
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Velorix está abierto. Ciérrelo y pulse Reintentar para continuar." /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${EXIT_APP_RUNNING}
    Quit
    done:
    Pop $1
    Pop $0
FunctionEnd
!macroend
!insertmacro REQUIRE_CLOSED_FUNCTION ""
!insertmacro REQUIRE_CLOSED_FUNCTION "un."

Section "Velorix"
    SetShellVarContext all
    ; An installed version, wherever it is, goes first through its own uninstaller, which removes
    ; exactly the files it installed: none that this version no longer ships stays behind. Its
    ; Start-menu entry and uninstall entry go with it and are made again below; the favourites
    ; (HKCU\Software\Velorix) are not the uninstaller's to touch.
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 != ""
        Push $R0
        Call RequireClosed
    ${EndIf}
    Push $INSTDIR
    Call RequireClosed
    ${If} $R0 != ""
    ${AndIf} ${FileExists} "$R0\uninstall.exe"
        DetailPrint "Quitando la versión instalada de $R0"
        ; _?= runs it in place and waits for it; it cannot remove itself then, so that is done here.
        ExecWait '"$R0\uninstall.exe" /S _?=$R0' $R1
        Delete "$R0\uninstall.exe"
        RMDir "$R0"
    ${EndIf}

    !include "${FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Velorix.lnk" "$INSTDIR\velorix.exe" "" "$INSTDIR\velorix.exe" 0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Velorix"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velorix.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and nothing else: the user's favourites (the registry key
; HKCU\Software\Velorix) stay for a later install.
Section "Uninstall"
    SetShellVarContext all
    Push $INSTDIR
    Call un.RequireClosed
    Delete "$SMPROGRAMS\Velorix.lnk"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
