; The installer of apqr for Windows x86-64, made by scripts/windows/pack.sh:
;   makensis -DVERSION=… -DPROGRAM=… -DSIZE_KB=… -DINSTALL_FILES=…
;            -DUNINSTALL_FILES=… -DOUTFILE=… apqr.nsi
; PROGRAM is the build's app/apqr-setup.nsh: the version's four numbers,
; publisher, copyright, icon and mutex, as apqr.exe has them.
; For the current user alone, without administrator rights, like a program
; a user unpacks into a folder of their own.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "${PROGRAM}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\apqr"

Name "apqr ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\apqr"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\apqr.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

; What Explorer shows under Properties → Details, as apqr.exe has it; the
; uninstaller carries the same.
VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "apqr"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "Installation und Deinstallation von apqr ${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "${COPYRIGHT}"

; A running apqr.exe holds the mutex APP_MUTEX; its files can be neither
; replaced nor removed then. Asked at the step that touches them, before the
; first file, as Windows Installer asks for files in use; silently, the
; answer is "Abbrechen" and the setup ends with exit code 2, nothing changed.
!macro CLOSE_APQR_FIRST DOING
  ${Do}
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${APP_MUTEX}") p .r0'
    ${If} $0 P= 0
      ${ExitDo}
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r0)'
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "apqr läuft noch; solange lassen sich seine Dateien nicht ${DOING}.$\r$\n$\r$\nSchließen Sie apqr und klicken Sie dann auf „Wiederholen“." /SD IDCANCEL IDRETRY`
      SetErrorLevel 2
      Abort "Abgebrochen: apqr läuft noch."
    ${EndIf}
  ${Loop}
!macroend

Section
  SetShellVarContext current
  !insertmacro CLOSE_APQR_FIRST "ersetzen"

  ; An installed version goes first, by its own uninstaller, run in place
  ; (_?=) so that it is waited for: it removes exactly what it installed,
  ; files this version no longer has among them, and never a user's files.
  ; That is what NSIS programs commonly do, and it needs no list kept
  ; beside the program.
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
  ${AndIf} ${FileExists} "$1\uninstall.exe"
    DetailPrint "Die installierte Version in „$1“ wird entfernt …"
    ClearErrors
    ExecWait '"$1\uninstall.exe" /S _?=$1' $2
    ${If} ${Errors}
    ${OrIf} $2 != 0
      SetErrorLevel 2
      Abort "Die installierte Version von apqr in „$1“ ließ sich nicht entfernen."
    ${EndIf}
    ; Run in place, it cannot delete itself.
    Delete "$1\uninstall.exe"
    RMDir "$1"
  ${EndIf}

  !include "${INSTALL_FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\apqr.lnk" "$INSTDIR\apqr.exe"

  ; What Settings → Apps shows: name, publisher, version, date and size.
  ; The date as YYYYMMDD, as Windows Installer and Inno Setup write it.
  ${GetTime} "" "L" $3 $4 $5 $6 $7 $8 $9
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "apqr ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallDate" "$5$4$3"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\apqr.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there, file by file; a folder goes only
; once it is empty, so nothing a user added is lost.
Section "Uninstall"
  SetShellVarContext current
  !insertmacro CLOSE_APQR_FIRST "entfernen"
  Delete "$SMPROGRAMS\apqr.lnk"
  !include "${UNINSTALL_FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
