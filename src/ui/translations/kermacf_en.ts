<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ja_JP">
<context>
    <name>About</name>
    <message>
        <source>(なし)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>(不明)</source>
        <translation>(unknown)</translation>
    </message>
    <message>
        <source>係数ファイルは同梱のものと異なります</source>
        <translation>The coefficient file differs from the one shipped with the program</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About kermacf</translation>
    </message>
    <message>
        <source>%1
%5

係数ファイル: %2
SHA-256: %3
%6
計算方法の文献:
%4

ライセンス: MIT License (SPDX: MIT)</source>
        <translation>%1
%5

Coefficient file: %2
SHA-256: %3
%6
The method of calculation:
%4

Licence: MIT License (SPDX: MIT)</translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message>
        <source>一括計算レポート (空気カーマ → 物質吸収線量 変換係数)</source>
        <translation>Batch calculation report (air kerma → absorbed dose conversion factors)</translation>
    </message>
    <message>
        <source>%1 / %2 ページ</source>
        <translation>page %1 of %2</translation>
    </message>
    <message>
        <source>計算日時: %1    レポート作成: %2</source>
        <translation>Calculated: %1    Report made: %2</translation>
    </message>
    <message>
        <source>プログラム: %1    係数ファイル: %2</source>
        <translation>Program: %1    Coefficient file: %2</translation>
    </message>
    <message>
        <source>実測HVL のある行の固有フィルタは、その実測HVLに合わせて求めた値です。計算できない行は、その理由を結果の欄に示します。</source>
        <translation>In a row with a measured HVL, the inherent filtration is the one fitted to that HVL. A row that cannot be calculated gives its reason in the results.</translation>
    </message>
    <message>
        <source>kermacf: 一括計算</source>
        <translation>kermacf: batch calculation</translation>
    </message>
    <message>
        <source>kermacf_一括計算</source>
        <translation>kermacf_batch</translation>
    </message>
    <message>
        <source>プリンターを使い始められません。</source>
        <translation>The printer cannot be started.</translation>
    </message>
    <message>
        <source>プリンターがエラーを返しました。</source>
        <translation>The printer reported an error.</translation>
    </message>
    <message>
        <source>用紙の印刷できる幅が %1 mm で、一括計算のレポートには狭すぎます。印刷できる幅が %2 mm 以上の用紙 (A4 横、A4 縦、A5 横など) を選んで下さい。</source>
        <translation>The paper&apos;s printable width is %1 mm, too narrow for the batch report. Choose paper with a printable width of %2 mm or more (A4 landscape, A4 portrait, A5 landscape and the like).</translation>
    </message>
</context>
<context>
    <name>BatchWindow</name>
    <message>
        <source>行を削除</source>
        <translation>Delete rows</translation>
    </message>
    <message>
        <source>室名</source>
        <translation>Room</translation>
    </message>
    <message>
        <source>固有フィルタの注記</source>
        <translation>Inherent filtration note</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>%1 行目 %2 文字目を読めません (%3)。</source>
        <translation>Line %1, character %2 cannot be read (%3).</translation>
    </message>
    <message>
        <source>貼り付ける行がありません。表計算ソフトで条件の行 (見出しの行があればそれも) を選んでコピーして下さい。</source>
        <translation>There are no rows to paste. Select and copy the rows of settings in the spreadsheet (with their header row, if there is one).</translation>
    </message>
    <message>
        <source>(%1 列目)</source>
        <translation>(column %1)</translation>
    </message>
    <message>
        <source>1 行目は見出しの行として読めず、数値で始まる条件の行でもありません。見出しには %1 の列 (任意で %2、室名などのラベルの列) か、一括計算ツールの列名 (target_angle_deg など) が要ります。(%3)</source>
        <translation>The first line is neither a header row nor a row of settings beginning with a number. A header needs the columns %1 (optionally %2 and a label column such as 室名) or the batch tool&apos;s column names (target_angle_deg and so on). (%3)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>見出しの行だけで、条件の行がありません。</source>
        <translation>There is only a header row and no row of settings.</translation>
    </message>
    <message>
        <source>中止しました (セルを編集すると計算します)</source>
        <translation>Cancelled (editing a cell calculates its row)</translation>
    </message>
    <message>
        <source>計算中…</source>
        <translation>Calculating…</translation>
    </message>
    <message>
        <source>一括計算</source>
        <translation>Batch calculation</translation>
    </message>
    <message>
        <source>Excel でコピーした条件の行を Ctrl+V で貼り付けるか、開く... でファイルを読み込んで下さい。</source>
        <translation>Paste rows of settings copied in Excel with Ctrl+V, or read a file with Open...</translation>
    </message>
    <message>
        <source>開く...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>表をコピー</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>レポート (PDF)...</source>
        <translation>Report (PDF)...</translation>
    </message>
    <message>
        <source>印刷...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>%v / %m 行</source>
        <translation>%v of %m rows</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>表に行がありません。条件の行を貼り付けるか、ファイルを開いて下さい。</source>
        <translation>The table has no rows. Paste rows of settings or open a file.</translation>
    </message>
    <message>
        <source>貼り付けできません</source>
        <translation>Cannot paste</translation>
    </message>
    <message>
        <source>ファイルを読めません</source>
        <translation>Cannot read the file</translation>
    </message>
    <message>
        <source> 次の列は計算に使わず、表にも載せません: </source>
        <translation> These columns are not used and not shown: </translation>
    </message>
    <message>
        <source>コピーできません</source>
        <translation>Cannot copy</translation>
    </message>
    <message>
        <source>条件のファイルを開く</source>
        <translation>Open a file of settings</translation>
    </message>
    <message>
        <source>CSV・テキスト (*.csv *.txt *.tsv);;すべてのファイル (*)</source>
        <translation>CSV and text (*.csv *.txt *.tsv);;All files (*)</translation>
    </message>
    <message>
        <source>保存できません</source>
        <translation>Cannot save</translation>
    </message>
    <message>
        <source>ファイルに書き込めません: %1
