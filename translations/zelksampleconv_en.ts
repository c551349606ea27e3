<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>texts</name>
    <message>
        <source>/50.00[秒]</source>
        <translation>/50.00[s]</translation>
    </message>
    <message>
        <source>/32[ファイル]</source>
        <translation>/32[files]</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>MIDIシーケンス (*.mid)</source>
        <translation>MIDI sequence (*.mid)</translation>
    </message>
    <message>
        <source>・</source>
        <translation>, </translation>
    </message>
    <message>
        <source>など</source>
        <translation>, etc.</translation>
    </message>
    <message>
        <source>ファイルを探す…</source>
        <translation>Find File…</translation>
    </message>
    <message>
        <source>ファイルを探す</source>
        <translation>Find File</translation>
    </message>
    <message>
        <source>ファイルの付け替え</source>
        <translation>File relink</translation>
    </message>
    <message>
        <source>%1個の音声のファイルを探しました。</source>
        <translation>Sounds found again: %1.</translation>
    </message>
    <message>
        <source>ファイルを確認中…</source>
        <translation>Checking the file…</translation>
    </message>
    <message>
        <source>選んだファイルでは置き換えられません。%1</source>
        <translation>The chosen file cannot replace it. %1</translation>
    </message>
    <message>
        <source>ファイルがトリミングの範囲より短いため、編集を保てません。</source>
        <translation>The file is shorter than the trim range; the edits cannot be kept.</translation>
    </message>
    <message>
        <source>サウンド番号</source>
        <translation>Sound No.</translation>
    </message>
    <message>
        <source>秒数(sec)</source>
        <translation>Length (sec)</translation>
    </message>
    <message>
        <source>ファイルパス</source>
        <translation>File path</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>リセット命令を出力する</source>
        <translation>Write a reset message</translation>
    </message>
    <message>
        <source>再生コマンドを出力する</source>
        <translation>Write play commands</translation>
    </message>
    <message>
        <source>音量を下げる（推奨）</source>
        <translation>Lower the volume (recommended)</translation>
    </message>
    <message>
        <source>試聴 - ZelkSampleConv</source>
        <translation>Preview - ZelkSampleConv</translation>
    </message>
    <message>
        <source>スロット%1: %2</source>
        <translation>Slot %1: %2</translation>
    </message>
    <message>
        <source>リストから音声を選択して下さい。</source>
        <translation>Select a sound in the list.</translation>
    </message>
    <message>
        <source>スロット%1: 音声が登録されていません。</source>
        <translation>Slot %1: no sound registered.</translation>
    </message>
    <message>
        <source>スロット%1: ファイルを読み込めません。</source>
        <translation>Slot %1: cannot read the file.</translation>
    </message>
    <message>
        <source>変換後の音声 (24kHz・モノラル・圧縮前)</source>
        <translation>Converted sound (24kHz, mono, before compression)</translation>
    </message>
    <message>
        <source>本体に登録される音声 (7bitのµ-Law圧縮後)</source>
        <translation>Sound sent to the synth (after 7-bit µ-law compression)</translation>
    </message>
    <message>
        <source>▶ A: 登録される音 (Space)</source>
        <translation>▶ A: sent sound (Space)</translation>
    </message>
    <message>
        <source>▶ B: 圧縮前の音 (Shift+Space)</source>
        <translation>▶ B: uncompressed (Shift+Space)</translation>
    </message>
    <message>
        <source>■ 停止 (Esc)</source>
        <translation>■ Stop (Esc)</translation>
    </message>
    <message>
        <source>ピークレベル: %1 dBFS    クリップ: %2サンプル    圧縮によるS/N比: %3</source>
        <translation>Peak: %1 dBFS    Clipped samples: %2    Compression S/N: %3</translation>
    </message>
    <message>
        <source>圧縮済み: 同一</source>
        <translation>Compressed: identical</translation>
    </message>
    <message>
        <source>音量を5dB下げた音声です。</source>
        <translation>The sound 5dB lower.</translation>
    </message>
    <message>
        <source>音量を下げていない音声です。</source>
        <translation>The sound at its own volume.</translation>
    </message>
    <message>
        <source>MIDIファイルから読み込んだ音声です。音量の変更や再圧縮をせず、そのまま登録されます。</source>
        <translation>A sound read from a MIDI file. It is registered as it is, without volume change or recompression.</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>End</translation>
    </message>
    <message>
        <source>フェードイン</source>
        <translation>Fade in</translation>
    </message>
    <message>
        <source>フェードアウト</source>
        <translation>Fade out</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>ノーマライズ</source>
        <translation>Normalize</translation>
    </message>
    <message>
        <source>ノーマライズの目標</source>
        <translation>Normalize target</translation>
    </message>
    <message>
        <source>DC除去</source>
        <translation>Remove DC</translation>
    </message>
    <message>
        <source>無音を詰める</source>
        <translation>Trim silence</translation>
    </message>
    <message>
        <source>無音のしきい値</source>
        <translation>Silence threshold</translation>
    </message>
    <message>
        <source>ゼロクロスに合わせる</source>
        <translation>Snap to zero crossings</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>登録する範囲の始まりを秒で指定します。
元のファイルは変更されません。</source>
        <translation>The start of the range to register, in seconds.
