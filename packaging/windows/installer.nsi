; The Windows installer: the program for every user of the computer, in Program Files, with a
; Start-menu entry, an "Apps & features" entry and an uninstaller. build-installer.sh passes
;   VERSION   the program's version (x.y.z)
;   PORT      the loopback port the program serves on by default
;   PROGRAM   the program file (zelu-primary.exe)
;   ICON      its icon (.ico)
;   SIDE      the side picture of the last page (.bmp, 164x314)
;   OUTFILE   where the installer goes
; A learner's data (%LOCALAPPDATA%\zozarez.zelu.primary) and the settings files are never
; touched: installing over an older version replaces only the program's own files, and
; uninstalling removes only those. The one exception is asked for: /HUB=ADDRESS (IT staff,
; usually with /S) writes the system settings file that points a pupil's computer at the class
; hub, when the computer has none yet.
; The teacher's computer (the "class hub" choice, /TEACHER when silent) also gets the hub's
; address on every network reserved for the computer's users, its port opened in the firewall
; to the local subnet only, and a Start-menu entry that starts the hub and opens the teacher's
; view. Uninstalling removes those and keeps the hub's data (in the learner's data folder).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include Sections.nsh

!define NAME "Zelu Zozarez"
!define PUBLISHER "The Zelu Zozarez makers"
!define EXE "zelu-primary.exe"
!define ICON_FILE "zelu-primary.ico"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\zozarez.zelu.primary"
; Who may serve on the program's loopback address without being an administrator: the
; computer's users (BUILTIN\Users, which holds every local and domain account), written as a
; security descriptor so that no localized group name is needed.
!define URL "http://127.0.0.1:${PORT}/"
!define URL_USERS "D:(A;;GX;;;BU)"
; The class hub's fixed port (the pupils' computers keep its address), on every address.
!define HUB_PORT 47620
!define HUB_URL "http://+:${HUB_PORT}/"
!define HUB_RULE "Zelu Zozarez class hub"
!define HUB_SHORTCUT "Zelu Zozarez class hub"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
; An upgrade goes where the installed version is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAME} installer"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for a system in neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"

LangString ShortcutComment ${LANG_ENGLISH} "Revise for primary-school tests, offline: quizzes, notes, videos and progress"
LangString ShortcutComment ${LANG_FRENCH} "Réviser pour les contrôles de l'école primaire, hors ligne : quiz, notes, vidéos et progrès"
LangString NeedsAdministrator ${LANG_ENGLISH} "${NAME} is installed for every user of this computer: run the installer as an administrator."
LangString NeedsAdministrator ${LANG_FRENCH} "${NAME} s'installe pour tous les utilisateurs de cet ordinateur : lancez l'installation en tant qu'administrateur."
LangString ProgramNotWritten ${LANG_ENGLISH} "$INSTDIR\${EXE} could not be written. Close ${NAME} everywhere on this computer and run the installer again."
LangString ProgramNotWritten ${LANG_FRENCH} "Impossible d'écrire $INSTDIR\${EXE}. Fermez ${NAME} partout sur cet ordinateur et relancez l'installation."
LangString ReservationFailed ${LANG_ENGLISH} "The address ${URL} could not be reserved for the computer's users (netsh exit code $0). Pupils who are not administrators may not be able to start ${NAME}; reserve it with: netsh http add urlacl url=${URL} sddl=${URL_USERS}"
LangString ReservationFailed ${LANG_FRENCH} "L'adresse ${URL} n'a pas pu être réservée aux utilisateurs de l'ordinateur (code de sortie de netsh : $0). Les élèves qui ne sont pas administrateurs risquent de ne pas pouvoir lancer ${NAME} ; réservez-la avec : netsh http add urlacl url=${URL} sddl=${URL_USERS}"

