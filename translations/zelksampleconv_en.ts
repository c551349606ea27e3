<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>texts</name>
    <message>
        <source>/50.00[秒]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>/32[ファイル]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIシーケンス (*.mid)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>・</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>など</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを探す…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを探す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルの付け替え</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1個の音声のファイルを探しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを確認中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選んだファイルでは置き換えられません。%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルがトリミングの範囲より短いため、編集を保てません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サウンド番号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>秒数(sec)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルパス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使い方</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リセット命令を出力する</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>再生コマンドを出力する</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音量を下げる（推奨）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>試聴 - ZelkSampleConv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スロット%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リストから音声を選択して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スロット%1: 音声が登録されていません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スロット%1: ファイルを読み込めません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変換後の音声 (24kHz・モノラル・圧縮前)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本体に登録される音声 (7bitのµ-Law圧縮後)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>▶ A: 登録される音 (Space)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>▶ B: 圧縮前の音 (Shift+Space)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>■ 停止 (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ピークレベル: %1 dBFS    クリップ: %2サンプル    圧縮によるS/N比: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>圧縮済み: 同一</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音量を5dB下げた音声です。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音量を下げていない音声です。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIファイルから読み込んだ音声です。音量の変更や再圧縮をせず、そのまま登録されます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>開始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>終了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フェードイン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フェードアウト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ノーマライズ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ノーマライズの目標</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DC除去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無音を詰める</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無音のしきい値</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ゼロクロスに合わせる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登録する範囲の始まりを秒で指定します。
元のファイルは変更されません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登録する範囲の終わりを秒で指定します。
短くした分、合計50秒の残りが増えます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音の始まりを指定した長さ(ミリ秒)で徐々に大きくします。
始まりのプチッというノイズを防ぎます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音の終わりを指定した長さ(ミリ秒)で徐々に小さくします。
終わりのプチッというノイズを防ぎます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音量を変更します(dB)。0で変更しません。
上げすぎると音割れ(クリップ)します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大音量が指定したレベル(dBFS)になるよう音量を揃えます。
音声圧縮方式(7bitのµ-Law)の性質により、小さな音はS/N比が下がるため、音量を揃えることを推奨しています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ノーマライズ後の最大音量(dBFS)です。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音声の直流成分(波形の中心のずれ)を取り除きます。
ずれがあると圧縮後の音質が下がります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前後の無音を取り除き、開始と終了を音の前後10ミリ秒に合わせます。
しきい値(dBFS)より小さな音は無音とみなします。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>この大きさ(dBFS)より小さな音を無音とみなします。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>処理中のため変更できませんでした。処理が終わってからやり直して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>しきい値を超える音がないため、音声全体を残しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIファイルから読み込んだ音声は再圧縮しないため、
トリミング(開始・終了)のみ変更できます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>トリミング</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>開始・終了を、前後10ミリ秒以内でいちばん近いゼロクロス(波形が0を横切る位置)に合わせ、
切れ目のプツッという音を防ぎます。つまみをShiftキーを押しながらドラッグするか、
Shift+←→キーで動かすと、合わせずにその位置で切ります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元の音声全体です。つまみをドラッグして、登録する範囲(開始・終了)を変更します。
←→キーでつまみを10ミリ秒、Shift+←→キーで1サンプル動かします。Tabキーで開始と終了を切り替えます。
[ キーと ] キーで、再生中は再生位置に、それ以外はマウスの位置に開始・終了を合わせます。
Ctrl+ホイールかCtrl+プラス/マイナスキーで拡大・縮小、Ctrl+0キーで全体を表示します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>長さ: %1秒 (編集で%2秒短縮)    残り: %3秒 / 50秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>長さ: %1秒    残り: %2秒 / 50秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このスロットの編集後の長さと、編集で短くなった長さです。
残りは、全スロットの編集後の長さの合計が50秒に達するまでの長さです。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音割れ(クリップ)しているサンプルが%1個あります。
音量を下げても歪みは残ります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音声を再生できません。音声の出力先(サウンドサーバー)を確認して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを読み込めないため再生できません。ファイルを確認して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新規</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前を付けて保存…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最近使ったファイル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>履歴を消去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（最近使ったファイルはありません）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プロジェクト (*.zsc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無題</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プロジェクトを保存しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プロジェクトを保存できません。再度試して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プロジェクトを開きました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プロジェクトを開きました。見つからない音声が%1個あります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プロジェクトを読み込み中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新しいリストを始めました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プロジェクトを開けません。%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>トリミングの範囲が音声の長さを超えています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プロジェクトは1つだけ、他のファイルと一緒にせずに開いて下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プロジェクト: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リストへの変更を保存しますか?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」への変更を保存しますか?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>破棄</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前回のセッションを復元しますか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存日時: %1
音声: %2個</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
プロジェクト: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>復元</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前回のセッションを復元しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>詳細:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルが見つかりません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルへのアクセスが許可されていません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通常のファイルではありません(フォルダ・パイプ・デバイスなど)。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAVファイルではありません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>対応している音声ファイルでもサンプルバンクでもありません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルの中身が拡張子の示す形式ではありません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>この形式の読み込みは、このビルドの音声ライブラリでは使えません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>対応していない形式の音声ファイルです。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルが壊れているため読み込めません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音声が50秒を超えています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サンプルを埋め込んだMIDIファイルではないか、壊れています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出力先がリストに登録した音声ファイルそのものです。別のファイル名を選んで下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを書き込めません。空き容量と書き込みの権限を確認して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プロジェクトファイルではないか、壊れています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>作成したバージョンが新しすぎます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>バンクの音声が変わっています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>予期しないエラーが発生しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1ファイルではありません（%2のデータです）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メモリが足りません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>バンクの音声が変わっています（#%1）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音声は見つかりましたが、合計が50秒を超えるため登録できません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音声が見つかりません: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登録できる32ファイルを超えるため追加しませんでした。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合計が50秒を超えるため追加しませんでした。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1個のファイルを追加しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(このコンピューター上にないファイル)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセへ送信…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセへ送信</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>送信先MIDIポート</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>送信速度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルのタイミング（USB接続向け）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIケーブルの速度（5ピンDIN接続向け）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メッセージ間隔を指定（ミリ秒）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所要時間：約%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 / %2 バイト&#x3000;残り約%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>送信</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「送信」を押すとシンセへの送信を開始します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIポートが見つかりません。シンセの接続とMIDIサーバーを確認して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>何らかの理由で送信するデータを作成できません。再度試して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>送信中です…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>送信の準備中です…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIポートを確認中です…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>送信するデータを作成中です…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>送信が完了しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>送信を中止しました。シンセへの登録は完了していません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>送信できませんでした。MIDIポートまたはMIDIサーバーが応答しません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>送信中です。送信を中止しますか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIサーバーが見つかりません。MIDIサーバーが起動しているか確認して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>送信先のMIDIポートが見つかりません。シンセの接続を確認し、「更新」を押して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIポートを開けません。他のアプリケーションが使用していないか確認して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>送信中にMIDIサーバーが停止しました。シンセへの登録は完了していません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIサーバーが扱えない長さのメッセージがあるため送信できません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIポートがデータを受け付けませんでした。シンセへの登録は完了していません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>何らかの理由で送信できませんでした。再度試して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 / %2 バイト送信済み</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1分%2秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選択した音声を編集…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選択した音声を編集 - ZelkSampleConv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選択した%1個の音声に、同じ編集を適用します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>編集</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>値</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>適用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>編集をリセット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>編集のリセット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1を%2個の音声に適用しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1を変更した音声はありません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>バンクの音声%1個は%2を変更できないため、そのままです。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>見つからない音声%1個には適用していません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZelkSynth mini用サンプリング音声登録ツール「ZelkSampleConv」</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「サンプリング音声を埋め込んだMIDIファイル」を出力できます。
音声ファイル(%1)をドラッグしリストに追加、Delキーでリストから削除します。
合計50秒かつ32ファイルまで登録でき、MIDIへの埋め込み時に
24kHz, 7bit, モノラルへ圧縮します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIファイル
出力</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ここに音声ファイル(%1)をドラッグして下さい</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>00.00/50.00[秒]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>00/32[ファイル]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>対応外のファイルです。%1の音声ファイルとサンプルバンクに対応しています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイル数が多すぎます。登録できるのは32ファイルまでです。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音声が長すぎます。全ファイルの合計を50秒以内に収めて下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを追加しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIファイルの出力が完了しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIファイルを出力中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込み中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込み中…（%1/%2ファイル）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>何らかの理由でMIDIファイルを出力できません。再度試して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>何らかの理由でファイルを追加できません。再度試して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>何らかの理由で操作を完了できません。再度試して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>削除しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全て削除しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移動しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>見つからない音声があります。%1個の音声を削除するか、ファイルを元の場所に戻して下さい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1を元に戻しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1をやり直しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出力先: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルの追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全て削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移動</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無音の除去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1を変更しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リセット命令の設定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>再生コマンドの設定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音量の設定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>見つかった音声</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>見つからなかった音声が%1個見つかりました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書き出したバンクへの付け替え</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無音を詰めました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無音を詰めました。スロット%1は、しきい値を超える音がないため、音声全体を残しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無音を検出中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>編集をリセットしました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>編集: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上へ移動</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下へ移動</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>やり直す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>開く…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>試聴…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登録される音を再生</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>圧縮前の音を再生</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>再生を停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを開く</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音声ファイル・サンプルバンク・プロジェクト (%1 *.mid *.MID *.zsc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音声ファイル (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAVファイル (*.wav *.WAV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サンプルバンク (*.mid *.MID)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIファイルの最初にリセット命令(ZelkSynth Reset)を挿入します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDIファイルの最後に、音声の再生コマンドを挿入します。
サウンド番号順に、480tick(約1秒)ずつ音声を再生します。
音声はチャンネル1に出力されます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サンプリング音声の音量を5dB下げます。
音声圧縮方式(7bitのµ-Law)の性質により、音量が大きいとS/N比が下がり、ザラザラとした音になります。そのため、音量をある程度下げることを推奨しています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合計50秒のサンプルを登録できます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大32個のサンプルを登録できます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>表示言語</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自動</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日本語</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