%2</source>
        <translation>Cannot write the file: %1
%2</translation>
    </message>
    <message>
        <source>表を保存</source>
        <translation>Save table</translation>
    </message>
    <message>
        <source>kermacf_一括計算.csv</source>
        <translation>kermacf_batch.csv</translation>
    </message>
    <message>
        <source>レポートを保存できません</source>
        <translation>Cannot save the report</translation>
    </message>
    <message>
        <source>レポートを保存</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>kermacf_一括計算.pdf</source>
        <translation>kermacf_batch.pdf</translation>
    </message>
    <message>
        <source>印刷できません</source>
        <translation>Cannot print</translation>
    </message>
    <message>
        <source>計算しています…</source>
        <translation>Calculating…</translation>
    </message>
    <message>
        <source>%1 行を計算しました</source>
        <translation>Rows calculated: %1</translation>
    </message>
    <message>
        <source>、%1 行は計算できません (エラーの列と赤いセル)</source>
        <translation>; rows that cannot be calculated: %1 (see the Error column and the red cells)</translation>
    </message>
    <message>
        <source>、%1 行は中止しました</source>
        <translation>; rows cancelled: %1</translation>
    </message>
    <message>
        <source>。</source>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>FileWrite</name>
    <message>
        <source>%2 バイトのうち %1 バイトしか書けませんでした</source>
        <translation>only %1 of %2 bytes were written</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>一次Ｘ線の空気カーマから物質 (水, 軟部組織, 皮膚組織) 吸収線量への変換係数</source>
        <translation>Conversion factors from primary X-ray air kerma to absorbed dose (water, soft tissue, skin)</translation>
    </message>
    <message>
        <source>（Ｘ線スペクトルを基にした計算法）</source>
        <translation>(calculated from the X-ray spectrum)</translation>
    </message>
    <message>
        <source>  高電圧整流方式  </source>
        <translation>  High-voltage waveform  </translation>
    </message>
    <message>
        <source>定電圧・インバータ</source>
        <translation>Constant potential / inverter</translation>
    </message>
    <message>
        <source>三相12ピーク</source>
        <translation>Three-phase 12-pulse</translation>
    </message>
    <message>
        <source>単相全波</source>
        <translation>Single-phase</translation>
    </message>
    <message>
        <source> Ｘ線管ターゲット角度</source>
        <translation> Target angle</translation>
    </message>
    <message>
        <source>&#x3000;度</source>
        <translation> deg</translation>
    </message>
    <message>
        <source> 固有フィルタ (Al当量)</source>
        <translation> Inherent filtration (Al eq.)</translation>
    </message>
    <message>
        <source> 付加フィルタ (アルミ)</source>
        <translation> Added filtration (Al)</translation>
    </message>
    <message>
        <source> 付加フィルタ（ 銅 ）</source>
        <translation> Added filtration (Cu)</translation>
    </message>
    <message>
        <source>&#x3000;Ｘ線管電圧</source>
        <translation> Tube voltage</translation>
    </message>
    <message>
        <source>この条件で計算する</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>空気カーマ → 物質吸収線量 変換係数</source>
        <translation>Air kerma → absorbed dose conversion factor</translation>
    </message>
    <message>
        <source>水吸収線量 CF</source>
        <translation>Water CF</translation>
    </message>
    <message>
        <source>軟部組織吸収線量 CF</source>
        <translation>Soft tissue CF</translation>
    </message>
    <message>
        <source>皮膚組織吸収線量 CF</source>
        <translation>Skin CF</translation>
    </message>
    <message>
        <source>参考 (従来法) データ</source>
        <translation>Reference (conventional) data</translation>
    </message>
    <message>
        <source>計算方法については、下記の文献を参照して下さい。</source>
        <translation>For the method of calculation, see the paper below.</translation>
    </message>
    <message>
        <source>   さわるな   </source>
        <translation>   Don&apos;t touch   </translation>
    </message>
    <message>
        <source>計算する条件。Enter で次の欄へ進みます。</source>
        <translation>A setting of the calculation. Enter moves to the next field.</translation>
    </message>
    <message>
        <source>Ｘ線スペクトルを基にした、空気カーマから吸収線量への変換係数</source>
        <translation>Conversion factor from air kerma to absorbed dose, calculated from the X-ray spectrum</translation>
    </message>
    <message>
        <source>高電圧整流方式: 定電圧 (インバータを含む)</source>
        <translation>High-voltage waveform: constant potential (inverter generators included)</translation>
    </message>
    <message>
        <source>高電圧整流方式: 三相12ピーク</source>
        <translation>High-voltage waveform: three-phase 12-pulse</translation>
    </message>
    <message>
        <source>高電圧整流方式: 単相全波整流</source>
        <translation>High-voltage waveform: single-phase full-wave rectified</translation>
    </message>