LangString TeacherSection ${LANG_ENGLISH} "Teacher's computer (class hub)"
LangString TeacherSection ${LANG_FRENCH} "Poste du maître (collecte de la classe)"
LangString HubShortcutComment ${LANG_ENGLISH} "Collect the class's results and open the teacher's view"
LangString HubShortcutComment ${LANG_FRENCH} "Recueillir les résultats de la classe et ouvrir le poste du maître"
LangString HubReservationFailed ${LANG_ENGLISH} "The class hub's address ${HUB_URL} could not be reserved (netsh exit code $0); reserve it as an administrator with: netsh http add urlacl url=${HUB_URL} sddl=${URL_USERS}"
LangString HubReservationFailed ${LANG_FRENCH} "L'adresse ${HUB_URL} du poste du maître n'a pas pu être réservée (code de sortie de netsh : $0) ; réservez-la en administrateur avec : netsh http add urlacl url=${HUB_URL} sddl=${URL_USERS}"
LangString HubFirewallFailed ${LANG_ENGLISH} "The firewall could not be opened for the class hub (netsh exit code $0); allow TCP port ${HUB_PORT} from the local subnet by hand."
LangString HubFirewallFailed ${LANG_FRENCH} "Le pare-feu n'a pas pu être ouvert pour le poste du maître (code de sortie de netsh : $0) ; autorisez à la main le port TCP ${HUB_PORT} depuis le sous-réseau local."
LangString HubSettingsKept ${LANG_ENGLISH} "$R2 exists already and was left as it is: set its $\"service_base$\" to $R1 by hand."
LangString HubSettingsKept ${LANG_FRENCH} "$R2 existe déjà et n'a pas été modifié : mettez-y $\"service_base$\" à $R1 à la main."
LangString HubAddressRefused ${LANG_ENGLISH} "/HUB= needs the address the class hub printed (http://...), without quotes or backslashes."
LangString HubAddressRefused ${LANG_FRENCH} "/HUB= attend l'adresse affichée par le poste du maître (http://...), sans guillemets ni barres obliques inverses."

; /HUB=ADDRESS: the class hub's service_base for this computer's pupils, written into the system
; settings file unless one exists.
Function WriteHubSettings
  ; The address holds slashes, which ${GetOptions} would take for the next option: it is read
  ; here up to the first blank.
  ${GetParameters} $R0
  StrCpy $R1 ""
  StrLen $R4 $R0
  ${For} $R5 0 $R4
    StrCpy $R6 $R0 5 $R5
    ${If} $R6 == "/HUB="
      IntOp $R5 $R5 + 5
      StrCpy $R1 $R0 "" $R5
      ${Break}
    ${EndIf}
  ${Next}
  StrLen $R4 $R1
  ${For} $R5 0 $R4
    StrCpy $R6 $R1 1 $R5
    ${If} $R6 == " "
      StrCpy $R1 $R1 $R5
      ${Break}
    ${EndIf}
  ${Next}
  ${If} $R1 == ""
    Return
  ${EndIf}
  StrCpy $R3 $R1 7
  ${If} $R3 != "http://"
    MessageBox MB_ICONSTOP "$(HubAddressRefused)" /SD IDOK
    Return
  ${EndIf}
  ClearErrors
  ${WordFind} $R1 '"' "E#" $R3
  ${IfNot} ${Errors}
    MessageBox MB_ICONSTOP "$(HubAddressRefused)" /SD IDOK
    Return
  ${EndIf}
  ClearErrors
  ${WordFind} $R1 "\" "E#" $R3
  ${IfNot} ${Errors}
    MessageBox MB_ICONSTOP "$(HubAddressRefused)" /SD IDOK
    Return
  ${EndIf}
  StrCpy $R2 "$APPDATA\zelu-primary\settings.json"
  ${If} ${FileExists} $R2
    DetailPrint "$(HubSettingsKept)"
    MessageBox MB_ICONEXCLAMATION "$(HubSettingsKept)" /SD IDOK
    Return
  ${EndIf}
  CreateDirectory "$APPDATA\zelu-primary"
  FileOpen $R3 $R2 w
  FileWrite $R3 '{"service_base": "$R1"}$\r$\n'
  FileClose $R3
FunctionEnd

