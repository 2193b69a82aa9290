; The Velorix installer, made by package.sh (makensis -DVERSION= -DOUTFILE= -DFILES= -DUNFILES=).
; A 64-bit installer for a 64-bit program: it installs into the 64-bit Program Files and registry
; view without redirection (and 64-bit-only Wine cannot start NSIS's default 32-bit stub at all).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velorix"

Name "Velorix"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Velorix"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Velorix"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Velorix installer"
VIAddVersionKey "LegalCopyright" "Velorix"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Velorix"
    SetShellVarContext all
    !include "${FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Velorix.lnk" "$INSTDIR\velorix.exe" "" "$INSTDIR\velorix.ico" 0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Velorix"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velorix.ico"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and nothing else: the user's favourites (the registry key
; HKCU\Software\Velorix) stay for a later install.
Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Velorix.lnk"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
