<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ja_JP">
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
        <source>表示言語</source>
        <translation>Display language</translation>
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
</TS>
