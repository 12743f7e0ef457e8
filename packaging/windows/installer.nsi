; The Windows installer: the program for every user of the computer, in Program Files, with a
; Start-menu entry, an "Apps & features" entry and an uninstaller. build-installer.sh passes
;   VERSION   the program's version (x.y.z)
;   PORT      the loopback port the program serves on by default
;   PROGRAM   the program file (zelu-primary.exe)
;   ICON      its icon (.ico)
;   SIDE      the side picture of the last page (.bmp, 164x314)
;   OUTFILE   where the installer goes
; A page asks which subsystem's content the computer's pupils learn from, English-speaking
; (anglophone) or French-speaking (francophone); a silent install is told with /EDITION=anglophone
; or /EDITION=francophone. The choice goes into the system settings file
; (%PROGRAMDATA%\zelu-primary\settings.json) as "content_edition", every other key of that file
; kept as it is; a silent install without /EDITION leaves the file alone.
; A learner's data (%LOCALAPPDATA%\zozarez.zelu.primary) and the user's settings file are never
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
!include nsDialogs.nsh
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
!define SETTINGS_DIR "$APPDATA\zelu-primary"
!define SETTINGS_FILE "${SETTINGS_DIR}\settings.json"

; The content edition to write ("" leaves the settings file alone), and the page's buttons.
Var Edition
Var EnglishButton
Var FrenchButton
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
Page custom EditionPage EditionPageLeave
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
LangString EditionTitle ${LANG_ENGLISH} "Subsystem"
LangString EditionTitle ${LANG_FRENCH} "Sous-système"
LangString EditionSubtitle ${LANG_ENGLISH} "Which lessons do the pupils of this computer learn from?"
LangString EditionSubtitle ${LANG_FRENCH} "Avec quelles leçons les élèves de cet ordinateur apprennent-ils ?"
LangString EditionEnglish ${LANG_ENGLISH} "English-speaking subsystem (Class 1 to Class 6, FSLC)"
LangString EditionEnglish ${LANG_FRENCH} "Sous-système anglophone (Class 1 à Class 6, FSLC)"
LangString EditionFrench ${LANG_ENGLISH} "French-speaking subsystem (SIL to CM2, CEP)"
LangString EditionFrench ${LANG_FRENCH} "Sous-système francophone (SIL au CM2, CEP)"
LangString EditionKept ${LANG_ENGLISH} "Every pupil's results are kept when the subsystem is changed later."
LangString EditionKept ${LANG_FRENCH} "Les résultats de chaque élève sont gardés si le sous-système est changé plus tard."
LangString EditionUnknown ${LANG_ENGLISH} "/EDITION= takes anglophone or francophone."
LangString EditionUnknown ${LANG_FRENCH} "/EDITION= prend anglophone ou francophone."
LangString SettingsNotWritten ${LANG_ENGLISH} "${SETTINGS_FILE} could not be written: the subsystem was not changed."
LangString SettingsNotWritten ${LANG_FRENCH} "Impossible d'écrire ${SETTINGS_FILE} : le sous-système n'a pas été changé."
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
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/EDITION=" $Edition
  ${If} ${Errors}
    StrCpy $Edition ""
  ${ElseIf} $Edition != "anglophone"
  ${AndIf} $Edition != "francophone"
    MessageBox MB_ICONSTOP "$(EditionUnknown)" /SD IDOK
    SetErrorLevel 87 ; ERROR_INVALID_PARAMETER
    Quit
  ${EndIf}
  Call SelectTeacherFromCommandLine
FunctionEnd

; The subsystem page: the edition given on the command line, else the one the settings file
; names, else the English-speaking one, is selected.
Function EditionPage
  !insertmacro MUI_HEADER_TEXT "$(EditionTitle)" "$(EditionSubtitle)"
  ${If} $Edition == ""
    Call SettingsEdition
    Pop $Edition
  ${EndIf}
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 10u 100% 14u "$(EditionEnglish)"
  Pop $EnglishButton
  ${NSD_CreateRadioButton} 0 30u 100% 14u "$(EditionFrench)"
  Pop $FrenchButton
  ${NSD_CreateLabel} 0 60u 100% 24u "$(EditionKept)"
  Pop $0
  ${If} $Edition == "francophone"
    ${NSD_Check} $FrenchButton
  ${Else}
    ${NSD_Check} $EnglishButton
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function EditionPageLeave
  ${NSD_GetState} $FrenchButton $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $Edition "francophone"
  ${Else}
    StrCpy $Edition "anglophone"
  ${EndIf}
FunctionEnd

; Pushes "francophone" when the settings file names that edition, else "".
Function SettingsEdition
  StrCpy $1 ""
  ClearErrors
  FileOpen $0 "${SETTINGS_FILE}" r
  ${IfNot} ${Errors}
    ${Do}
      ClearErrors
      FileRead $0 $2
      ${If} ${Errors}
        ${ExitDo}
      ${EndIf}
      Push $2
      Push '"content_edition"'
      Call IndexOf
      Pop $3
      ${If} $3 >= 0
        Push $2
        Push '"francophone"'
        Call IndexOf
        Pop $3
        ${If} $3 >= 0
          StrCpy $1 "francophone"
        ${EndIf}
      ${EndIf}
    ${Loop}
    FileClose $0
  ${EndIf}
  Push $1
FunctionEnd

