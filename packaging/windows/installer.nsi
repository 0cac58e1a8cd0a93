; SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
; SPDX-License-Identifier: MIT
;
; The per-user installer. It needs no administrator rights: the program goes into the
; user's own programs folder, where it can write setup.ini beside itself, and the Start
; menu shortcut and the Uninstall entry are the user's. installer.cmake defines, on
; makensis' command line:
;   CALC_PRODUCT, CALC_VERSION, CALC_VERSION_QUAD, CALC_PUBLISHER, CALC_COPYRIGHT
;   CALC_APP_ID    the Uninstall entry's key
;   CALC_PROGRAM   the program's file name
;   CALC_ICON, CALC_LICENSE, CALC_OUTFILE
;   CALC_FILES     the lists of files: the macros CALC_INSTALL_FILES and CALC_REMOVE_FILES,
;                  and CALC_INSTALLED_KIB, their size
; /S runs the installer and the uninstaller without a window; the silent uninstaller keeps
; the settings.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
; Windows 10 and 11, which share one identifier, as the program declares them.
ManifestSupportedOS {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}
SetCompressor /SOLID lzma
; The files' times are not stored: the same files give the same installer.
SetDateSave off

!include MUI2.nsh
!include LogicLib.nsh
!include "${CALC_FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${CALC_APP_ID}"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${CALC_PRODUCT}.lnk"
; The settings file, which the program writes beside itself.
!define SETTINGS "setup.ini"

Name "${CALC_PRODUCT} ${CALC_VERSION}"
OutFile "${CALC_OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${CALC_PRODUCT}"
; An installed version is installed over where it is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion ${CALC_VERSION_QUAD}
VIFileVersion ${CALC_VERSION_QUAD}
VIAddVersionKey /LANG=1033 ProductName "${CALC_PRODUCT}"
VIAddVersionKey /LANG=1033 ProductVersion "${CALC_VERSION}"
VIAddVersionKey /LANG=1033 FileVersion "${CALC_VERSION}"
VIAddVersionKey /LANG=1033 FileDescription "${CALC_PRODUCT} Setup"
VIAddVersionKey /LANG=1033 CompanyName "${CALC_PUBLISHER}"
VIAddVersionKey /LANG=1033 LegalCopyright "${CALC_COPYRIGHT}"

!define MUI_ICON "${CALC_ICON}"
!define MUI_UNICON "${CALC_ICON}"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "The libraries that come with the calculator keep their own licences, which are in the folder licenses beside it. Click I Agree to continue."
!define MUI_FINISHPAGE_RUN "$INSTDIR\${CALC_PROGRAM}"
; Windows shows a page's title as the caption followed by the page's subcaption, which
; Modern UI sets to a blank (NSIS reads "" as its default one): the title would end in a
; space. Each page's first function puts the caption alone back; the uninstaller's last
; state, which runs no function, takes NSIS's own subcaption.
!define MUI_PAGE_CUSTOMFUNCTION_PRE title_alone
!insertmacro MUI_PAGE_LICENSE "${CALC_LICENSE}"
!define MUI_PAGE_CUSTOMFUNCTION_PRE title_alone
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_CUSTOMFUNCTION_PRE title_alone
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE title_alone
!insertmacro MUI_PAGE_FINISH
!define MUI_PAGE_CUSTOMFUNCTION_PRE un.title_alone
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_CUSTOMFUNCTION_PRE un.title_alone
!insertmacro MUI_UNPAGE_INSTFILES
UninstallSubCaption 2 ": Completed"
!insertmacro MUI_LANGUAGE English

Function title_alone
  SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^SetupCaption)"
FunctionEnd

Function un.title_alone
  SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^UninstallCaption)"
FunctionEnd

; InstallDirRegKey hands the installed folder back with a backslash at its end, which the
; folder page would show as it is.
Function .onInit
  StrCpy $0 "$INSTDIR" "" -1
  ${If} $0 == "\"
    StrCpy $INSTDIR "$INSTDIR" -1
  ${EndIf}
FunctionEnd

Section
  ; An installed version is first removed by its own uninstaller, silently, so that it
  ; keeps setup.ini and no file that this version no longer has stays behind. Run in place
  ; (_?=), the uninstaller waits until it is done and leaves itself.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
    ExecWait '"$0\${UNINSTALLER}" /S _?=$0'
    Delete "$0\${UNINSTALLER}"
    RMDir "$0"
  ${EndIf}

  !insertmacro CALC_INSTALL_FILES
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ; The shortcut starts the program in its folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${CALC_PROGRAM}"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${CALC_PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${CALC_VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${CALC_PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${CALC_PROGRAM}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${CALC_INSTALLED_KIB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section Uninstall
  !insertmacro CALC_REMOVE_FILES
  Delete "$INSTDIR\${UNINSTALLER}"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The settings stay for a later installation unless the user says otherwise; without a
  ; window (/S) they stay.
  ${If} ${FileExists} "$INSTDIR\${SETTINGS}"
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "Remove your settings too?$\n$\n${SETTINGS} in $INSTDIR holds the window's width. Choose No to keep it for a later installation." \
      /SD IDNO IDNO keep_settings
    Delete "$INSTDIR\${SETTINGS}"
    keep_settings:
  ${EndIf}
  ; Only an empty folder goes: one that still holds the settings, or anything of the
  ; user's, stays.
  RMDir "$INSTDIR"
SectionEnd
