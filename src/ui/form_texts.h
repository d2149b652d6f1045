#pragma once
// The captions, labels, list entries, file filters and messages of the two windows, as Shift-JIS
// bytes (the text beside each). The windows turn them into screen text with FromSjis; the bytes
// stay the source, so a character such as "－" (0x81 0x7C) is shown as code page 932 maps it.
// A filter is "description|patterns|description|patterns...", as the file dialogs take it.
#include <string_view>

namespace zelvane::form_texts {

// The main window; "%1" stands for the build's version, which the design spelt "1.61".
// Ｚｅｌｖａｎｅコンバーター(Ver%1)
inline constexpr std::string_view kForm1Caption =
    "\x82y\x82\x85\x82\x8C\x82\x96\x82\x81\x82\x8E\x82\x85\x83R\x83\x93\x83o\x81[\x83^\x81[(Ver%"
    "1)";
// 入力ファイルを指定して下さい(txt)
inline constexpr std::string_view kInputLabel =
    "\x93\xFC\x97\xCD\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8Ew\x92\xE8\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2(txt)";
// 参照(&I)...
inline constexpr std::string_view kBrowseInput = "\x8EQ\x8F\xC6(&I)...";
// 出力ファイルを指定して下さい（ｈｔｍｌ）
inline constexpr std::string_view kOutputLabel =
    "\x8Fo\x97\xCD\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8Ew\x92\xE8\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81i\x82\x88\x82\x94"
    "\x82\x8D\x82\x8C\x81j";
// 参照(&O)...
inline constexpr std::string_view kBrowseOutput = "\x8EQ\x8F\xC6(&O)...";
// InternetExplorer用ファイルを出力する
inline constexpr std::string_view kWantIE =
    "InternetExplorer\x97p\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8Fo\x97\xCD\x82\xB7\x82\xE9";
// NetscapeNavigator用ファイルを出力する
inline constexpr std::string_view kWantNN =
    "NetscapeNavigator\x97p\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8Fo\x97\xCD\x82\xB7\x82\xE9";
// Operaにふりがなを出さない
inline constexpr std::string_view kOperaNoRuby =
    "Opera\x82\xC9\x82\xD3\x82\xE8\x82\xAA\x82\xC8\x82\xF0\x8Fo\x82\xB3\x82\xC8\x82\xA2";
// ブラウザタイトルを入力して下さい（全角20文字以内）
inline constexpr std::string_view kTitleLabel =
    "\x83u\x83\x89\x83"
    "E\x83U\x83^\x83"
    "C\x83g\x83\x8B\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81i\x91S\x8Ap2"
    "0\x95\xB6\x8E\x9A\x88\xC8\x93\xE0\x81j";
// 横書きファイルを出力する
inline constexpr std::string_view kWantHorizontal =
    "\x89\xA1\x8F\x91\x82\xAB\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8Fo\x97\xCD\x82\xB7\x82\xE9";
// 変換(&C)
inline constexpr std::string_view kConvert = "\x95\xCF\x8A\xB7(&C)";
// 書式設定(&S)
inline constexpr std::string_view kFormatSettings = "\x8F\x91\x8E\xAE\x90\xDD\x92\xE8(&S)";
// 終了(&E)
inline constexpr std::string_view kExit = "\x8FI\x97\xB9(&E)";
// ﾃｷｽﾄ(*.txt)|*.txt
inline constexpr std::string_view kTextFilter = "\xC3\xB7\xBD\xC4(*.txt)|*.txt";
inline constexpr std::string_view kHtmlFilter =
    "HTML(*.htm,*.html,*.shtm,*.shtml)|*.htm;*.html;*.shtm;*.shtml";

// The main window's parts for today's readers: the two editions, what the input was found to be
// ("%1" and "%2" stand for the encoding and the notation), the page in the browser, the warnings
// of a conversion, and the folder of a start from the desktop menu.
// 縦書きHTML5版を出力する
inline constexpr std::string_view kWantModern =
    "\x8F"
    "c\x8F\x91\x82\xABHTML5\x94\xC5\x82\xF0\x8Fo\x97\xCD\x82\xB7\x82\xE9";
// EPUB版を出力する
inline constexpr std::string_view kWantEpub = "EPUB\x94\xC5\x82\xF0\x8Fo\x97\xCD\x82\xB7\x82\xE9";
// 文字コード：%1　記法：%2
inline constexpr std::string_view kInputKind =
    "\x95\xB6\x8E\x9A\x83R\x81[\x83h\x81"
    "F%1\x81@\x8BL\x96@\x81"
    "F%2";
// 不明
inline constexpr std::string_view kUnknownKind = "\x95s\x96\xBE";
// 青空文庫
inline constexpr std::string_view kAozoraNotation = "\x90\xC2\x8B\xF3\x95\xB6\x8C\xC9";
// The notations the input may be read in, the first found by itself. 記法を判定, Zelvane,
// カクヨム, 小説家になろう, pixiv
inline constexpr std::string_view kFoundNotation = "\x8BL\x96@\x82\xF0\x94\xBB\x92\xE8";
inline constexpr std::string_view kZelvaneNotation = "Zelvane";
inline constexpr std::string_view kKakuyomuNotation = "\x83J\x83N\x83\x88\x83\x80";
inline constexpr std::string_view kNarouNotation =
    "\x8F\xAC\x90\xE0\x89\xC6\x82\xC9\x82\xC8\x82\xEB\x82\xA4";
inline constexpr std::string_view kPixivNotation = "pixiv";
// ブラウザで開く(&B)
inline constexpr std::string_view kOpenInBrowser =
    "\x83u\x83\x89\x83"
    "E\x83U\x82\xC5\x8AJ\x82\xAD(&B)";
// 警告
inline constexpr std::string_view kWarningsLabel = "\x8Cx\x8D\x90";
// ほか%1件
inline constexpr std::string_view kMoreWarnings = "\x82\xD9\x82\xA9%1\x8C\x8F";
// ユーザーフォルダが作れません：
inline constexpr std::string_view kUserFolderCannotMake =
    "\x83\x86\x81[\x83U\x81[\x83t\x83H\x83\x8B\x83_"
    "\x82\xAA\x8D\xEC\x82\xEA\x82\xDC\x82\xB9\x82\xF1\x81"
    "F";

// The preview of the standard file beside the main window's controls; "%1" and "%2" are page
// numbers.
// プレビュー
inline constexpr std::string_view kPreviewGroup = "\x83v\x83\x8C\x83r\x83\x85\x81[";
// 前頁(&P)
inline constexpr std::string_view kPreviousPage = "\x91O\x95\xC5(&P)";
// 次頁(&N)
inline constexpr std::string_view kNextPage = "\x8E\x9F\x95\xC5(&N)";
// %1頁
inline constexpr std::string_view kPageNumber = "%1\x95\xC5";
// %1～%2頁
inline constexpr std::string_view kPageRange = "%1\x81`%2\x95\xC5";
// （全%1頁）
inline constexpr std::string_view kPageTotal = "\x81i\x91S%1\x95\xC5\x81j";

// The format settings dialog: frame and buttons
// 書式設定
inline constexpr std::string_view kForm2Caption = "\x8F\x91\x8E\xAE\x90\xDD\x92\xE8";
// ＯＫ
inline constexpr std::string_view kOk = "\x82n\x82j";
// キャンセル
inline constexpr std::string_view kCancel = "\x83L\x83\x83\x83\x93\x83Z\x83\x8B";
// 書式読込
inline constexpr std::string_view kLoadSettings = "\x8F\x91\x8E\xAE\x93\xC7\x8D\x9E";
// 書式書込
inline constexpr std::string_view kSaveSettings = "\x8F\x91\x8E\xAE\x8F\x91\x8D\x9E";
// タイトル
inline constexpr std::string_view kTabTitles =
    "\x83^\x83"
    "C\x83g\x83\x8B";
// 色
inline constexpr std::string_view kTabColors =
    "\x90"
    "F";
// リンク
inline constexpr std::string_view kTabLinks = "\x83\x8A\x83\x93\x83N";
// 後書き
inline constexpr std::string_view kTabAfterword = "\x8C\xE3\x8F\x91\x82\xAB";
// 本文
inline constexpr std::string_view kTabBody = "\x96{\x95\xB6";

// Shared by the groups of several tabs
// フォント
inline constexpr std::string_view kFontLabel = "\x83t\x83H\x83\x93\x83g";
// 太字
inline constexpr std::string_view kBold = "\x91\xBE\x8E\x9A";
// 斜体
inline constexpr std::string_view kItalic = "\x8E\xCE\x91\xCC";
// サイズ
inline constexpr std::string_view kSizeLabel =
    "\x83T\x83"
    "C\x83Y";
inline constexpr std::string_view kSizeScale = "1  2  3  4  5  6  7";
// 位置
inline constexpr std::string_view kPlace = "\x88\xCA\x92u";
// 左側
inline constexpr std::string_view kLeft = "\x8D\xB6\x91\xA4";
// 中央
inline constexpr std::string_view kCentre = "\x92\x86\x89\x9B";
// 右側
inline constexpr std::string_view kRight =
    "\x89"
    "E\x91\xA4";
// 罫線長さ
inline constexpr std::string_view kRuleLengthLabel = "\x8Cr\x90\xFC\x92\xB7\x82\xB3";

// The eight entries of every font box, the first one empty
// ＭＳ ゴシック,Osaka－等幅,等幅ゴシック,中ゴシック体
inline constexpr std::string_view kFontGothic =
    "\x82l\x82r \x83S\x83V\x83"
    "b\x83N,Osaka\x81|\x93\x99\x95\x9D,\x93\x99\x95\x9D\x83S\x83V\x83"
    "b\x83N,\x92\x86\x83S\x83V\x83"
    "b\x83N\x91\xCC";
// ＭＳ 明朝,等幅明朝,リュウミンライト-KL-等幅,Osaka－等幅
inline constexpr std::string_view kFontMincho =
    "\x82l\x82r \x96\xBE\x92\xA9,\x93\x99\x95\x9D\x96\xBE\x92\xA9,\x83\x8A\x83\x85\x83"
    "E\x83~\x83\x93\x83\x89\x83"
    "C\x83g-KL-\x93\x99\x95\x9D,Osaka\x81|\x93\x99\x95\x9D";
// ＭＳ Ｐゴシック,Osaka,平成角ゴシック
inline constexpr std::string_view kFontProportionalGothic =
    "\x82l\x82r \x82o\x83S\x83V\x83"
    "b\x83N,Osaka,\x95\xBD\x90\xAC\x8Ap\x83S\x83V\x83"
    "b\x83N";
// ＭＳ Ｐ明朝,平成明朝,細明朝体,Osaka,RyuminLightKL
inline constexpr std::string_view kFontProportionalMincho =
    "\x82l\x82r "
    "\x82o\x96\xBE\x92\xA9,\x95\xBD\x90\xAC\x96\xBE\x92\xA9,\x8D\xD7\x96\xBE\x92\xA9\x91\xCC,Osaka,"
    "RyuminLightKL";
inline constexpr std::string_view kFontCourier = "Courier New,Courier,monospace";
inline constexpr std::string_view kFontTimes = "Times New Roman,Times,Times Roman,serif";
inline constexpr std::string_view kFontArial = "Arial,Helvetica,sans-serif";

// Tab "タイトル"
// メインタイトル
inline constexpr std::string_view kMainTitleGroup =
    "\x83\x81\x83"
    "C\x83\x93\x83^\x83"
    "C\x83g\x83\x8B";
// 文書タイトル
inline constexpr std::string_view kDocumentTitleLabel =
    "\x95\xB6\x8F\x91\x83^\x83"
    "C\x83g\x83\x8B";
// サブタイトル
inline constexpr std::string_view kSubTitleGroup =
    "\x83T\x83u\x83^\x83"
    "C\x83g\x83\x8B";
// サブタイトル２
inline constexpr std::string_view kSubTitle2Group =
    "\x83T\x83u\x83^\x83"
    "C\x83g\x83\x8B\x82Q";
// 罫線
inline constexpr std::string_view kRuleGroup = "\x8Cr\x90\xFC";

// Tab "色"
// メインタイトル色
inline constexpr std::string_view kMainTitleColor =
    "\x83\x81\x83"
    "C\x83\x93\x83^\x83"
    "C\x83g\x83\x8B\x90"
    "F";
// サブタイトル色
inline constexpr std::string_view kSubTitleColor =
    "\x83T\x83u\x83^\x83"
    "C\x83g\x83\x8B\x90"
    "F";
// サブタイトル２色
inline constexpr std::string_view kSubTitle2Color =
    "\x83T\x83u\x83^\x83"
    "C\x83g\x83\x8B\x82Q\x90"
    "F";
// 本文色
inline constexpr std::string_view kTextColor =
    "\x96{\x95\xB6\x90"
    "F";
// 背景色
inline constexpr std::string_view kBgColor =
    "\x94w\x8Ci\x90"
    "F";
// リンク文字色
inline constexpr std::string_view kLinkColor =
    "\x83\x8A\x83\x93\x83N\x95\xB6\x8E\x9A\x90"
    "F";
// 選択文字色
inline constexpr std::string_view kALinkColor =
    "\x91I\x91\xF0\x95\xB6\x8E\x9A\x90"
    "F";
// 読込済リンク色
inline constexpr std::string_view kVLinkColor =
    "\x93\xC7\x8D\x9E\x8D\xCF\x83\x8A\x83\x93\x83N\x90"
    "F";
// 後書文色
inline constexpr std::string_view kAfterwordColor =
    "\x8C\xE3\x8F\x91\x95\xB6\x90"
    "F";
// 背景イメージ
inline constexpr std::string_view kBackgroundImageLabel =
    "\x94w\x8Ci\x83"
    "C\x83\x81\x81[\x83W";
// 参照(&G)...
inline constexpr std::string_view kBrowseBackground = "\x8EQ\x8F\xC6(&G)...";
// 明５
inline constexpr std::string_view kBrightness5 = "\x96\xBE\x82T";
// 明４
inline constexpr std::string_view kBrightness4 = "\x96\xBE\x82S";
// 明３
inline constexpr std::string_view kBrightness3 = "\x96\xBE\x82R";
// 明２
inline constexpr std::string_view kBrightness2 = "\x96\xBE\x82Q";
// 明１
inline constexpr std::string_view kBrightness1 = "\x96\xBE\x82P";
// 明０
inline constexpr std::string_view kBrightness0 = "\x96\xBE\x82O";
// フルカラー(&F)
inline constexpr std::string_view kFullColor = "\x83t\x83\x8B\x83J\x83\x89\x81[(&F)";

// Tab "リンク"
// 文書外リンク１
inline constexpr std::string_view kLink1Group = "\x95\xB6\x8F\x91\x8AO\x83\x8A\x83\x93\x83N\x82P";
// 文書外リンク２
inline constexpr std::string_view kLink2Group = "\x95\xB6\x8F\x91\x8AO\x83\x8A\x83\x93\x83N\x82Q";
// テキスト
inline constexpr std::string_view kLinkTextLabel =
    "\x83"
    "e\x83L\x83X\x83g";
// 文内位置
inline constexpr std::string_view kLinkPlace = "\x95\xB6\x93\xE0\x88\xCA\x92u";
// 文頭
inline constexpr std::string_view kDocumentStart = "\x95\xB6\x93\xAA";
// 文末
inline constexpr std::string_view kDocumentEnd = "\x95\xB6\x96\x96";
// リンク先
inline constexpr std::string_view kLinkTargetLabel = "\x83\x8A\x83\x93\x83N\x90\xE6";
// 参照(&L)...
inline constexpr std::string_view kBrowseLink1 = "\x8EQ\x8F\xC6(&L)...";
// 参照(&M)...
inline constexpr std::string_view kBrowseLink2 = "\x8EQ\x8F\xC6(&M)...";
// 同一位置の時の改行あり
inline constexpr std::string_view kLinkBreak =
    "\x93\xAF\x88\xEA\x88\xCA\x92u\x82\xCC\x8E\x9E\x82\xCC\x89\xFC\x8Ds\x82\xA0\x82\xE8";
// 文書内リンク
inline constexpr std::string_view kInDocumentLinksGroup =
    "\x95\xB6\x8F\x91\x93\xE0\x83\x8A\x83\x93\x83N";
// 文書頭へのリンク
inline constexpr std::string_view kTopLinkLabel =
    "\x95\xB6\x8F\x91\x93\xAA\x82\xD6\x82\xCC\x83\x8A\x83\x93\x83N";
// 次項へのリンク
inline constexpr std::string_view kNextLinkLabel =
    "\x8E\x9F\x8D\x80\x82\xD6\x82\xCC\x83\x8A\x83\x93\x83N";
// 前頁へのリンク
inline constexpr std::string_view kPrevPageLinkLabel =
    "\x91O\x95\xC5\x82\xD6\x82\xCC\x83\x8A\x83\x93\x83N";

// Tab "後書き"
// 後書きファイル名
inline constexpr std::string_view kAfterwordFileLabel =
    "\x8C\xE3\x8F\x91\x82\xAB\x83t\x83@\x83"
    "C\x83\x8B\x96\xBC";
// 参照(&T)...
inline constexpr std::string_view kBrowseAfterword = "\x8EQ\x8F\xC6(&T)...";
// インデント
inline constexpr std::string_view kIndent =
    "\x83"
    "C\x83\x93\x83"
    "f\x83\x93\x83g";
// なし
inline constexpr std::string_view kIndentNone = "\x82\xC8\x82\xB5";
// あり
inline constexpr std::string_view kIndentOn = "\x82\xA0\x82\xE8";

// Tab "本文"
// 行数
inline constexpr std::string_view kLinesPerPageLabel = "\x8Ds\x90\x94";
// 文字数
inline constexpr std::string_view kCharsPerLineLabel = "\x95\xB6\x8E\x9A\x90\x94";
// 段間
inline constexpr std::string_view kColumnGapLabel = "\x92i\x8A\xD4";
inline constexpr std::string_view kColumnGapScale = "1  2  3  4  5  6  7  8  9  10";
// ゴシック
inline constexpr std::string_view kGothic =
    "\x83S\x83V\x83"
    "b\x83N";
// 明朝
inline constexpr std::string_view kMincho = "\x96\xBE\x92\xA9";
// 空行を出力しない
inline constexpr std::string_view kSkipBlankLines =
    "\x8B\xF3\x8Ds\x82\xF0\x8Fo\x97\xCD\x82\xB5\x82\xC8\x82\xA2";
// 標準・横書きにルビを出力しない
inline constexpr std::string_view kNoRubyPlain =
    "\x95W\x8F\x80\x81"
    "E\x89\xA1\x8F\x91\x82\xAB\x82\xC9\x83\x8B\x83r\x82\xF0\x8Fo\x97\xCD\x82\xB5\x82\xC8\x82\xA2";
// 標準ファイルの文字サイズ
inline constexpr std::string_view kFontSizeGroup =
    "\x95W\x8F\x80\x83t\x83@\x83"
    "C\x83\x8B\x82\xCC\x95\xB6\x8E\x9A\x83T\x83"
    "C\x83Y";
// デフォルト(Win:16px MacIE5:14px NoCSS:size4)
inline constexpr std::string_view kFontSizeDefault =
    "\x83"
    "f\x83t\x83H\x83\x8B\x83g(Win:16px MacIE5:14px NoCSS:size4)";
// 指定(各自の責任において変更して下さい)
inline constexpr std::string_view kFontSizeSpecified =
    "\x8Ew\x92\xE8(\x8A"
    "e\x8E\xA9\x82\xCC\x90\xD3\x94"
    "C\x82\xC9\x82\xA8\x82\xA2\x82\xC4\x95\xCF\x8DX\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2)";
inline constexpr std::string_view kFontSizePxLabel = "Win/Mac";
// CSS未対応
inline constexpr std::string_view kFontSizeNoCssLabel = "CSS\x96\xA2\x91\xCE\x89\x9E";

// Tab "改ページ"
// 改ページ
inline constexpr std::string_view kPageBreak = "\x89\xFC\x83y\x81[\x83W";
// 本文ウインドウ 幅
inline constexpr std::string_view kWindowWidthLabel =
    "\x96{\x95\xB6\x83"
    "E\x83"
    "C\x83\x93\x83h\x83"
    "E \x95\x9D";
// 高さ
inline constexpr std::string_view kWindowHeightLabel = "\x8D\x82\x82\xB3";
// 頁数出力
inline constexpr std::string_view kPageNumbers = "\x95\xC5\x90\x94\x8Fo\x97\xCD";
// 改頁ウインドウ出力
inline constexpr std::string_view kPageWindow =
    "\x89\xFC\x95\xC5\x83"
    "E\x83"
    "C\x83\x93\x83h\x83"
    "E\x8Fo\x97\xCD";
// イメージ使用
inline constexpr std::string_view kPageWindowImages =
    "\x83"
    "C\x83\x81\x81[\x83W\x8Eg\x97p";

// File dialogs of the format settings dialog
// ｲﾒｰｼﾞ(*.gif,*jpeg,*.jpg,*.png)|*.gif;*jpeg;*.jpg;*png|HTML(*htm,*.html)|*.htm;*.html;*.shtm;*.shtml|ﾃｷｽﾄ(*.txt)|*.txt|全ﾌｧｲﾙ(*.*)|*.*
inline constexpr std::string_view kBrowseFilter =
    "\xB2\xD2\xB0\xBC\xDE(*.gif,*jpeg,*.jpg,*.png)|*.gif;*jpeg;*.jpg;*png|HTML(*htm,*.html)|*.htm;*"
    ".html;*.shtm;*.shtml|\xC3\xB7\xBD\xC4(*.txt)|*.txt|\x91S\xCC\xA7\xB2\xD9(*.*)|*.*";
// 設定ﾌｧｲﾙ(*.ini)|*.ini
inline constexpr std::string_view kSettingsFilter = "\x90\xDD\x92\xE8\xCC\xA7\xB2\xD9(*.ini)|*.ini";

// Messages of the format settings dialog
// 背景ファイルがイメージでありません\n設定しなおして下さい
inline constexpr std::string_view kBackgroundNotImage =
    "\x94w\x8Ci\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x83"
    "C\x83\x81\x81["
    "\x83W\x82\xC5\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\n\x90\xDD\x92\xE8\x82\xB5\x82\xC8\x82"
    "\xA8\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2";
// 後書きファイルがテキストでありません\n設定しなおして下さい
inline constexpr std::string_view kAfterwordNotText =
    "\x8C\xE3\x8F\x91\x82\xAB\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x83"
    "e\x83L\x83X\x83g\x82\xC5\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\n\x90\xDD\x92\xE8\x82\xB5\x82"
    "\xC8\x82\xA8\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2";
// iniファイル読み込みエラー
inline constexpr std::string_view kSettingsReadError =
    "ini\x83t\x83@\x83"
    "C\x83\x8B\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x83G\x83\x89\x81[";

}  // namespace zelvane::form_texts