; IndexOf: pops a needle and a text (pushed text first); pushes the needle's first position in
; the text, or -1.
Function IndexOf
  Exch $R1 ; needle
  Exch
  Exch $R0 ; text
  Push $R2
  Push $R3
  Push $R4
  StrLen $R3 $R1
  StrCpy $R2 0
  ${Do}
    StrCpy $R4 $R0 $R3 $R2
    ${If} $R4 == $R1
      ${ExitDo}
    ${EndIf}
    ${If} $R4 == ""
      StrCpy $R2 -1
      ${ExitDo}
    ${EndIf}
    IntOp $R2 $R2 + 1
  ${Loop}
  Pop $R4
  Pop $R3
  StrCpy $R0 $R2
  Pop $R2
  ; The stack holds the callers' $R1 and $R0: put them back and leave the position.
  Exch $R0
  Exch
  Pop $R1
FunctionEnd

; Writes "content_edition": "$Edition" into the settings file, keeping every other key: the value
; of a key already there is replaced where it stands; a new key goes first in the object (with a
; comma when the object has members). A file that does not exist is made. Read and written line
; by line, so a line longer than the installer's strings is the only limit.
Function WriteEdition
  CreateDirectory "${SETTINGS_DIR}"
  ; First pass: is the key there, and has the object any member (any colon at all)?
  StrCpy $4 0 ; the key is there
  StrCpy $5 0 ; the object has members
  ClearErrors
  FileOpen $0 "${SETTINGS_FILE}" r
  ${IfNot} ${Errors}
    ${Do}
      ClearErrors
      FileRead $0 $2
      ${If} ${Errors}
        ${ExitDo}
      ${EndIf}
      Push $2
      Push '"content_edition"'
      Call IndexOf
      Pop $3
      ${If} $3 >= 0
        StrCpy $4 1
      ${EndIf}
      Push $2
      Push ':'
      Call IndexOf
      Pop $3
      ${If} $3 >= 0
        StrCpy $5 1
      ${EndIf}
    ${Loop}
    FileClose $0
  ${Else}
    ; No file yet: an empty object to fill.
    ClearErrors
    FileOpen $0 "${SETTINGS_FILE}" w
    FileWrite $0 "{$\r$\n}$\r$\n"
    FileClose $0
  ${EndIf}
  ; Second pass: the file again, into a new one, with the key written.
  ClearErrors
  FileOpen $0 "${SETTINGS_FILE}" r
  FileOpen $1 "${SETTINGS_FILE}.new" w
  ${If} ${Errors}
    FileClose $0
    Goto failed
  ${EndIf}
  StrCpy $6 0 ; written
  ${Do}
    ClearErrors
    FileRead $0 $2
    ${If} ${Errors}
      ${ExitDo}
    ${EndIf}
    ${If} $6 == 0
      ${If} $4 == 1
        Push $2
        Call ReplaceEditionValue
        Pop $2
      ${Else}
        Push $2
        Push '{'
        Call IndexOf
        Pop $3
        ${If} $3 >= 0
          IntOp $3 $3 + 1
          StrCpy $7 $2 $3
          StrCpy $8 $2 "" $3
          StrCpy $2 '$7"content_edition": "$Edition"'
          ${If} $5 == 1
            StrCpy $2 '$2,'
          ${EndIf}
          StrCpy $2 '$2$8'
          StrCpy $6 1
        ${EndIf}
      ${EndIf}
    ${EndIf}
    FileWrite $1 $2
  ${Loop}
  FileClose $0
  FileClose $1
  ClearErrors
  Delete "${SETTINGS_FILE}"
  Rename "${SETTINGS_FILE}.new" "${SETTINGS_FILE}"
  ${IfNot} ${Errors}
    Return
  ${EndIf}
  failed:
  DetailPrint "$(SettingsNotWritten)"
  MessageBox MB_ICONEXCLAMATION "$(SettingsNotWritten)" /SD IDOK
FunctionEnd

; ReplaceEditionValue: pops a line and pushes it back with the value of "content_edition" (a
; quoted text, or anything up to the next comma, closing brace or line end) made "$Edition"; a
; line without the key comes back as it was. Sets $6 once replaced.
Function ReplaceEditionValue
  Pop $2
  Push $2
  Push '"content_edition"'
  Call IndexOf
  Pop $3
  ${If} $3 < 0
    Push $2
    Return
  ${EndIf}
  IntOp $3 $3 + 17
  ; Past the colon and the blanks after it.
  ${Do}
    StrCpy $7 $2 1 $3
    ${If} $7 == ""
    ${OrIf} $7 == ":"
      ${ExitDo}
    ${EndIf}
    IntOp $3 $3 + 1
  ${Loop}
  IntOp $3 $3 + 1
  ${Do}
    StrCpy $7 $2 1 $3
    ${If} $7 != " "
    ${AndIf} $7 != "$\t"
      ${ExitDo}
    ${EndIf}
    IntOp $3 $3 + 1
  ${Loop}
  ; The value's end: its closing quote, or the next comma, brace or line end.
  StrCpy $8 $3
  ${If} $7 == '"'
    IntOp $8 $8 + 1
    ${Do}
      StrCpy $7 $2 1 $8
      ${If} $7 == ""
        ${ExitDo}
      ${EndIf}
      IntOp $8 $8 + 1
      ${If} $7 == '"'
        ${ExitDo}
      ${EndIf}
    ${Loop}
  ${Else}
    ${Do}
      StrCpy $7 $2 1 $8
      ${If} $7 == ""
      ${OrIf} $7 == ","
      ${OrIf} $7 == "}"
      ${OrIf} $7 == "$\r"
      ${OrIf} $7 == "$\n"
        ${ExitDo}
      ${EndIf}
      IntOp $8 $8 + 1
    ${Loop}
  ${EndIf}
  StrCpy $7 $2 $3
  StrCpy $9 $2 "" $8
  StrCpy $6 1
  Push '$7"$Edition"$9'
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

  ; The hub's address first: it makes the system settings file only where there is none, and the
  ; edition is then written into whichever file is there.
  Call WriteHubSettings
  ${If} $Edition != ""
    Call WriteEdition
  ${EndIf}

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