The original file is not changed.</translation>
    </message>
    <message>
        <source>登録する範囲の終わりを秒で指定します。
短くした分、合計50秒の残りが増えます。</source>
        <translation>The end of the range to register, in seconds.
What is cut adds to what is left of the 50 seconds.</translation>
    </message>
    <message>
        <source>音の始まりを指定した長さ(ミリ秒)で徐々に大きくします。
始まりのプチッというノイズを防ぎます。</source>
        <translation>Raises the sound gradually over this time (ms) at its start.
Prevents a click at the start.</translation>
    </message>
    <message>
        <source>音の終わりを指定した長さ(ミリ秒)で徐々に小さくします。
終わりのプチッというノイズを防ぎます。</source>
        <translation>Lowers the sound gradually over this time (ms) at its end.
Prevents a click at the end.</translation>
    </message>
    <message>
        <source>音量を変更します(dB)。0で変更しません。
上げすぎると音割れ(クリップ)します。</source>
        <translation>Changes the volume (dB). 0 leaves it.
Too much makes the sound clip.</translation>
    </message>
    <message>
        <source>最大音量が指定したレベル(dBFS)になるよう音量を揃えます。
音声圧縮方式(7bitのµ-Law)の性質により、小さな音はS/N比が下がるため、音量を揃えることを推奨しています。</source>
        <translation>Sets the volume so that the peak is at this level (dBFS).
With 7-bit µ-law compression quiet sounds lose S/N, so even levels are recommended.</translation>
    </message>
    <message>
        <source>ノーマライズ後の最大音量(dBFS)です。</source>
        <translation>Peak level after normalizing (dBFS).</translation>
    </message>
    <message>
        <source>音声の直流成分(波形の中心のずれ)を取り除きます。
ずれがあると圧縮後の音質が下がります。</source>
        <translation>Removes the DC offset (the wave&apos;s shifted centre).
An offset lowers the quality after compression.</translation>
    </message>
    <message>
        <source>前後の無音を取り除き、開始と終了を音の前後10ミリ秒に合わせます。
しきい値(dBFS)より小さな音は無音とみなします。</source>
        <translation>Removes silence at both ends, keeping 10 ms before and after the sound.
Sound below the threshold (dBFS) counts as silence.</translation>
    </message>
    <message>
        <source>この大きさ(dBFS)より小さな音を無音とみなします。</source>
        <translation>Sound below this level (dBFS) counts as silence.</translation>
    </message>
    <message>
        <source>処理中のため変更できませんでした。処理が終わってからやり直して下さい。</source>
        <translation>Busy; nothing was changed. Try again when the work is done.</translation>
    </message>
    <message>
        <source>しきい値を超える音がないため、音声全体を残しました。</source>
        <translation>No sound above the threshold; the whole sound was kept.</translation>
    </message>
    <message>
        <source>MIDIファイルから読み込んだ音声は再圧縮しないため、
トリミング(開始・終了)のみ変更できます。</source>
        <translation>A sound from a MIDI file is not recompressed,
so only its trim (start, end) can change.</translation>
    </message>
    <message>
        <source>トリミング</source>
        <translation>Trim</translation>
    </message>
    <message>
        <source>開始・終了を、前後10ミリ秒以内でいちばん近いゼロクロス(波形が0を横切る位置)に合わせ、
切れ目のプツッという音を防ぎます。つまみをShiftキーを押しながらドラッグするか、
Shift+←→キーで動かすと、合わせずにその位置で切ります。</source>
        <translation>Moves start and end to the nearest zero crossing within 10 ms,
to prevent a click at the cut. Drag a handle with Shift held,
or move it with Shift+←→, to cut exactly there.</translation>
    </message>
    <message>
        <source>元の音声全体です。つまみをドラッグして、登録する範囲(開始・終了)を変更します。
←→キーでつまみを10ミリ秒、Shift+←→キーで1サンプル動かします。Tabキーで開始と終了を切り替えます。
[ キーと ] キーで、再生中は再生位置に、それ以外はマウスの位置に開始・終了を合わせます。
Ctrl+ホイールかCtrl+プラス/マイナスキーで拡大・縮小、Ctrl+0キーで全体を表示します。</source>
        <translation>The whole original sound. Drag the handles to set the range to register.
←→ moves a handle 10 ms, Shift+←→ one sample. Tab switches between start and end.
[ and ] set start or end at the play position while playing, else at the mouse.
Ctrl+wheel or Ctrl+plus/minus zooms, Ctrl+0 shows all.</translation>
    </message>
    <message>
        <source>長さ: %1秒 (編集で%2秒短縮)    残り: %3秒 / 50秒</source>
        <translation>Length: %1 s (%2 s cut)    Left: %3 s / 50 s</translation>
    </message>
    <message>
        <source>長さ: %1秒    残り: %2秒 / 50秒</source>
        <translation>Length: %1 s    Left: %2 s / 50 s</translation>
    </message>
    <message>
        <source>このスロットの編集後の長さと、編集で短くなった長さです。
残りは、全スロットの編集後の長さの合計が50秒に達するまでの長さです。</source>
        <translation>This slot&apos;s length after its edits, and how much the edits cut.
Left is what remains before all slots&apos; edited lengths reach 50 seconds.</translation>
    </message>
    <message>
        <source>音割れ(クリップ)しているサンプルが%1個あります。
