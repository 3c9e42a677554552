// The columns of the sheet-definition tables and the members of the rows
// that hold them: one table for the database's rows and the definitions
// written as text. Portable.
#pragma once

#include <string>

#include "tools/sheetgen/sheet_generator.h"

// A column of a table and the member of the row type it holds.
template <class Row>
struct DefinitionColumn {
  // A text column sets only `text` and leaves `number` null, so each column has exactly one of the
  // two pointers, and TakeColumns chooses between copying and parsing by which one is set.
  DefinitionColumn(const char* n, std::string Row::*t) : name(n), text(t) {}
  // A number column's text must pass ParseWhole in TakeColumns, so an empty value or a value that
  // is not a whole number stops the whole definition.
  DefinitionColumn(const char* n, int Row::*i) : name(n), number(i) {}
  // Compared byte for byte with the column names read from the text, so the full-width letters
  // must be written in the file exactly as they are here.
  const char* name;
  std::string Row::*text = nullptr;
  int Row::*number = nullptr;
};

// MUPA_PAP beside イメージ割合 (a double a resolution, kept apart).
inline const DefinitionColumn<SheetPaperRow> kPaperColumns[] = {
    {"ＯＣＲコード", &SheetPaperRow::side},          {"ＯＣＲ用紙名", &SheetPaperRow::name},
    {"テーブル", &SheetPaperRow::outputTable},       {"用紙サイズ", &SheetPaperRow::paperSize},
    {"用紙方向", &SheetPaperRow::orientation},       {"ＩＮＴ１", &SheetPaperRow::userWidth},
    {"ＩＮＴ２", &SheetPaperRow::userHeight},        {"LINESTYLE", &SheetPaperRow::compensationMode},
    {"補正Ｘ余白", &SheetPaperRow::markMarginX},     {"補正Ｙ余白", &SheetPaperRow::markMarginY},
    {"横シフト", &SheetPaperRow::gridShiftX},        {"縦シフト", &SheetPaperRow::gridShiftY},
    {"ノイズサイズ", &SheetPaperRow::noiseSize},     {"予備１", &SheetPaperRow::scanType},
    {"予備２", &SheetPaperRow::errorSetting},        {"予備３", &SheetPaperRow::keyNumbering},
    {"テーブル作成", &SheetPaperRow::createTable},   {"既存データ", &SheetPaperRow::existingData},
    {"ＩＮＴ６", &SheetPaperRow::keepImage},         {"ＩＮＴ９", &SheetPaperRow::blankAreas},
    {"罫線", &SheetPaperRow::ruledLines},            {"比較用イメージ出力", &SheetPaperRow::recordImages},
};

// The field row has no column that is read apart from this table: DefinitionFromRows reads
// MUPA_FLD rows through TakeColumns alone, and a column of the text missing from this list is
// ignored.
inline const DefinitionColumn<SheetFieldRow> kFieldColumns[] = {
    {"ＯＣＲコード", &SheetFieldRow::side},      {"領域コード", &SheetFieldRow::code},
    {"領域名", &SheetFieldRow::name},            {"タイトル", &SheetFieldRow::title},
    {"Ｘ座標", &SheetFieldRow::x},               {"Ｙ座標", &SheetFieldRow::y},
    {"文字数", &SheetFieldRow::count},           {"横幅", &SheetFieldRow::boxWidth},
    {"高さ", &SheetFieldRow::boxHeight},         {"Ｂサイズ", &SheetFieldRow::gap},
    {"編集", &SheetFieldRow::edit},              {"タイプ", &SheetFieldRow::type},
    {"マーク型", &SheetFieldRow::markType},      {"しきい値", &SheetFieldRow::threshold},
    {"配列開始", &SheetFieldRow::firstMember},   {"配列個数", &SheetFieldRow::arrayCount},
    {"配列行間", &SheetFieldRow::arrayGap},      {"背景色", &SheetFieldRow::shape},
    {"重ね文字", &SheetFieldRow::overlay},       {"変換条件", &SheetFieldRow::condition},
    {"文字型", &SheetFieldRow::charType},        {"少数部桁数", &SheetFieldRow::decimals},
    {"空白不可", &SheetFieldRow::required},      {"有効文字種", &SheetFieldRow::mask},
    {"最小値", &SheetFieldRow::minimum},         {"最大値", &SheetFieldRow::maximum},
};

// MUPA_HMK beside コード (text, "01" to "03").
inline const DefinitionColumn<SheetMarkRow> kMarkColumns[] = {
    {"ＯＣＲコード", &SheetMarkRow::side}, {"Ｘ１", &SheetMarkRow::x1},  {"Ｙ１", &SheetMarkRow::y1},
    {"Ｘ２", &SheetMarkRow::x2},           {"Ｙ２", &SheetMarkRow::y2},  {"Ｘ３", &SheetMarkRow::x3},
    {"Ｙ３", &SheetMarkRow::y3},           {"横幅", &SheetMarkRow::width}, {"高さ", &SheetMarkRow::height},
};

// Read through TakeColumns alone, like the fields, so a MUPA_IDX column of the text missing from
// this list is dropped without an error.
inline const DefinitionColumn<SheetKeyRow> kKeyColumns[] = {
    {"ＯＣＲコード", &SheetKeyRow::side}, {"ＩＤＸコード", &SheetKeyRow::code},
    {"項目名", &SheetKeyRow::name},       {"タイトル", &SheetKeyRow::title},
    {"文字数", &SheetKeyRow::width},      {"初期値", &SheetKeyRow::initial},
};

// MUPA_LIN beside LINSTYLE (one character).
inline const DefinitionColumn<SheetLineRow> kLineColumns[] = {
    {"ＯＣＲコード", &SheetLineRow::side}, {"LINCODE", &SheetLineRow::code}, {"LINSIZE", &SheetLineRow::size},
    {"LINX1", &SheetLineRow::x1},          {"LINY1", &SheetLineRow::y1},     {"LINX2", &SheetLineRow::x2},
    {"LINY2", &SheetLineRow::y2},
};
