// The reading corpus: filled sheets of three layouts made by another
// program, each page with the truth of every field (see the corpus's
// README). Its manifest, its truth files and the judgement of a field read
// against its truth, for the benchmark that reads every page in memory and
// the test that reads them through the reading run. Portable.
#pragma once

#include <string>
#include <vector>

#include "tools/sheetgen/definition_text.h"

// One line of manifest.tsv: a sheet.
struct CorpusSheet {
  std::string name;                // <layout><dpi>-<class>-<nn>
  std::vector<std::string> pages;  // relative to the corpus folder, in feed order
  std::string truth;
  std::string layout;              // "a", "b" or "c"
  int dpi = 0;
  std::string sheetClass;          // clean, light, copy-dotted, streak-mid, ...
  std::string variant;
  std::string expected;            // values, values-or-refused or refused
  std::string outcome;             // what the run gave when the corpus was made
};

// Reads `folder`/manifest.tsv. False with `error` for a file that is
// missing or not of the manifest's columns.
bool ReadCorpusManifest(const std::string& folder, std::vector<CorpusSheet>* sheets,
                        std::string* error);

// A layout's definition, `folder`/layouts/<layout>.def.txt: its rows as
// written and the definition they store. False with `error`.
struct CorpusLayout {
  std::vector<DefinitionTextRow> rows;
  SheetDefinition definition;
};
bool ReadCorpusLayout(const std::string& folder, const std::string& layout, CorpusLayout* read,
                      std::string* error);

// The decompressed bytes of an xz file (the corpus's pages and truth files),
// by the system's xz. False with `error` when it cannot be read whole.
bool ReadXzFile(const std::string& path, std::string* bytes, std::string* error);

struct TruthBox {
  bool marked = false;
  std::string intent;  // blank, solid, ellipse, scribble, tick, cross, dot, erased
};

struct TruthField {
  std::string name;
  bool check = false;      // a check field (else written in)
  bool read = false;       // false: the run does not read it
  bool hasValue = false;
  std::string value;       // UTF-8, in full width
  std::string markPattern; // "*" then '1' or '_' a box
  bool countExceeded = false;
  std::vector<TruthBox> boxes;
};

struct TruthPage {
  std::string side;              // "0001" front, "0002" back
  bool refused = false;          // the page must be refused
  std::string missingMark;       // the mark the truth finds missing, or ""
  bool valuesReliable = true;
  bool hasFields = false;        // false: the truth gives no fields (a refused page)
  std::vector<TruthField> fields;
};

struct SheetTruth {
  std::string layout, profile;
  std::vector<TruthPage> pages;  // in feed order
  // Whether the page's values are judged: it has fields, is not refused
  // and its values can be told.
  static bool Judged(const TruthPage& page) { return page.hasFields && !page.refused && page.valuesReliable; }
};

// Reads a truth file (JSON, as the generator wrote it). False with `error`.
bool ParseSheetTruth(const std::string& json, SheetTruth* truth, std::string* error);

// Whether a field read as `marks` ('1' marked, anything else not, a
// character a box) agrees with its truth box for box. A box the person
// filled (solid or ellipse) that a light scan thinned below the threshold
// may read either way; an erased fill read as a mark never agrees.
bool MarksAgree(const TruthField& field, const std::string& marks);

// The value the stored column must hold: "" where the marks exceed the
// field's count, else the truth's value.
std::string ExpectedStoredValue(const TruthField& field);

// `utf8` folded as NFKC folds the characters of these sheets (full-width
// ASCII and the ideographic space to ASCII, half-width katakana to full
// width) and trailing blanks removed, for comparing a stored value with
// the truth's.
std::string FoldWidth(const std::string& utf8);