音量を下げても歪みは残ります。</source>
        <translation>Clipped samples: %1.
Lowering the volume leaves the distortion.</translation>
    </message>
    <message>
        <source>音声を再生できません。音声の出力先(サウンドサーバー)を確認して下さい。</source>
        <translation>Cannot play the sound. Check the sound output (sound server).</translation>
    </message>
    <message>
        <source>ファイルを読み込めないため再生できません。ファイルを確認して下さい。</source>
        <translation>Cannot play: the file cannot be read. Check the file.</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>新規</source>
        <translation>New</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>名前を付けて保存…</source>
        <translation>Save As…</translation>
    </message>
    <message>
        <source>最近使ったファイル</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>履歴を消去</source>
        <translation>Clear history</translation>
    </message>
    <message>
        <source>（最近使ったファイルはありません）</source>
        <translation>(no recent files)</translation>
    </message>
    <message>
        <source>プロジェクト (*.zsc)</source>
        <translation>Project (*.zsc)</translation>
    </message>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>プロジェクトを保存しました。</source>
        <translation>Project saved.</translation>
    </message>
    <message>
        <source>プロジェクトを保存できません。再度試して下さい。</source>
        <translation>Cannot save the project. Try again.</translation>
    </message>
    <message>
        <source>プロジェクトを開きました。</source>
        <translation>Project opened.</translation>
    </message>
    <message>
        <source>プロジェクトを開きました。見つからない音声が%1個あります。</source>
        <translation>Project opened. Missing sounds: %1.</translation>
    </message>
    <message>
        <source>プロジェクトを読み込み中…</source>
        <translation>Reading the project…</translation>
    </message>
    <message>
        <source>新しいリストを始めました。</source>
        <translation>Started a new list.</translation>
    </message>
    <message>
        <source>プロジェクトを開けません。%1</source>
        <translation>Cannot open the project. %1</translation>
    </message>
    <message>
        <source>トリミングの範囲が音声の長さを超えています。</source>
        <translation>The trim range is beyond the sound&apos;s length.</translation>
    </message>
    <message>
        <source>プロジェクトは1つだけ、他のファイルと一緒にせずに開いて下さい。</source>
        <translation>Open a project on its own, without other files.</translation>
    </message>
    <message>
        <source>プロジェクト: %1</source>
        <translation>Project: %1</translation>
    </message>
    <message>
        <source>リストへの変更を保存しますか?</source>
        <translation>Save the changes to the list?</translation>
    </message>
    <message>
        <source>「%1」への変更を保存しますか?</source>
        <translation>Save the changes to &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>破棄</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>前回のセッションを復元しますか？</source>
        <translation>Restore the last session?</translation>
    </message>
    <message>
        <source>保存日時: %1
音声: %2個</source>
        <translation>Saved: %1
Sounds: %2</translation>
    </message>
    <message>
        <source>
プロジェクト: %1</source>
        <translation>