</context>
<context>
    <name>Form1Menu</name>
    <message>
        <source>結果をコピー</source>
        <translation>Copy results</translation>
    </message>
    <message>
        <source>スペクトルを表示</source>
        <translation>Show spectrum</translation>
    </message>
    <message>
        <source>レポートを保存 (PDF)...</source>
        <translation>Save report (PDF)...</translation>
    </message>
    <message>
        <source>印刷...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About kermacf</translation>
    </message>
    <message>
        <source>実測HVLから固有フィルタを求める...</source>
        <translation>Inherent filtration from a measured HVL...</translation>
    </message>
    <message>
        <source>一括計算...</source>
        <translation>Batch calculation...</translation>
    </message>
    <message>
        <source>表示言語</source>
        <translation>Display language</translation>
    </message>
    <message>
        <source>レポートを保存</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>レポートを保存できません</source>
        <translation>Cannot save the report</translation>
    </message>
    <message>
        <source>ファイルに書き込めません: %1
%2</source>
        <translation>Cannot write the file: %1
%2</translation>
    </message>
    <message>
        <source>印刷できません</source>
        <translation>Cannot print</translation>
    </message>
</context>
<context>
    <name>Form4</name>
    <message>
        <source>参考データ</source>
        <translation>Reference data</translation>
    </message>
    <message>
        <source>実効エネルギーから算出した変換係数（従来法）</source>
        <translation>Conversion factors from the effective energy (conventional method)</translation>
    </message>
    <message>
        <source>半価層（アルミニウム）</source>
        <translation>Half-value layer (Al)</translation>
    </message>
    <message>
        <source>実効エネルギー</source>
        <translation>Effective energy</translation>
    </message>
    <message>
        <source>空気カーマ → 物質吸収線量 変換係数</source>
        <translation>Air kerma → absorbed dose conversion factor</translation>
    </message>
    <message>
        <source>水吸収線量 CF</source>
        <translation>Water CF</translation>
    </message>
    <message>
        <source>軟部組織吸収線量 CF</source>
        <translation>Soft tissue CF</translation>
    </message>
    <message>
        <source>皮膚組織吸収線量 CF</source>
        <translation>Skin CF</translation>
    </message>
    <message>
        <source>この変換係数値は、幅広いエネルギースペクトルを持つ</source>
        <translation>These factors represent X-rays, whose spectrum</translation>
    </message>
    <message>
        <source>Ｘ線を &quot;実効エネルギー&quot; という単一エネルギーで表し、</source>
        <translation>spans a wide range of energies, by one energy, the</translation>
    </message>
    <message>
        <source>その単一光子エネルギーに対応する 空気, 水, 軟部組織, </source>
        <translation>&quot;effective energy&quot;, and use the mass energy-absorption</translation>
    </message>
    <message>
        <source>皮膚組織の質量エネルギー吸収係数値を使って算出された</source>
        <translation>coefficients of air, water, soft tissue and skin at</translation>
    </message>
    <message>
        <source>ものである。したがってＸ線スペクトルを基にした計算値</source>
        <translation>that energy. They therefore carry a larger (theoretical)</translation>
    </message>
    <message>
        <source>に比べて大きな (理論的) 誤差を含んでいる。</source>
        <translation>error than the values calculated from the spectrum.</translation>
    </message>
    <message>
        <source>実効エネルギーから算出した値 (従来法)</source>
        <translation>Value from the effective energy (conventional method)</translation>
    </message>