Function .onInit
  SetShellVarContext all
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP "$(NeedsAdministrator)" /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
  Call SelectTeacherFromCommandLine
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "${NAME}"
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; A pupil may be using the program while it is upgraded: a running program cannot be
  ; overwritten, but it can be moved aside, and the moved copy goes once it has ended (at the
  ; latest when the computer restarts).
  Delete "$INSTDIR\${EXE}.old"
  ${If} ${FileExists} "$INSTDIR\${EXE}"
    Rename "$INSTDIR\${EXE}" "$INSTDIR\${EXE}.old"
  ${EndIf}
  ClearErrors
  File "/oname=${EXE}" "${PROGRAM}"
  ${If} ${Errors}
    Rename "$INSTDIR\${EXE}.old" "$INSTDIR\${EXE}"
    MessageBox MB_ICONSTOP "$(ProgramNotWritten)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  Delete /REBOOTOK "$INSTDIR\${EXE}.old"
  File "/oname=${ICON_FILE}" "${ICON}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${ICON_FILE}" 0 SW_SHOWNORMAL "" "$(ShortcutComment)"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "https://zelu-zozarez.org/"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${ICON_FILE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

  Call WriteHubSettings

  ; The reservation is made afresh, so that an upgrade leaves exactly this one in place.
  nsExec::Exec '"$SYSDIR\netsh.exe" http delete urlacl url=${URL}'
  Pop $0
  nsExec::ExecToLog '"$SYSDIR\netsh.exe" http add urlacl url=${URL} sddl=${URL_USERS}'
  Pop $0
  ${If} $0 != 0
    DetailPrint "$(ReservationFailed)"
    MessageBox MB_ICONEXCLAMATION "$(ReservationFailed)" /SD IDOK
  ${EndIf}
SectionEnd

; The teacher's computer: the hub served on the school network.
Section /o "$(TeacherSection)" teacher
  nsExec::Exec '"$SYSDIR\netsh.exe" http delete urlacl url=${HUB_URL}'
  Pop $0
  nsExec::ExecToLog '"$SYSDIR\netsh.exe" http add urlacl url=${HUB_URL} sddl=${URL_USERS}'
  Pop $0
  ${If} $0 != 0
    DetailPrint "$(HubReservationFailed)"
    MessageBox MB_ICONEXCLAMATION "$(HubReservationFailed)" /SD IDOK
  ${EndIf}
  nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${HUB_RULE}"'
  Pop $0
  nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall add rule name="${HUB_RULE}" dir=in action=allow protocol=TCP localport=${HUB_PORT} remoteip=localsubnet'
  Pop $0
  ${If} $0 != 0
    DetailPrint "$(HubFirewallFailed)"
    MessageBox MB_ICONEXCLAMATION "$(HubFirewallFailed)" /SD IDOK
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\${HUB_SHORTCUT}.lnk" "$INSTDIR\${EXE}" "--hub --open" "$INSTDIR\${ICON_FILE}" 0 SW_SHOWNORMAL "" "$(HubShortcutComment)"
SectionEnd

; /TEACHER: the class hub choice, for a silent install.
Function SelectTeacherFromCommandLine
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/TEACHER" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${teacher}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${HUB_RULE}"'
  Pop $0
  nsExec::Exec '"$SYSDIR\netsh.exe" http delete urlacl url=${HUB_URL}'
  Pop $0
  Delete "$SMPROGRAMS\${HUB_SHORTCUT}.lnk"
  nsExec::Exec '"$SYSDIR\netsh.exe" http delete urlacl url=${URL}'
  Pop $0

  Delete "$SMPROGRAMS\${NAME}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; Only the files this installer put there: the folder may have been chosen by hand.
  ; A program still running goes when the computer restarts.
  Delete /REBOOTOK "$INSTDIR\${EXE}"
  Delete /REBOOTOK "$INSTDIR\${EXE}.old"
  Delete "$INSTDIR\${ICON_FILE}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir /REBOOTOK "$INSTDIR"
SectionEnd
