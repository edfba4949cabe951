; Installer of the Windows package (makensis, from scripts/build-windows).
; Defines given by the script:
;   VERSAO     program version, as in CMakeLists.txt
;   PACOTE     the package folder (what the zip holds)
;   ARQUIVOS   a generated file of SetOutPath/File lines for PACOTE
;   REMOCAO    a generated file of Delete/RMDir lines for the same files
;   SAIDA      the installer to write
;   ICONE      the program's .ico
;   TAMANHO_KB the installed size, for "Programas e Recursos"
; The uninstaller removes only what these lists installed, so a TAVO.INI,
; output folders or settings the clerk made in the folder stay.
; A 64-bit installer for a 64-bit program (and Wine without its 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"

!define NOME "Gerador CSV SICOM"
!define CHAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\GeradorCSV"
!define DESINSTALADOR "desinstalar-geradorcsv.exe"

Name "${NOME}"
OutFile "${SAIDA}"
InstallDir "$PROGRAMFILES64\${NOME}"
InstallDirRegKey HKLM "${CHAVE}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${NOME} ${VERSAO}"

; No copyright line in the file's properties.
!pragma warning disable 9100
VIProductVersion "${VERSAO}"
VIAddVersionKey /LANG=1046 "ProductName" "${NOME}"
VIAddVersionKey /LANG=1046 "FileDescription" "Instalador do ${NOME}"
VIAddVersionKey /LANG=1046 "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=1046 "ProductVersion" "${VERSAO}"

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Este assistente instala o ${NOME} ${VERSAO}: o programa com janelas e o de linha de comando.$\r$\n$\r$\nO programa lê o TAVO.INI da pasta onde for instalado. Para usar o do sistema de contabilidade, escolha a pasta onde ele está (por exemplo C:\TAVO_8) na próxima página, ou defina depois a variável de ambiente TAVO_DIR.$\r$\n$\r$\nO cliente do Firebird (fbclient.dll) não vem neste instalador: use o do sistema de contabilidade ou o do instalador do Firebird 3 de 64 bits."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Pasta onde instalar o ${NOME}. Pode ser a pasta do sistema de contabilidade, onde está o TAVO.INI; nada do que já estiver nela é apagado na desinstalação."
!define MUI_FINISHPAGE_RUN "$INSTDIR\geradorcsv.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir o ${NOME}"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LEIAME.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Ler o LEIAME"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Section "Programas"
  SetShellVarContext all
  !include "${ARQUIVOS}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${DESINSTALADOR}"

  CreateDirectory "$SMPROGRAMS\${NOME}"
  CreateShortcut "$SMPROGRAMS\${NOME}\${NOME}.lnk" "$INSTDIR\geradorcsv.exe" "" "$INSTDIR\geradorcsv.exe" 0
  ; A console program: the shortcut opens a prompt in the folder with its help.
  CreateShortcut "$SMPROGRAMS\${NOME}\${NOME} (linha de comando).lnk" "$SYSDIR\cmd.exe" \
    '/k "$INSTDIR\geradorcsv-cli.exe" --help' "$INSTDIR\geradorcsv-cli.exe" 0
  CreateShortcut "$SMPROGRAMS\${NOME}\Leia-me.lnk" "$INSTDIR\LEIAME.txt"
  CreateShortcut "$SMPROGRAMS\${NOME}\Desinstalar o ${NOME}.lnk" "$INSTDIR\${DESINSTALADOR}"

  ; "Programas e Recursos"
  WriteRegStr HKLM "${CHAVE}" "DisplayName" "${NOME}"
  WriteRegStr HKLM "${CHAVE}" "DisplayVersion" "${VERSAO}"
  WriteRegStr HKLM "${CHAVE}" "DisplayIcon" "$INSTDIR\geradorcsv.exe,0"
  WriteRegStr HKLM "${CHAVE}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${CHAVE}" "UninstallString" '"$INSTDIR\${DESINSTALADOR}"'
  WriteRegStr HKLM "${CHAVE}" "QuietUninstallString" '"$INSTDIR\${DESINSTALADOR}" /S'
  WriteRegDWORD HKLM "${CHAVE}" "NoModify" 1
  WriteRegDWORD HKLM "${CHAVE}" "NoRepair" 1
  WriteRegDWORD HKLM "${CHAVE}" "EstimatedSize" ${TAMANHO_KB}
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !include "${REMOCAO}"
  Delete "$INSTDIR\${DESINSTALADOR}"
  ; Only when empty: the clerk's files keep the folder.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${NOME}\${NOME}.lnk"
  Delete "$SMPROGRAMS\${NOME}\${NOME} (linha de comando).lnk"
  Delete "$SMPROGRAMS\${NOME}\Leia-me.lnk"
  Delete "$SMPROGRAMS\${NOME}\Desinstalar o ${NOME}.lnk"
  RMDir "$SMPROGRAMS\${NOME}"
  DeleteRegKey HKLM "${CHAVE}"
SectionEnd