</context>
<context>
    <name>HvlFitDialog</name>
    <message>
        <source>実測HVLから固有フィルタを求める</source>
        <translation>Inherent filtration from a measured HVL</translation>
    </message>
    <message>
        <source>実測した第1半価層 (HVL)</source>
        <translation>Measured first half-value layer (HVL)</translation>
    </message>
    <message>
        <source>実測した第2半価層 (HVL2, 任意)</source>
        <translation>Measured second half-value layer (HVL2, optional)</translation>
    </message>
    <message>
        <source>計算した第2半価層と比べ、5 % を超えて異なるときは注記します</source>
        <translation>Compared with the calculated second half-value layer; a difference above 5 % is noted</translation>
    </message>
    <message>
        <source>管電圧、整流方式、ターゲット角度と付加フィルタは主画面の値を使います。
求めた固有フィルタを主画面に入れて計算します。</source>
        <translation>The tube voltage, waveform, target angle and added filtration are those of the main window.
The inherent filtration found goes into the main window, which then calculates.</translation>
    </message>
    <message>
        <source>求める</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>アルミニウムの透過率</source>
        <translation>transmission through aluminium</translation>
    </message>
    <message>
        <source>%1 の %2 keV (ビン %3)</source>
        <translation>%1 at %2 keV (bin %3)</translation>
    </message>
    <message>
        <source>%1 kV 以上 %2 kV 以下の管電圧を入力して下さい。</source>
        <translation>Enter a tube voltage from %1 kV to %2 kV.</translation>
    </message>
    <message>
        <source>軟部組織</source>
        <translation>soft tissue</translation>
    </message>
    <message>
        <source>皮膚組織</source>
        <translation>skin</translation>
    </message>
    <message>
        <source>水</source>
        <translation>water</translation>
    </message>
    <message>
        <source>係数ファイル %1 を確認して下さい。</source>
        <translation>Check the coefficient file %1.</translation>
    </message>
    <message>
        <source>計算できません</source>
        <translation>Cannot calculate</translation>
    </message>
    <message>
        <source>「%1」に入力された数が大きすぎて、計算に使えません (有限の数になりません)。
通常の範囲の数値を入力して下さい。</source>
        <translation>The number entered for &quot;%1&quot; is too large to calculate with (it is not finite).
Enter a number in the usual range.</translation>
    </message>
    <message>
        <source>Ｘ線管電圧 %1 kV は、計算できる上限の %2 kV を超えています。
</source>
        <translation>The tube voltage of %1 kV is above the highest that can be calculated, %2 kV.
</translation>
    </message>
    <message>
        <source>Ｘ線管電圧 %1 kV は、計算できる下限の %2 kV より低い値です。
</source>
        <translation>The tube voltage of %1 kV is below the lowest that can be calculated, %2 kV.
</translation>
    </message>
    <message>
        <source>Ｘ線管ターゲット角度 %1 度では、ターゲット内の光子の経路が求められません (正接が 0 になります)。
0 度以外の角度 (例えば 12 度) を入力して下さい。</source>
        <translation>At a target angle of %1 degrees the photons&apos; path in the target cannot be found (its tangent is 0).
Enter an angle other than 0 degrees (for instance 12 degrees).</translation>
    </message>
    <message>
        <source>Ｘ線管ターゲット角度 %1 度は、受け付ける範囲 (0 度を超え %2 度以下) の外にあります。
0 度を超え %2 度以下の角度 (例えば 12 度) を入力して下さい。</source>
        <translation>The target angle of %1 degrees lies outside the accepted range (above 0 and up to %2 degrees).
Enter an angle above 0 and up to %2 degrees (for instance 12 degrees).</translation>
    </message>
    <message>
        <source>「%1」の厚さ %2 mm は負の値です。
0 mm 以上の厚さを入力して下さい。</source>
        <translation>The thickness of %2 mm for &quot;%1&quot; is negative.
Enter a thickness of 0 mm or more.</translation>
    </message>
    <message>
        <source>この条件では、フィルタを通ったＸ線に空気カーマが残りません (管電圧が低すぎるか、フィルタが厚すぎます)。
管電圧を上げるか、フィルタを薄くして下さい。</source>
        <translation>With this setting no air kerma is left behind the filters (the tube voltage is too low or the filters are too thick).
Raise the tube voltage or make the filters thinner.</translation>
    </message>
    <message>
        <source>この条件では、空気カーマが有限の値になりません (フィルタの厚さかターゲット角度が極端な値です)。
フィルタの厚さ (0 mm 以上) とターゲット角度を通常の範囲の値にして下さい。</source>
        <translation>With this setting the air kerma is not finite (a filter thickness or the target angle is extreme).
