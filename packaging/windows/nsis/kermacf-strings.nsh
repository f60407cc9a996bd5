; The installer's and the uninstaller's own texts, in Japanese and in English (included by
; NSIS.template.in as UTF-8, after the languages are known).

; The Start-menu entry, found by typing its Japanese name or "kermacf" into the Start menu.
!define KERMACF_MENU_ENTRY "kermacf 線量変換係数"
!define KERMACF_MENU_UNINSTALL "kermacf のアンインストール"
!define KERMACF_MENU_COMMENT "一次X線の空気カーマから水・軟部組織・皮膚の吸収線量への変換係数"

LangString KermacfRunning ${LANG_JAPANESE} "kermacf が実行中です ($R9):$\r$\n$INSTDIR$\r$\n$\r$\nkermacf.exe と kermacf-batch.exe を終了してから「再試行」を押してください。$\r$\n「キャンセル」を押すと、何も変更せずに終了します。"
LangString KermacfRunning ${LANG_ENGLISH} "kermacf is running ($R9):$\r$\n$INSTDIR$\r$\n$\r$\nClose kermacf.exe and kermacf-batch.exe, then press Retry.$\r$\nCancel ends without changing anything."
LangString KermacfCannotSetAside ${LANG_JAPANESE} "$INSTDIR\$R9 を置き換えられません (ほかのプログラムが開いている可能性があります)。何も変更していません。"
LangString KermacfCannotSetAside ${LANG_ENGLISH} "$INSTDIR\$R9 cannot be replaced (another program may have it open). Nothing was changed."
LangString KermacfPutBack ${LANG_JAPANESE} "インストールできませんでした。元のファイルに戻しました。"
LangString KermacfPutBack ${LANG_ENGLISH} "The installation failed. The previous files were put back."
LangString KermacfNotRemoved ${LANG_JAPANESE} "$INSTDIR\$R9 を削除できません (ほかのプログラムが使用中です)。そのプログラムを閉じてから、もう一度アンインストールしてください。ほかのファイルは削除しました。スタートメニューの項目とアプリの一覧の登録は残しました。"
LangString KermacfNotRemoved ${LANG_ENGLISH} "$INSTDIR\$R9 cannot be removed (another program is using it). Close that program and uninstall again. The other files were removed; the Start-menu entry and the entry in the list of apps are kept."

VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "kermacf"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "kermacf ${VERSION} のインストーラ (空気カーマ→吸収線量 変換係数)"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "${KERMACF_COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "kermacf"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "kermacf ${VERSION} setup (air kerma to absorbed dose conversion factors)"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${KERMACF_COPYRIGHT}"