Project: %1</translation>
    </message>
    <message>
        <source>復元</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>前回のセッションを復元しました。</source>
        <translation>Last session restored.</translation>
    </message>
    <message>
        <source>詳細:</source>
        <translation>Details:</translation>
    </message>
    <message>
        <source>ファイルが見つかりません。</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <source>ファイルへのアクセスが許可されていません。</source>
        <translation>Permission denied.</translation>
    </message>
    <message>
        <source>通常のファイルではありません(フォルダ・パイプ・デバイスなど)。</source>
        <translation>Not a regular file (a folder, pipe, device, ...).</translation>
    </message>
    <message>
        <source>WAVファイルではありません。</source>
        <translation>Not a WAV file.</translation>
    </message>
    <message>
        <source>対応している音声ファイルでもサンプルバンクでもありません。</source>
        <translation>Neither a supported sound file nor a sample bank.</translation>
    </message>
    <message>
        <source>ファイルの中身が拡張子の示す形式ではありません。</source>
        <translation>The file&apos;s content is not the format its extension says.</translation>
    </message>
    <message>
        <source>この形式の読み込みは、このビルドの音声ライブラリでは使えません。</source>
        <translation>This build&apos;s sound library cannot read this format.</translation>
    </message>
    <message>
        <source>対応していない形式の音声ファイルです。</source>
        <translation>Unsupported sound file format.</translation>
    </message>
    <message>
        <source>ファイルが壊れているため読み込めません。</source>
        <translation>The file is damaged and cannot be read.</translation>
    </message>
    <message>
        <source>音声が50秒を超えています。</source>
        <translation>The sound is longer than 50 seconds.</translation>
    </message>
    <message>
        <source>サンプルを埋め込んだMIDIファイルではないか、壊れています。</source>
        <translation>Not a MIDI file with embedded samples, or damaged.</translation>
    </message>
    <message>
        <source>出力先がリストに登録した音声ファイルそのものです。別のファイル名を選んで下さい。</source>
        <translation>The output is one of the sound files in the list. Choose another file name.</translation>
    </message>
    <message>
        <source>ファイルを書き込めません。空き容量と書き込みの権限を確認して下さい。</source>
        <translation>Cannot write the file. Check free space and write permission.</translation>
    </message>
    <message>
        <source>プロジェクトファイルではないか、壊れています。</source>
        <translation>Not a project file, or damaged.</translation>
    </message>
    <message>
        <source>作成したバージョンが新しすぎます。</source>
        <translation>Made by a newer version.</translation>
    </message>
    <message>
        <source>バンクの音声が変わっています。</source>
        <translation>The bank&apos;s sound has changed.</translation>
    </message>
    <message>
        <source>予期しないエラーが発生しました。</source>
        <translation>An unexpected error occurred.</translation>
    </message>
    <message>
        <source>%1ファイルではありません（%2のデータです）。</source>
        <translation>Not a %1 file (the data is %2).</translation>
    </message>
    <message>
        <source>メモリが足りません。</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>バンクの音声が変わっています（#%1）。</source>
        <translation>The bank&apos;s sound has changed (#%1).</translation>
    </message>
    <message>
        <source>音声は見つかりましたが、合計が50秒を超えるため登録できません。</source>
        <translation>The sound was found, but cannot be registered: the total would exceed 50 seconds.</translation>
    </message>
    <message>
        <source>音声が見つかりません: </source>
        <translation>Sound not found: </translation>
    </message>
    <message>
        <source>登録できる32ファイルを超えるため追加しませんでした。</source>
        <translation>Not added: more than the 32 files allowed.</translation>
    </message>
    <message>
        <source>合計が50秒を超えるため追加しませんでした。</source>
        <translation>Not added: the total would exceed 50 seconds.</translation>
    </message>
    <message>
        <source>%1個のファイルを追加しました。</source>
        <translation>Files added: %1.</translation>
    </message>
    <message>
        <source>(このコンピューター上にないファイル)</source>
        <translation>(a file not on this computer)</translation>
    </message>
    <message>
        <source>シンセへ送信…</source>
        <translation>Send to Synth…</translation>
    </message>
    <message>
        <source>シンセへ送信</source>
        <translation>Send to Synth</translation>
    </message>
    <message>
        <source>送信先MIDIポート</source>
        <translation>MIDI port</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>送信速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>ファイルのタイミング（USB接続向け）</source>
        <translation>File timing (USB)</translation>
    </message>
    <message>
        <source>MIDIケーブルの速度（5ピンDIN接続向け）</source>
        <translation>MIDI cable speed (5-pin DIN)</translation>
    </message>
    <message>
        <source>メッセージ間隔を指定（ミリ秒）</source>
        <translation>Message gap (ms)</translation>
    </message>
    <message>
        <source>所要時間：約%1</source>
        <translation>Takes about %1</translation>
    </message>
    <message>
        <source>%1 / %2 バイト&#x3000;残り約%3</source>
        <translation>%1 / %2 bytes, about %3 left</translation>
    </message>
    <message>
        <source>送信</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>「送信」を押すとシンセへの送信を開始します。</source>
        <translation>Press &quot;Send&quot; to start sending to the synth.</translation>
    </message>
    <message>
        <source>MIDIポートが見つかりません。シンセの接続とMIDIサーバーを確認して下さい。</source>
        <translation>No MIDI port found. Check the synth&apos;s connection and the MIDI server.</translation>
    </message>
    <message>
        <source>何らかの理由で送信するデータを作成できません。再度試して下さい。</source>
        <translation>Cannot make the data to send. Try again.</translation>
    </message>
    <message>
        <source>送信中です…</source>
        <translation>Sending…</translation>
    </message>
    <message>
        <source>送信の準備中です…</source>
        <translation>Preparing to send…</translation>
    </message>
    <message>
        <source>MIDIポートを確認中です…</source>
        <translation>Checking the MIDI ports…</translation>
    </message>
    <message>
        <source>送信するデータを作成中です…</source>
        <translation>Making the data to send…</translation>
    </message>
    <message>
        <source>送信が完了しました。</source>
        <translation>Sent.</translation>
    </message>
    <message>
        <source>送信を中止しました。シンセへの登録は完了していません。</source>
        <translation>Sending stopped. The synth has not got the whole bank.</translation>
    </message>
    <message>
        <source>送信できませんでした。MIDIポートまたはMIDIサーバーが応答しません。</source>
        <translation>Cannot send: the MIDI port or the MIDI server does not answer.</translation>
    </message>
    <message>
        <source>送信中です。送信を中止しますか？</source>
        <translation>Sending. Stop sending?</translation>
    </message>
    <message>
        <source>MIDIサーバーが見つかりません。MIDIサーバーが起動しているか確認して下さい。</source>
        <translation>No MIDI server found. Check that the MIDI server is running.</translation>
    </message>
    <message>
        <source>送信先のMIDIポートが見つかりません。シンセの接続を確認し、「更新」を押して下さい。</source>
        <translation>The MIDI port is gone. Check the synth&apos;s connection and press &quot;Refresh&quot;.</translation>
    </message>
    <message>
        <source>MIDIポートを開けません。他のアプリケーションが使用していないか確認して下さい。</source>
        <translation>Cannot open the MIDI port. Check that no other program uses it.</translation>
    </message>
    <message>
        <source>送信中にMIDIサーバーが停止しました。シンセへの登録は完了していません。</source>
        <translation>The MIDI server stopped while sending. The synth has not got the whole bank.</translation>
    </message>
    <message>
        <source>MIDIサーバーが扱えない長さのメッセージがあるため送信できません。</source>
        <translation>Cannot send: a message is longer than the MIDI server accepts.</translation>
    </message>
    <message>
        <source>MIDIポートがデータを受け付けませんでした。シンセへの登録は完了していません。</source>
        <translation>The MIDI port refused the data. The synth has not got the whole bank.</translation>
    </message>
    <message>
        <source>何らかの理由で送信できませんでした。再度試して下さい。</source>
        <translation>Cannot send. Try again.</translation>
    </message>
    <message>
        <source>%1 / %2 バイト送信済み</source>
        <translation>%1 / %2 bytes sent</translation>
    </message>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1分%2秒</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>選択した音声を編集…</source>
        <translation>Edit Selected Sounds…</translation>
    </message>
    <message>
        <source>選択した音声を編集 - ZelkSampleConv</source>
        <translation>Edit Selected Sounds - ZelkSampleConv</translation>
    </message>
    <message>
        <source>選択した%1個の音声に、同じ編集を適用します。</source>
        <translation>Applies the same edit to the %1 chosen sounds.</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>値</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>適用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>編集をリセット</source>
        <translation>Reset Edits</translation>
    </message>
    <message>
        <source>編集のリセット</source>
        <translation>Edit reset</translation>
    </message>
    <message>
        <source>%1を%2個の音声に適用しました。</source>
        <translation>Applied %1. Sounds changed: %2.</translation>
    </message>
    <message>
        <source>%1を変更した音声はありません。</source>
        <translation>No sound&apos;s %1 changed.</translation>
    </message>
    <message>
        <source>バンクの音声%1個は%2を変更できないため、そのままです。</source>
        <translation>%1 bank sounds are left as they are: their %2 cannot change.</translation>
    </message>
    <message>
        <source>見つからない音声%1個には適用していません。</source>
        <translation>Not applied to %1 missing sounds.</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>ZelkSynth mini用サンプリング音声登録ツール「ZelkSampleConv」</source>
        <translation>ZelkSampleConv: sample sounds for the ZelkSynth mini</translation>
    </message>
    <message>
        <source>「サンプリング音声を埋め込んだMIDIファイル」を出力できます。
音声ファイル(%1)をドラッグしリストに追加、Delキーでリストから削除します。
合計50秒かつ32ファイルまで登録でき、MIDIへの埋め込み時に
24kHz, 7bit, モノラルへ圧縮します。</source>
        <translation>Writes a MIDI file with the sample sounds embedded.
Drag sound files (%1) onto the list; Del deletes.
Up to 32 files and 50 seconds in all; they are stored
as 24kHz, 7-bit, mono.</translation>
    </message>
    <message>
        <source>MIDIファイル
出力</source>
        <translation>Write
MIDI File</translation>
    </message>
    <message>
        <source>ここに音声ファイル(%1)をドラッグして下さい</source>
        <translation>Drag sound files (%1) here</translation>
    </message>
    <message>
        <source>00.00/50.00[秒]</source>
        <translation>00.00/50.00[s]</translation>
    </message>
    <message>
        <source>00/32[ファイル]</source>
        <translation>00/32[files]</translation>
    </message>
    <message>
        <source>対応外のファイルです。%1の音声ファイルとサンプルバンクに対応しています。</source>
        <translation>Unsupported file. %1 sound files and sample banks are supported.</translation>
    </message>
    <message>
        <source>ファイル数が多すぎます。登録できるのは32ファイルまでです。</source>
        <translation>Too many files. Up to 32 files can be registered.</translation>
    </message>
    <message>
        <source>音声が長すぎます。全ファイルの合計を50秒以内に収めて下さい。</source>
        <translation>Too long. Keep the total of all files within 50 seconds.</translation>
    </message>
    <message>
        <source>ファイルを追加しました。</source>
        <translation>Files added.</translation>
    </message>
    <message>
        <source>MIDIファイルの出力が完了しました。</source>
        <translation>MIDI file written.</translation>
    </message>
    <message>
        <source>MIDIファイルを出力中…</source>
        <translation>Writing the MIDI file…</translation>
    </message>
    <message>
        <source>読み込み中…</source>
        <translation>Reading…</translation>
    </message>
    <message>
        <source>読み込み中…（%1/%2ファイル）</source>
        <translation>Reading… (%1/%2 files)</translation>
    </message>
    <message>
        <source>何らかの理由でMIDIファイルを出力できません。再度試して下さい。</source>
        <translation>Cannot write the MIDI file. Try again.</translation>
    </message>
    <message>
        <source>何らかの理由でファイルを追加できません。再度試して下さい。</source>
        <translation>Cannot add the files. Try again.</translation>
    </message>
    <message>
        <source>何らかの理由で操作を完了できません。再度試して下さい。</source>
        <translation>Cannot complete the action. Try again.</translation>
    </message>
    <message>
        <source>削除しました。</source>
        <translation>Deleted.</translation>
    </message>
    <message>
        <source>全て削除しました。</source>
        <translation>All deleted.</translation>
    </message>
    <message>
        <source>移動しました。</source>
        <translation>Moved.</translation>
    </message>
    <message>
        <source>見つからない音声があります。%1個の音声を削除するか、ファイルを元の場所に戻して下さい。</source>
        <translation>Missing sounds: %1. Delete them or put their files back.</translation>
    </message>
    <message>
        <source>%1を元に戻しました。</source>
        <translation>Undid %1.</translation>
    </message>
    <message>
        <source>%1をやり直しました。</source>
        <translation>Redid %1.</translation>
    </message>
    <message>
        <source>出力先: %1</source>
        <translation>Written to: %1</translation>
    </message>
    <message>
        <source>ファイルの追加</source>
        <translation>Add files</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>全て削除</source>
        <translation>Delete all</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>無音の除去</source>
        <translation>Remove silence</translation>
    </message>
    <message>
        <source>%1を変更しました。</source>
        <translation>Changed %1.</translation>
    </message>
    <message>
        <source>リセット命令の設定</source>
        <translation>Reset message setting</translation>
    </message>
    <message>
        <source>再生コマンドの設定</source>
        <translation>Play command setting</translation>
    </message>
    <message>
        <source>音量の設定</source>
        <translation>Volume setting</translation>
    </message>
    <message>
        <source>見つかった音声</source>
        <translation>Found sounds</translation>
    </message>
    <message>
        <source>見つからなかった音声が%1個見つかりました。</source>
        <translation>Found %1 missing sounds.</translation>
    </message>
    <message>
        <source>書き出したバンクへの付け替え</source>
        <translation>Relink to the written bank</translation>
    </message>
    <message>
        <source>無音を詰めました。</source>
        <translation>Silence trimmed.</translation>
    </message>
    <message>
        <source>無音を詰めました。スロット%1は、しきい値を超える音がないため、音声全体を残しました。</source>
        <translation>Silence trimmed. Slot %1 has no sound above the threshold; the whole sound was kept.</translation>
    </message>
    <message>
        <source>無音を検出中…</source>
        <translation>Finding silence…</translation>
    </message>
    <message>
        <source>編集をリセットしました。</source>
        <translation>Edits reset.</translation>
    </message>
    <message>
        <source>編集: </source>
        <translation>Edits: </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>上へ移動</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>下へ移動</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>やり直す</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>開く…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>試聴…</source>
        <translation>Preview…</translation>
    </message>
    <message>
        <source>登録される音を再生</source>
        <translation>Play the sent sound</translation>
    </message>
    <message>
        <source>圧縮前の音を再生</source>
        <translation>Play the uncompressed sound</translation>
    </message>
    <message>
        <source>再生を停止</source>
        <translation>Stop playing</translation>
    </message>
    <message>
        <source>ファイルを開く</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>音声ファイル・サンプルバンク・プロジェクト (%1 *.mid *.MID *.zsc)</source>
        <translation>Sound files, sample banks, projects (%1 *.mid *.MID *.zsc)</translation>
    </message>
    <message>
        <source>音声ファイル (%1)</source>
        <translation>Sound files (%1)</translation>
    </message>
    <message>
        <source>WAVファイル (*.wav *.WAV)</source>
        <translation>WAV files (*.wav *.WAV)</translation>
    </message>
    <message>
        <source>サンプルバンク (*.mid *.MID)</source>
        <translation>Sample banks (*.mid *.MID)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>MIDIファイルの最初にリセット命令(ZelkSynth Reset)を挿入します。</source>
        <translation>Inserts a reset message (ZelkSynth Reset) at the start of the MIDI file.</translation>
    </message>
    <message>
        <source>MIDIファイルの最後に、音声の再生コマンドを挿入します。
サウンド番号順に、480tick(約1秒)ずつ音声を再生します。
音声はチャンネル1に出力されます。</source>
        <translation>Inserts commands at the end of the MIDI file that play the sounds,
in sound number order, 480 ticks (about 1 s) each,
on channel 1.</translation>
    </message>
    <message>
        <source>サンプリング音声の音量を5dB下げます。
音声圧縮方式(7bitのµ-Law)の性質により、音量が大きいとS/N比が下がり、ザラザラとした音になります。そのため、音量をある程度下げることを推奨しています。</source>
        <translation>Lowers the sample sounds&apos; volume by 5dB.
With 7-bit µ-law compression, loud sounds lose S/N and sound rough, so some lowering is recommended.</translation>
    </message>
    <message>
        <source>合計50秒のサンプルを登録できます。</source>
        <translation>Up to 50 seconds of samples in all.</translation>
    </message>
    <message>
        <source>最大32個のサンプルを登録できます。</source>
        <translation>Up to 32 samples.</translation>
    </message>
    <message>
        <source>表示言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>録音…</source>
        <translation>Record…</translation>
    </message>
    <message>
        <source>録音</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>入力デバイス:</source>
        <translation>Input device:</translation>
    </message>
    <message>
        <source>録音デバイスがありません</source>
        <translation>No input device</translation>
    </message>
    <message>
        <source>録音開始</source>
        <translation>Start recording</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>しきい値で開始 (dBFS):</source>
        <translation>Start at threshold (dBFS):</translation>
    </message>
    <message>
        <source>無音で停止 (秒):</source>
        <translation>Stop after silence (s):</translation>
    </message>
    <message>
        <source>しきい値を待っています…</source>
        <translation>Waiting for the threshold…</translation>
    </message>
    <message>
        <source>録音 %1 秒 / 残り %2 秒</source>
        <translation>Recorded %1 s / %2 s free</translation>
    </message>
    <message>
        <source>クリップ</source>
        <translation>Clip</translation>
    </message>
    <message>
        <source>録音中です</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>録音デバイス「%1」の形式を使えません</source>
        <translation>The format of input device &quot;%1&quot; cannot be used</translation>
    </message>
    <message>
        <source>録音を保存できません: %1 (%2)</source>
        <translation>Cannot save the recording: %1 (%2)</translation>
    </message>
    <message>
        <source>録音を書き込めません。それまでの録音は残しました: %1 (%2)</source>
        <translation>Cannot write the recording; what was recorded so far is kept: %1 (%2)</translation>
    </message>
    <message>
        <source>録音のフォルダを作れません: %1 (%2)</source>
        <translation>Cannot make the recordings folder: %1 (%2)</translation>
    </message>
    <message>
        <source>ディスクがいっぱいで録音を書き込めません。それまでの録音は残しました: %1</source>
        <translation>The disk is full; what was recorded so far is kept: %1</translation>
    </message>
    <message>
        <source>録音デバイスが使えなくなりました。それまでの録音は残しました</source>
        <translation>The input device is gone; what was recorded so far is kept</translation>
    </message>
    <message>
        <source>録音デバイス「%1」を開けません</source>
        <translation>Cannot open input device &quot;%1&quot;</translation>
    </message>
    <message>
        <source>録音中です。録音を残しますか?</source>
        <translation>Recording. Keep the recording?</translation>
    </message>
    <message>
        <source>合計が50秒を超えるため登録できない音声があります。%1個の音声を削除するか、ほかの音声を短くして下さい。</source>
        <translation>Sounds found without room in the 50 seconds: %1. Delete them or shorten others.</translation>
    </message>
    <message>
        <source>空きスロットがないため録音できません</source>
        <translation>No free slot: nothing can be recorded</translation>
    </message>
    <message>
        <source>残り時間がないため録音できません</source>
        <translation>No time left in the 50 seconds: nothing can be recorded</translation>
    </message>
    <message>
        <source>録音は一覧に入りませんでした。ファイルは残しました: %1 (%2)</source>
        <translation>The recording did not go into the list. Its file is kept: %1 (%2)</translation>
    </message>
    <message>
        <source>録音</source>
        <comment>the name of the folder that takes go to</comment>
        <translation>Recordings</translation>
    </message>
    <message>
        <source>ラウドネス %1 LUFS</source>
        <translation>Loudness %1 LUFS</translation>
    </message>
    <message>
        <source>ラウドネス 小さすぎて測定できません</source>
        <translation>Loudness: too quiet to measure</translation>
    </message>
    <message>
        <source>音量を揃える</source>
        <translation>Match loudness</translation>
    </message>
    <message>
        <source>自動（ピーク-1 dBFSまでで最大）</source>
        <translation>Auto (loudest with peaks up to -1 dBFS)</translation>
    </message>
    <message>
        <source>揃えるラウドネス（瞬時ラウドネスの最大値）。自動では、どの音声もピークが-1 dBFSを超えない範囲で最も大きく揃えます。</source>
        <translation>The loudness to match (the highest momentary loudness). Auto matches at the loudest level at which no sound peaks above -1 dBFS.</translation>
    </message>
    <message>
        <source>ラウドネスを測定しています…</source>
        <translation>Measuring loudness…</translation>
    </message>
    <message>
        <source>ピークが-1 dBFSに達するため、目標まで上げていない音声: %1</source>
        <translation>Not raised to the target, as their peak reaches -1 dBFS: %1</translation>
    </message>
    <message>
        <source>音量の範囲（±48 dB）を超えるため、目標に届かない音声: %1</source>
        <translation>Short of the target, as it lies beyond the gain&apos;s range (±48 dB): %1</translation>
    </message>
    <message>
        <source>小さすぎて測定できないため、そのままの音声: %1</source>
        <translation>Left as they are, too quiet to measure: %1</translation>
    </message>
    <message>
        <source>音量揃え</source>
        <translation>Loudness matching</translation>
    </message>
    <message>
        <source>%1個の音声の音量を%2 LUFSに揃えました。</source>
        <translation>Matched the loudness of %1 sounds to %2 LUFS.</translation>
    </message>
    <message>
        <source>%1個は目標まで上げていません。</source>
        <translation>%1 of them not raised to the target.</translation>
    </message>
    <message>
        <source>小さすぎて測定できない音声%1個は、そのままです。</source>
        <translation>%1 sounds too quiet to measure are left as they are.</translation>
    </message>
    <message>
        <source>分割…</source>
        <translation>Slice…</translation>
    </message>
    <message>
        <source>音声をヒット位置・等分・拍で分割し、複数のスロットに登録します。</source>
        <translation>Cuts the sound at its hits, into equal parts or on a beat grid, and registers the slices in several slots.</translation>
    </message>
    <message>
        <source>分割 - ZelkSampleConv</source>
        <translation>Slice - ZelkSampleConv</translation>
    </message>
    <message>
        <source>分割の方法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>ヒット位置で分割</source>
        <translation>At the hits</translation>
    </message>
    <message>
        <source>等分</source>
        <translation>Equal parts</translation>
    </message>
    <message>
        <source>拍で分割</source>
        <translation>On the beat</translation>
    </message>
    <message>
        <source>感度 (立ち上がり)</source>
        <translation>Sensitivity (rise)</translation>
    </message>
    <message>
        <source>音量がこの値以上急に上がった所をヒットとみなします。小さくすると弱い音も分割します。</source>
        <translation>A hit is where the level suddenly rises by at least this much. Lower it to cut at softer hits too.</translation>
    </message>
    <message>
        <source>分割数</source>
        <translation>Parts</translation>
    </message>
    <message>
        <source>テンポ</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source> BPM</source>
        <translation> BPM</translation>
    </message>
    <message>
        <source>音符</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>%1分音符</source>
        <translation>1/%1 note</translation>
    </message>
    <message>
        <source>スライスごとに短いフェード (クリック防止)</source>
        <translation>A short fade on each slice (against clicks)</translation>
    </message>
    <message>
        <source>スライス: %1個    登録後の空きスロット: %2</source>
        <translation>Slices: %1    Free slots afterwards: %2</translation>
    </message>
    <message>
        <source>分割して登録</source>
        <translation>Slice and register</translation>
    </message>
    <message>
        <source>分割</source>
        <translation>Slicing</translation>
    </message>
    <message>
        <source>音声を%1個のスロットに分割しました。</source>
        <translation>Sliced the sound into %1 slots.</translation>
    </message>
    <message>
        <source>スロットが32個を超えるため分割できません。分割数を減らすか、ほかの音声を削除して下さい。</source>
        <translation>Cannot slice: there would be more than 32 slots. Make fewer slices or delete other sounds.</translation>
    </message>
    <message>
        <source>スライスが1個のため分割できません。</source>
        <translation>Cannot slice: there is only one slice.</translation>
    </message>
    <message>
        <source>音声を読み込めないため分割できません。</source>
        <translation>Cannot slice: the sound cannot be read.</translation>
    </message>
    <message>
        <source>処理中のため分割できません。しばらくしてからもう一度お試し下さい。</source>
        <translation>Cannot slice while work is under way. Please try again in a moment.</translation>
    </message>
    <message>
        <source>▶ スライスを再生 (Space、N: 次、Shift+N: 前)</source>
        <translation>▶ Play the slice (Space, N: next, Shift+N: previous)</translation>
    </message>
    <message>
        <source>上書きしたバンクの元の音声はもうないため、これより前の操作は元に戻せません。</source>
        <translation>The bank written over no longer holds its former sounds, so nothing before this can be undone.</translation>
    </message>
    <message>
        <source>ファイルが途中で切れています（ヘッダーの%2フレームのうち%1フレームしかありません）。</source>
        <translation>The file is cut off: it holds %1 of the %2 frames its header gives.</translation>
    </message>
    <message>
        <source>音声</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>MIDIファイルを出力…</source>
        <translation>Export MIDI File…</translation>
    </message>
    <message>
        <source>ZelkSampleConvを終了</source>
        <translation>Quit ZelkSampleConv</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About ZelkSampleConv</translation>
    </message>
    <message>
        <source>ZelkSampleConvについて</source>
        <translation>About ZelkSampleConv</translation>
    </message>
    <message>
        <source>ZelkSampleConv %1
ZelkSynth mini用サンプリング音声登録ツール

ライセンス: GNU General Public License 第3版以降 (GPL-3.0-or-later)
このプログラムは無保証です。

使用しているライブラリ:
%2</source>
        <translation>ZelkSampleConv %1
Sampled-sound registration tool for the ZelkSynth mini

License: GNU General Public License, version 3 or later (GPL-3.0-or-later)
This program comes with no warranty.

Libraries used:
%2</translation>
    </message>
    <message>
        <source>ZelkSampleConvの使い方</source>
        <translation>ZelkSampleConv Usage</translation>
    </message>
    <message>
        <source>音声が50秒を超えています。1つの音声は50秒以内に収めて下さい。</source>
        <translation>The sound is longer than 50 seconds. Keep each sound within 50 seconds.</translation>
    </message>
    <message>
        <source>変わっているバンクの音声が%1個あります。</source>
        <translation> Changed bank sounds: %1.</translation>
    </message>
    <message>
        <source>トリミングの範囲より短くなった音声が%1個あります。</source>
        <translation> Sounds shorter than their trim: %1.</translation>
    </message>
    <message>
        <source>合計が50秒を超えるため登録できない音声が%1個あります。</source>
        <translation> Sounds without room in the 50 seconds: %1.</translation>
    </message>
    <message>
        <source>音声は見つかりましたが、トリミングの範囲より短くなっています。</source>
        <translation>The sound was found, but it is now shorter than its trim.</translation>
    </message>
    <message>
        <source>変わっているバンクの音声があります。%1個の音声を削除するか、ファイルを探す…で選び直して下さい。</source>
        <translation>Changed bank sounds: %1. Delete them or choose them again with Find File….</translation>
    </message>
    <message>
        <source>トリミングの範囲より短くなった音声があります。%1個の音声を削除するか、ファイルを探す…で選び直して下さい。</source>
        <translation>Sounds shorter than their trim: %1. Delete them or choose them again with Find File….</translation>
    </message>
    <message>
        <source>変更されたファイルの読み直し</source>
        <translation>Reread changed files</translation>
    </message>
    <message>
        <source>ファイルが変更された音声が%1個あり、読み直しました。</source>
        <translation>Files changed on disk: %1 sounds read again.</translation>
    </message>
</context>
</TS>