Enter filter thicknesses (0 mm or more) and a target angle in the usual range.</translation>
    </message>
    <message>
        <source>%3 keV 以下の光子が空気カーマの %1 % を占めています (変換係数は %2 keV 以上で求めるため、%4 % までしか認められません)。
フィルタを厚くしてもこの割合は下がりません (アルミニウムは K 吸収端 1.56 keV の直下で数 keV より透過しやすいため)。管電圧が低すぎて変換係数を求められません。管電圧を上げて下さい。</source>
        <translation>Photons of %3 keV and below carry %1 % of the air kerma (the factors are summed from %2 keV, so at most %4 % is accepted).
Thicker filters do not lower this share (just below its K edge at 1.56 keV aluminium lets more through than at a few keV). The tube voltage is too low for the factors to be found: raise the tube voltage.</translation>
    </message>
    <message>
        <source>%3 keV 以下の光子が空気カーマの %1 % を占めています (変換係数は %2 keV 以上で求めるため、%4 % までしか認められません)。
固有フィルタ (Al当量) を厚くして下さい。</source>
        <translation>Photons of %3 keV and below carry %1 % of the air kerma (the factors are summed from %2 keV, so at most %4 % is accepted).
Make the inherent filtration (Al equivalent) thicker.</translation>
    </message>
    <message>
        <source>半価層がアルミニウム %1 cm (%2 mm) 以上になり、計算できる範囲を超えています。
フィルタを薄くするか、管電圧を下げて下さい。</source>
        <translation>The half-value layer is %1 cm (%2 mm) of aluminium or more, beyond what can be calculated.
Make the filters thinner or lower the tube voltage.</translation>
    </message>
    <message>
        <source>半価層が正の値になりません (%1 cm Al)。
フィルタの厚さ (0 mm 以上) と管電圧を確かめて下さい。</source>
        <translation>The half-value layer is not positive (%1 cm Al).
Check the filter thicknesses (0 mm or more) and the tube voltage.</translation>
    </message>
    <message>
        <source>このＸ線の実効減弱係数 %1 /cm より小さいアルミニウムの減弱係数が %2 keV までになく、実効エネルギーを求められません。
フィルタを薄くするか、管電圧を下げて下さい。</source>
        <translation>Aluminium has no attenuation coefficient below this beam&apos;s effective attenuation coefficient of %1 /cm up to %2 keV, so the effective energy cannot be found.
Make the filters thinner or lower the tube voltage.</translation>
    </message>
    <message>
        <source>実効エネルギー %1 keV が、変換係数を求められる範囲 (%2 keV 以上 %3 keV 未満) の外にあります。
フィルタか管電圧を変えて下さい。</source>
        <translation>The effective energy of %1 keV lies outside the range where factors can be found (from %2 keV to below %3 keV).
Change the filters or the tube voltage.</translation>
    </message>
    <message>
        <source>アルミニウム %1 cm での透過率が正の値になりません (%2 %)。
フィルタの厚さ (0 mm 以上) と管電圧を確かめて下さい。</source>
        <translation>The transmission through %1 cm of aluminium is not positive (%2 %).
Check the filter thicknesses (0 mm or more) and the tube voltage.</translation>
    </message>
    <message>
        <source>係数ファイル %1 の %2 の値 %3 が正の数ではないため、対数を取れません。
</source>
        <translation>The value %3 of %2 in the coefficient file %1 is not a positive number, so its logarithm cannot be taken.
</translation>
    </message>
    <message>
        <source>係数ファイル %1 の %2 の値が 0 のため、変換係数を計算できません。
</source>
        <translation>The value of %2 in the coefficient file %1 is 0, so no conversion factor can be calculated.
</translation>
    </message>
    <message>
        <source>%1の変換係数が %2 になり、ありうる範囲 (%3〜%4) の外にあります。係数ファイル %5 が壊れています。
</source>
        <translation>The conversion factor for %1 comes out as %2, outside the possible range (%3 to %4). The coefficient file %5 is damaged.
</translation>
    </message>
    <message>
        <source>実測HVLから固有フィルタを求められません</source>
        <translation>Cannot find the inherent filtration from the measured HVL</translation>
    </message>
    <message>
        <source>実測HVL「%1」は 0 mm Al より大きい数ではありません。
測定した第1半価層を mm Al で入力して下さい (例えば 3.2)。</source>
        <translation>The measured HVL &quot;%1&quot; is not a number above 0 mm Al.
Enter the measured first half-value layer in mm Al (for instance 3.2).</translation>
    </message>
    <message>
        <source>実測HVL %1 mm Al に %2 mm 以内で一致する固有フィルタが、%3 mm Al から %4 mm Al の間に見つかりません。
実測HVLと主画面の条件を確かめて下さい。</source>
        <translation>No inherent filtration from %3 mm Al to %4 mm Al matches the measured HVL of %1 mm Al within %2 mm.
Check the measured HVL and the setting in the main window.</translation>
    </message>
    <message>
        <source>実測HVL %1 mm Al には、主画面の条件 (管電圧、整流方式、ターゲット角度、付加フィルタ) では届きません (%2)。
この条件で届く半価層は %3 mm Al から %4 mm Al までです (固有フィルタ %5 mm Al から %6 mm Al)。
実測HVLと主画面の条件を確かめて下さい。</source>
        <translation>The measured HVL of %1 mm Al cannot be reached with the setting of the main window (tube voltage, waveform, target angle, added filtration): %2.
This setting reaches half-value layers from %3 mm Al to %4 mm Al (inherent filtration from %5 mm Al to %6 mm Al).
Check the measured HVL and the setting in the main window.</translation>
    </message>
    <message>
        <source>届く範囲より小さい値です</source>
        <translation>it is below the range reached</translation>
    </message>
    <message>
        <source>届く範囲より大きい値です</source>
        <translation>it is above the range reached</translation>
    </message>
    <message>
        <source>係数ファイル: %1
SHA-256:&#xa0;%2</source>
        <translation>Coefficient file: %1
SHA-256:&#xa0;%2</translation>
    </message>
    <message>
        <source>係数ファイルを読み込めません</source>
        <translation>Cannot read the coefficient file</translation>
    </message>
    <message>
        <source>係数ファイル %1 を読み込めなかったため、プログラムを終了します。</source>
        <translation>The coefficient file %1 could not be read; the program ends.</translation>
    </message>
    <message>
        <source>探した場所と読み込めなかった理由:</source>
        <translation>Places searched and why the file could not be read there:</translation>
    </message>
    <message>
        <source>・%1</source>
        <translation>• %1</translation>
    </message>
    <message>
        <source>%1 行 %2 文字目 (レコード %3 の %4 番目の数値): </source>
        <translation>line %1, character %2 (number %4 of record %3): </translation>
    </message>
    <message>
        <source>&#x3000;%1</source>
        <translation>  %1</translation>
    </message>
    <message>
        <source>プログラムが zip ファイルの中から起動されています。zip ファイルを右クリックして「すべて展開」でフォルダに展開し、展開したフォルダの kermacf.exe を起動して下さい。</source>
        <translation>The program was started from inside a zip file. Right-click the zip file, choose &quot;Extract All&quot; to extract it to a folder, and start kermacf.exe in that folder.</translation>
    </message>
    <message>
        <source>Qt について</source>
        <translation>About Qt</translation>
    </message>
    <message>
        <source>実測HVL2「%1」は 0 mm Al より大きい数ではありません。
測定した第2半価層を mm Al で入力するか、空欄にして下さい (例えば 4.5)。</source>
        <translation>The measured HVL2 &quot;%1&quot; is not a number above 0 mm Al.
Enter the measured second half-value layer in mm Al, or leave it empty (for instance 4.5).</translation>
    </message>
    <message>
        <source>%1「%2」にコンマがあります。小数点は「.」で入力してください (例えば %3)。</source>
        <translation>The %1 &quot;%2&quot; holds a comma. Type the decimal point as &quot;.&quot; (for example %3).</translation>
    </message>
    <message>
        <source>実測HVL2</source>
        <translation>measured HVL2</translation>
    </message>
    <message>
        <source>実測HVL</source>
        <translation>measured HVL</translation>
    </message>
    <message>
        <source>Ｘ線管ターゲット角度 %1 度は小さすぎて、Ｘ線がすべてターゲット自身に吸収されます (ターゲットから出る経路は角度の余接に比例して長くなります)。
Ｘ線管のターゲット角度 (通常 6〜20 度、例えば 12 度) を入力して下さい。</source>
        <translation>At a target angle of %1 degrees the target absorbs all of its X-rays (the path out of the target grows as the cotangent of the angle).
Enter the target angle of the tube (typically 6 to 20 degrees, for example 12).</translation>
    </message>
    <message>
        <source>同梱のものと異なる係数ファイル</source>
        <translation>A coefficient file other than the shipped one</translation>
    </message>
    <message>
        <source>係数ファイル %1 の数値は、プログラムに同梱の表と異なります (SHA-256 %2)。
この表で計算した結果には、そのことが記されます (結果のコピー、CSV、スペクトルのウィンドウ、レポート)。
同梱の表で計算するには、プログラムに付属の %3 に戻して下さい。</source>
        <translation>The numbers of the coefficient file %1 differ from the table shipped with the program (SHA-256 %2).
The results computed with it say so (the copied results, the CSV files, the spectrum window and the report).
To compute with the shipped table, put back the %3 that came with the program.</translation>
    </message>
</context>
<context>
    <name>PdfPage</name>
    <message>
        <source>PDF を書き始められません</source>
        <translation>the PDF cannot be started</translation>
    </message>
    <message>
        <source>PDF を書き終えられません</source>
        <translation>the PDF cannot be completed</translation>
    </message>
</context>
<context>
    <name>PlotOutput</name>
    <message>
        <source>PNG 画像を作れません</source>
        <translation>the PNG image cannot be encoded</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>印刷できません</source>
        <translation>Cannot print</translation>
    </message>
    <message>
        <source>プリンターが登録されていません。Windows の設定の「プリンターとスキャナー」でプリンター (Microsoft Print to PDF など) を追加してください。</source>
        <translation>No printer is installed. Add a printer (Microsoft Print to PDF, for instance) under &quot;Printers &amp; scanners&quot; in the Windows settings.</translation>
    </message>
    <message>
        <source>レポートを印刷</source>
        <translation>Print report</translation>
    </message>
    <message>
        <source>プリンターを使い始められません。</source>
        <translation>The printer cannot be started.</translation>
    </message>
    <message>
        <source>プリンターがエラーを返しました。</source>
        <translation>The printer reported an error.</translation>
    </message>
    <message>
        <source>    %1: 同じ条件で計算した半価層が実測HVLと %2 mm 以内で一致する値</source>
        <translation>    %1: the value whose calculated half-value layer, with the same setting, matches the measured HVL within %2 mm</translation>
    </message>
    <message>
        <source>線質</source>
        <translation>Beam quality</translation>
    </message>
    <message>
        <source>計算レポート </source>
        <translation>Calculation report </translation>
    </message>
    <message>
        <source>計算日時: %1    レポート作成: %2</source>
        <translation>Calculated: %1    Report made: %2</translation>
    </message>
    <message>
        <source>プログラム: %1</source>
        <translation>Program: %1</translation>
    </message>
    <message>
        <source>係数ファイル: %1</source>
        <translation>Coefficient file: %1</translation>
    </message>
    <message>
        <source>条件</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>空気カーマ → 物質吸収線量 変換係数 (Ｘ線スペクトルを基にした計算法)</source>
        <translation>Air kerma → absorbed dose conversion factors (calculated from the X-ray spectrum)</translation>
    </message>
    <message>
        <source>参考 (従来法) データ</source>
        <translation>Reference (conventional) data</translation>
    </message>
    <message>
        <source>(計算できません)</source>
        <translation>(cannot be calculated)</translation>
    </message>
    <message>
        <source>注: </source>
        <translation>Note: </translation>
    </message>
    <message>
        <source>Ｘ線スペクトル (固有フィルタと付加フィルタを透過した後)</source>
        <translation>X-ray spectrum (behind the inherent and added filtration)</translation>
    </message>
    <message>
        <source>計算方法の文献: </source>
        <translation>The method of calculation: </translation>
    </message>
    <message>
        <source>現在</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>比較%1</source>
        <translation>Pin %1</translation>
    </message>
    <message>
        <source>実測HVL (mm Al)</source>
        <translation>Measured HVL (mm Al)</translation>
    </message>
    <message>
        <source>ビームの比較: 今の計算と比較用に固定したビーム</source>
        <translation>Beams compared: the present calculation and the pinned beams</translation>
    </message>
    <message>
        <source>用紙の印刷できる幅が %1 mm で、レポートには狭すぎます。印刷できる幅が %2 mm 以上の用紙 (A5 縦、A4、レターなど) を選んで下さい。</source>
        <translation>The paper&apos;s printable width is %1 mm, too narrow for the report. Choose paper with a printable width of %2 mm or more (A5 portrait, A4, Letter and the like).</translation>
    </message>
</context>
<context>
    <name>ReportNotes</name>
    <message>
        <source>レポートの記載事項</source>
        <translation>What the report names</translation>
    </message>
    <message>
        <source>どれも任意です。プログラムを終了するまで次のレポートにも使われます
(ファイルには保存されません)。</source>
        <translation>Every field is optional. They are used for the next reports too until the program ends
(they are never saved to a file).</translation>
    </message>
    <message>
        <source>施設</source>
        <translation>Facility</translation>
    </message>
    <message>
        <source>装置/室</source>
        <translation>Unit / room</translation>
    </message>
    <message>
        <source>測定者</source>
        <translation>Measured by</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>固有フィルタ %1 mm Al (実測HVL %2 mm Al から)</source>
        <translation>inherent %1 mm Al (from a measured HVL of %2 mm Al)</translation>
    </message>
    <message>
        <source>固有フィルタ %1 mm Al</source>
        <translation>inherent %1 mm Al</translation>
    </message>
    <message>
        <source>%1 kV, %2, ターゲット角度 %3 度, %4, 付加フィルタ %5 mm Al + %6 mm Cu</source>
        <translation>%1 kV, %2, target angle %3 deg, %4, added %5 mm Al + %6 mm Cu</translation>
    </message>
</context>
<context>
    <name>SpectrumPlot</name>
    <message>
        <source>%1 kV %2, 固有 %3 mm Al + Al %4 mm, Cu %5 mm, %6°</source>
        <translation>%1 kV %2, inherent %3 mm Al + Al %4 mm, Cu %5 mm, %6°</translation>
    </message>
    <message>
        <source> (実測HVL %1 mm Al)</source>
        <translation> (measured HVL %1 mm Al)</translation>
    </message>
    <message>
        <source>比較%1: %2</source>
        <translation>Pin %1: %2</translation>
    </message>
    <message>
        <source>相対光子フルエンス</source>
        <translation>Relative photon fluence</translation>
    </message>
    <message>
        <source>空気カーマ重み</source>
        <translation>Air-kerma weights</translation>
    </message>
    <message>
        <source>光子エネルギー (keV)</source>
        <translation>Photon energy (keV)</translation>
    </message>
    <message>
        <source>0.5 keV ごとの割合 (合計 1)</source>
        <translation>Share per 0.5 keV (sum 1)</translation>
    </message>
    <message>
        <source>スペクトルはありません (計算されていないか、計算できない条件です)</source>
        <translation>No spectrum (not calculated, or a setting that cannot be calculated)</translation>
    </message>
</context>
<context>
    <name>SpectrumWindow</name>
    <message>
        <source>ファイルに書き込めません: %1
%2</source>
        <translation>Cannot write the file: %1
%2</translation>
    </message>
    <message>
        <source>Ｘ線スペクトル</source>
        <translation>X-ray spectrum</translation>
    </message>
    <message>
        <source>画像を保存 (PNG)...</source>
        <translation>Save image (PNG)...</translation>
    </message>
    <message>
        <source>図を保存 (PDF)...</source>
        <translation>Save figure (PDF)...</translation>
    </message>
    <message>
        <source>データを保存 (CSV)...</source>
        <translation>Save data (CSV)...</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>比較用に固定</source>
        <translation>Pin for comparison</translation>
    </message>
    <message>
        <source>今の光子フルエンスを比較用の曲線として残します (4 本まで)</source>
        <translation>Keeps the present photon fluence as a curve for comparison (up to 4)</translation>
    </message>
    <message>
        <source>相対光子フルエンスの曲線を表示します</source>
        <translation>Shows the curve of the relative photon fluence</translation>
    </message>
    <message>
        <source>空気カーマ重みの曲線を表示します</source>
        <translation>Shows the curve of the air-kerma weights</translation>
    </message>
    <message>
        <source>図を PNG 画像で保存</source>
        <translation>Saves the figure as a PNG image</translation>
    </message>
    <message>
        <source>図を PDF で保存</source>
        <translation>Saves the figure as a PDF</translation>
    </message>
    <message>
        <source>数値を CSV (UTF-8, BOM 付き) で保存</source>
        <translation>Saves the numbers as CSV (UTF-8 with a byte order mark)</translation>
    </message>
    <message>
        <source>閉じる (Esc でも)</source>
        <translation>Close (Esc too)</translation>
    </message>
    <message>
        <source>比較用 (押すと外します):</source>
        <translation>Pinned (click to remove):</translation>
    </message>
    <message>
        <source>× 比較%1</source>
        <translation>× Pin %1</translation>
    </message>
    <message>
        <source>この比較用の曲線を外します: %1 (%2)</source>
        <translation>Removes this pinned curve: %1 (%2)</translation>
    </message>
    <message>
        <source>現在: </source>
        <translation>Current: </translation>
    </message>
    <message>
        <source>比較%1: %2</source>
        <translation>Pin %1: %2</translation>
    </message>
    <message>
        <source>保存できません</source>
        <translation>Cannot save</translation>
    </message>
    <message>
        <source>表示しているスペクトルがありません。</source>
        <translation>No spectrum is shown.</translation>
    </message>
    <message>
        <source> (比較用): </source>
        <translation> (pinned): </translation>
    </message>
    <message>
        <source>画像を保存</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>図を保存</source>
        <translation>Save figure</translation>
    </message>
    <message>
        <source>データを保存</source>
        <translation>Save data</translation>
    </message>
</context>
<context>
    <name>Units</name>
    <message>
        <source>度</source>
        <translation>degrees</translation>
    </message>
</context>
</TS>
