// Values of read fields: the marks of check fields turned into answer codes
// by the field's labels, code pattern and conversion condition, and the edits
// every value gets (replacement list, character-type rules, blanks, edit
// letter, edit pattern). Values are Shift-JIS, codes full-width.
#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/csv_token.h"
#include "foundation/sjis_text.h"
#include "reading/sheet_core.h"

namespace {

// Shift-JIS constants are spelled in bytes: this file also builds with the
// fuzzing compiler, which does not convert literals.
constexpr char kWideBlank[] = "\x81\x40";        // "　"
// The byte spellings stand for the characters named in their comments; the value edits below
// compare whole characters against them, so each must stay exactly two bytes.
constexpr char kWideZero[] = "\x82\x4F";         // "０"
constexpr char kWideOne[] = "\x82\x50";          // "１"
constexpr char kWideAsterisk[] = "\x81\x96";     // "＊"
constexpr char kWideColon[] = "\x81\x46";        // "："
constexpr char kWidePeriod[] = "\x81\x44";       // "．"
constexpr char kMultiply[] = "\x81\x7E";         // "×"
constexpr char kWideSmallX[] = "\x82\x98";       // "ｘ"
constexpr char kVoicingMark[] = "\x81\x4A";      // "゛"
constexpr char kHiraganaI[] = "\x82\xA2";        // "い"
constexpr char kDittoMark[] = "\x81\x56";        // "〃"
// ForEachEntry's entry buffer holds this many bytes plus one for the terminator.
constexpr int kTokenRoom = 255;

// The codes of boxes 1 to 108 of a check field without codes of its own:
// "１".."９", "０", "Ａ".."Ｚ", "ａ".."ｚ", "ア".."ン".
constexpr char kBoxCodes[] =
    "\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54\x82\x55\x82\x56\x82\x57\x82\x58\x82\x4F"
    "\x82\x60\x82\x61\x82\x62\x82\x63\x82\x64\x82\x65\x82\x66\x82\x67\x82\x68\x82\x69\x82\x6A"
    "\x82\x6B\x82\x6C\x82\x6D\x82\x6E\x82\x6F\x82\x70\x82\x71\x82\x72\x82\x73\x82\x74\x82\x75"
    "\x82\x76\x82\x77\x82\x78\x82\x79"
    "\x82\x81\x82\x82\x82\x83\x82\x84\x82\x85\x82\x86\x82\x87\x82\x88\x82\x89\x82\x8A\x82\x8B"
    "\x82\x8C\x82\x8D\x82\x8E\x82\x8F\x82\x90\x82\x91\x82\x92\x82\x93\x82\x94\x82\x95\x82\x96"
    "\x82\x97\x82\x98\x82\x99\x82\x9A"
    "\x83\x41\x83\x43\x83\x45\x83\x47\x83\x49\x83\x4A\x83\x4C\x83\x4E\x83\x50\x83\x52\x83\x54"
    "\x83\x56\x83\x58\x83\x5A\x83\x5C\x83\x5E\x83\x60\x83\x63\x83\x65\x83\x67\x83\x69\x83\x6A"
    "\x83\x6B\x83\x6C\x83\x6D\x83\x6E\x83\x71\x83\x74\x83\x77\x83\x7A\x83\x7D\x83\x7E\x83\x80"
    "\x83\x81\x83\x82\x83\x84\x83\x86\x83\x88\x83\x89\x83\x8A\x83\x8B\x83\x8C\x83\x8D\x83\x8F"
    "\x83\x92\x83\x93";
// A marked box past this count gets an empty code in ConvertCheckMarks, though its place in the
// pattern still reads as marked.
constexpr int kBoxCodeCount = 108;
// 108 two-byte codes plus the literal's terminating zero: adding or dropping a code without
// changing the count fails the build.
static_assert(sizeof kBoxCodes == 2 * kBoxCodeCount + 1, "two bytes a code");

// "アイウ…ヲンー゛゜" and "ガギグ…ポヴ": the characters a katakana field keeps.
constexpr char kKatakana[] =
    "\x83\x41\x83\x43\x83\x45\x83\x47\x83\x49\x83\x4A\x83\x4C\x83\x4E\x83\x50\x83\x52\x83\x54"
    "\x83\x56\x83\x58\x83\x5A\x83\x5C\x83\x5E\x83\x60\x83\x63\x83\x65\x83\x67\x83\x69\x83\x6A"
    "\x83\x6B\x83\x6C\x83\x6D\x83\x6E\x83\x71\x83\x74\x83\x77\x83\x7A\x83\x7D\x83\x7E\x83\x80"
    "\x83\x81\x83\x82\x83\x84\x83\x86\x83\x88\x83\x89\x83\x8A\x83\x8B\x83\x8C\x83\x8D\x83\x8F"
    "\x83\x92\x83\x93\x81\x5B\x81\x4A\x81\x4B"
    "\x83\x4B\x83\x4D\x83\x4F\x83\x51\x83\x53\x83\x55\x83\x57\x83\x59\x83\x5B\x83\x5D\x83\x5F"
    "\x83\x61\x83\x64\x83\x66\x83\x68\x83\x6F\x83\x72\x83\x75\x83\x78\x83\x7B\x83\x70\x83\x73"
    "\x83\x76\x83\x79\x83\x7C\x83\x94";

// Hiragana that are read for the katakana they look like: り, へ, し, ら as
// リ, ヘ, ハ, ヨ.
constexpr char kLookAlikes[][2][3] = {{"\x82\xE8", "\x83\x8A"},
                                      {"\x82\xD6", "\x83\x77"},
                                      {"\x82\xB5", "\x83\x6E"},
                                      {"\x82\xE7", "\x83\x88"}};

// The characters of a Shift-JIS text, one string each.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    // At the last byte, text[i + 1] is the string's terminating '\0', so that byte is taken alone
    // rather than paired with a byte past the text.
    const int length = text[i + 1] != '\0' ? SjisCharLength(text.c_str() + i) : 1;
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

// True when the two-byte character `c` is one of `list` (two bytes each).
bool InWideList(const char* list, const std::string& c) {
  if (c.size() != 2) return false;
  // Stepping two bytes at a time and stopping at a zero in either byte keeps a trailing odd byte
  // from being compared.
  for (const char* p = list; p[0] && p[1]; p += 2) {
    if (p[0] == c[0] && p[1] == c[1]) return true;
  }
  return false;
}

// The byte of `text` at 0-based place `place`, or 0 beyond its end.
char ByteAt(const std::string& text, int place) {
  // Past the end this gives 0, which is never '1' or '^', so a marks string shorter than the box
  // count reads as unmarked boxes.
  return place < static_cast<int>(text.size()) ? text[place] : '\0';
}

// '\0' gives an empty string: an entry with no character after '>' in a replacement list deletes
// the character, and one with none before it is skipped.
std::string Wide(char c) { return c == '\0' ? std::string() : ToFullWidth(c); }

bool HasChar(const std::string& text, char c) { return ContainsChar(text.c_str(), c) != 0; }

// The comma-separated entries of `list`, each cut in two by `split` and
// handed to `take`, which returns false to stop.
template <class Split, class Take>
void ForEachEntry(const std::string& list, Split split, Take take) {
  CsvCursor cursor;
  char entry[kTokenRoom + 1];
  int rc;
  // The entry read on the call that returns a negative code is still split and handed over before
  // the loop ends, so the last entry of the list is taken.
  do {
    rc = NextCsvTokenWith(cursor, entry, kTokenRoom, list.c_str());
    // Head and tail are each as long as the whole entry, so either may hold all of it.
    std::vector<char> head(std::strlen(entry) + 1), tail(std::strlen(entry) + 1);
    split(entry, head.data(), tail.data());
    if (!take(head.data(), tail.data())) return;
  } while (rc >= 0);
}

// The labels of a two-state field ("0=N,1=Y"): full-width, " " for an empty
// one; a label of more than one byte ends the list.
struct TwoStateLabels {
  std::string unmarked, marked;
};
TwoStateLabels ParseLabels(const std::string& condition) {
  TwoStateLabels labels;
  ForEachEntry(condition, SplitKeyValue, [&labels](const char* key, const char* label) {
    const std::size_t length = std::strlen(label);
    // A longer label stops the parse; labels already set stay, the others stay empty. With
    // "0=N,1=Yes", unmarked is the full-width N and marked is empty.
    if (length > 1) return false;
    const std::string wide = Wide(length == 0 ? ' ' : label[0]);
    if (std::strcmp(key, "0") == 0) labels.unmarked = wide;
    if (std::strcmp(key, "1") == 0) labels.marked = wide;
    return true;
  });
  return labels;
}

int CountCharacters(const std::string& text) { return static_cast<int>(Characters(text).size()); }

std::string PadLeftWide(const std::string& value, int count) {
  std::string padded;
  // Counts characters, not bytes: "１２" padded to 4 becomes two wide blanks then "１２"; a value
  // already that long or longer is unchanged.
  for (int n = CountCharacters(value); n < count; ++n) padded += kWideBlank;
  return padded + value;
}

std::string ReplaceWide(const std::string& value, const std::string& from, const std::string& to) {
  std::string out;
  // Whole characters are compared, so a two-byte `from` never matches bytes straddling two
  // characters.
  for (const std::string& c : Characters(value)) out += c == from ? to : c;
  return out;
}

std::string ApplyReplacementList(const std::string& value, const std::string& list) {
  struct Entry {
    std::string key, replacement;
  };
  std::vector<Entry> entries;
  auto splitAtArrow = [](const char* text, char* head, char* tail) {
    return SplitAtChar(text, head, tail, '>');
  };
  ForEachEntry(list, splitAtArrow, [&entries](const char* head, const char* tail) {
    // Only the first byte either side of '>' is used, widened.
    entries.push_back({Wide(head[0]), Wide(tail[0])});
    return true;
  });

  std::string out;
  for (std::string c : Characters(value)) {
    // Done before the entries, so an entry keyed on the small x also catches the multiply sign.
    if (c == kMultiply) c = kWideSmallX;
    for (const Entry& entry : entries) {
      // The first matching entry wins, and a replaced character is not looked up again.
      if (!entry.key.empty() && c == entry.key) {
        c = entry.replacement;
        break;
      }
    }
    out += c;
  }
  return out;
}

std::string ApplyTypeMaskRules(const std::string& value, const std::string& mask, int checkKind) {
  // Only these two exact masks take their rules; any other mask falls through to the fifth-place
  // check.
  if (mask == "1000000000") {
    std::vector<char> text(value.begin(), value.end());
    text.push_back('\0');
    ReplaceSignMarks(text.data(), checkKind == 2 ? 1 : 0);
    return text.data();
  }
  if (mask == "0001000000") {
    std::string out;
    for (const std::string& c : Characters(value)) {
      // Anything neither a wide blank nor listed becomes an asterisk; the look-alike check runs
      // after, so those hiragana are replaced instead of starred.
      std::string kept = c == kWideBlank || InWideList(kKatakana, c) ? c : kWideAsterisk;
      for (const auto& pair : kLookAlikes) {
        if (c == pair[0]) kept = pair[1];
      }
      out += kept;
    }
    return out;
  }
  if (mask.size() >= 5 && mask[4] == '1') return ReplaceWide(value, kVoicingMark, kHiraganaI);
  return value;
}

// One box place of an edit pattern: two bytes in a two-byte pattern, else
// one; empty beyond the pattern's end.
std::string PatternPlace(const std::string& pattern, int place, bool twoBytes) {
  const std::size_t width = twoBytes ? 2 : 1;
  // Place 3 of a two-byte pattern starts at byte 6.
  const std::size_t at = place * width;
  return at < pattern.size() ? pattern.substr(at, width) : std::string();
}

bool IsPatternBlank(const std::string& p, bool twoBytes) {
  // In a two-byte pattern a wide blank or two ASCII spaces both mark a place the value fills.
  return twoBytes ? p == kWideBlank || p == "  " : p == " ";
}

// The boxes of a grid (array rows) line by line, in box order: rows of
// boxes for a grid filled across, columns for one filled down; empty when
// the field is one line.
std::vector<std::vector<int>> GridLines(const SheetFieldSpec& field) {
  const int h = field.arrayRows;
  if (h <= 0 || field.boxCount <= 0) return {};
  // With 10 boxes and 3 array rows: filled across, 3 lines of up to 4 boxes (0–3, 4–7, 8–9);
  // filled down (direction 3), 4 lines of 3 boxes (0–2, 3–5, 6–8, 9).
  const int perRow = std::max(1, (field.boxCount + h - 1) / h);
  const int lines = field.arrayDirection == 3 ? (field.boxCount + h - 1) / h : h;
  if (lines < 2) return {};
  std::vector<std::vector<int>> boxes(lines);
  for (int s = 0; s < field.boxCount; ++s) {
    const int line = field.arrayDirection == 3 ? s / h : s / perRow;
    if (line < lines) boxes[line].push_back(s);
  }
  return boxes;
}

// True when every line of the grid prints the same codes, one byte a box,
// and one line holds more than one mark.
bool SameCodeLineMarkedTwice(const SheetFieldSpec& field, const std::string& marks) {
  const std::string& pattern = field.codePattern;
  // A comma pattern, or one whose length differs from the box count, has no single code byte per
  // box.
  if (HasChar(pattern, ',') || static_cast<int>(pattern.size()) != field.boxCount) return false;
  const std::vector<std::vector<int>> lines = GridLines(field);
  if (lines.empty()) return false;
  auto codesOf = [&pattern](const std::vector<int>& line) {
    std::string codes;
    for (int s : line) codes += pattern[s];
    return codes;
  };
  const std::string first = codesOf(lines.front());
  bool twice = false;
  for (const std::vector<int>& line : lines) {
    // One line printing other codes makes the whole field false, even when an earlier line was
    // marked twice.
    if (codesOf(line) != first) return false;
    int marked = 0;
    for (int s : line) marked += ByteAt(marks, s) == '1';
    twice = twice || marked > 1;
  }
  return twice;
}

}  // namespace

CheckConversion ConvertCheckMarks(const SheetFieldSpec& field, const std::string& marks) {
  const std::string& pattern = field.codePattern;
  const std::string& condition = field.condition;
  // Three bytes is the shortest labelled condition, as in "0=N".
  const bool labelled = field.checkKind == 3 && condition.size() >= 3;
  const TwoStateLabels labels = labelled ? ParseLabels(condition) : TwoStateLabels{};
  const bool patternComma = HasChar(pattern, ',');
  const bool conditionComma = HasChar(condition, ',');
  const bool conditionPairs = HasChar(condition, '=');
  const bool drawnMarks = field.boxShape == 23 || field.boxShape == 24;
  // Codes come from the pattern for drawn marks, for a pattern one byte per box, or for a comma
  // pattern with a one-entry condition.
  const bool codeFromPattern =
      drawnMarks ||
      (!patternComma && static_cast<int>(pattern.size()) == field.boxCount) ||
      (patternComma && !condition.empty() && !conditionComma);
  const bool codeFromCondition =
      !condition.empty() && !conditionPairs && condition != kDittoMark && !conditionComma;

  CheckConversion out;
  out.lineMarkedTwice = SameCodeLineMarkedTwice(field, marks);
  // The leading "*" is why MarksToCode reads box i at pattern[i + 1].
  out.pattern = "*";
  for (int place = 0; place < field.boxCount; ++place) {
    if (ByteAt(marks, place) != '1') {
      out.pattern += "_";
      // Only two-state fields (checkKind 3) write a character for unmarked boxes; others leave the
      // value without one.
      if (field.checkKind == 3) out.value += labelled ? labels.unmarked : kWideZero;
      continue;
    }
    std::string code;
    if (field.checkKind == 3) {
      code = labelled ? labels.marked : kWideOne;
    } else if (codeFromPattern) {
      char c = ByteAt(pattern, place);
      if (c == '^') {
        out.pattern += "^";
        // Without a comma in the pattern, a '^' box adds nothing to the value.
        if (!patternComma) continue;
      }
      if (codeFromCondition) {
        c = ByteAt(condition, place);
        if (c == '^') continue;
      }
      code = Wide(c);
    } else if (!condition.empty() && !conditionPairs &&
               (condition == kDittoMark || conditionComma)) {
      // A ditto-mark condition, or a condition list without '=' pairs, makes every marked box a
      // wide one.
      code = kWideOne;
    } else {
      if (!conditionComma && ByteAt(condition, place) == '^') continue;
      if (place < kBoxCodeCount) code.assign(kBoxCodes + 2 * place, 2);
    }
    out.value += code;
    out.pattern += "1";
  }
  return out;
}

std::string PostProcessValue(const SheetFieldSpec& field, const std::string& typeMask,
                             const std::string& value, const std::string& replacements) {
  // Order: replacements, character-type rules, trailing-blank trim when there are no decimals,
  // then the edit letter.
  std::string out = replacements.empty() ? value : ApplyReplacementList(value, replacements);
  out = ApplyTypeMaskRules(out, typeMask, field.checkKind);
  if (field.decimals == 0) {
    std::vector<char> text(out.begin(), out.end());
    text.push_back('\0');
    TrimTrailingWideSpaces(text.data());
    out = text.data();
  }
  const bool noPattern = field.codePattern.empty();
  if (field.editLetter == 'D') {
    while (out.compare(0, 2, kWideBlank) == 0) out.erase(0, 2);
  } else if (field.editLetter == 'Z' && noPattern && !out.empty()) {
    // With 4 boxes, "１２" becomes "００１２": every wide blank, padded or inner, becomes a zero. With a
    // code pattern, ApplyEditPattern does the padding instead.
    out = ReplaceWide(PadLeftWide(out, field.boxCount), kWideBlank, kWideZero);
  } else if (field.editLetter == 'R' && noPattern && !out.empty()) {
    out = PadLeftWide(out, field.boxCount);
  }
  return out;
}

std::string ApplyEditPattern(const SheetFieldSpec& field, int densityKind,
                             const std::string& value) {
  const std::string& pattern = field.codePattern;
  if (pattern.empty() || field.editLetter == 'C') return value;
  if (densityKind == 1 || densityKind == 2) {
    // For these densities a field with decimals only loses its wide periods; the pattern is not
    // applied.
    if (field.decimals != 0) return ReplaceWide(value, kWidePeriod, "");
    const std::vector<std::string> chars = Characters(value);
    // Four characters "１２３４" become "１２：３４", three "１２３" become "１：２３"; other lengths are returned
    // as they are.
    if (pattern == "  :" && chars.size() <= 4) {
      if (chars.size() == 4) return chars[0] + chars[1] + kWideColon + chars[2] + chars[3];
      if (chars.size() == 3) return chars[0] + kWideColon + chars[1] + chars[2];
      return value;
    }
  }
  const bool twoBytes = field.patternWidth == 1;
  const int places = static_cast<int>(pattern.size()) / (twoBytes ? 2 : 1);
  int blanks = 0, literals = 0;
  for (int place = 0; place < places; ++place) {
    IsPatternBlank(PatternPlace(pattern, place, twoBytes), twoBytes) ? ++blanks : ++literals;
  }
  int written = 0;
  for (const std::string& c : Characters(value)) written += c != kWideBlank;
  // When the pattern has blanks and the value's non-blank characters are as many as its literal
  // places, the result is empty.
  if (blanks > 0 && written == literals) return std::string();

  std::string filled = value;
  if (field.editLetter == 'Z') {
    filled = ReplaceWide(PadLeftWide(filled, field.boxCount), kWideBlank, kWideZero);
  } else if (field.editLetter == 'R') {
    filled = PadLeftWide(filled, field.boxCount);
  }
  const std::vector<std::string> chars = Characters(filled);
  std::string out;
  // Value and pattern are matched place by place: at a literal place the pattern's character is
  // written and the value's character there is dropped.
  for (int place = 0; place < field.boxCount; ++place) {
    const std::string p = PatternPlace(pattern, place, twoBytes);
    const bool haveValue = place < static_cast<int>(chars.size());
    if (p.empty()) {
      if (haveValue) out += chars[place];
    } else if (IsPatternBlank(p, twoBytes)) {
      out += haveValue ? chars[place] : std::string(kWideBlank);
    } else {
      out += twoBytes ? p : Wide(p[0]);
    }
  }
  return out;
}

std::string MarksToCode(const std::string& pattern, const std::string& codes) {
  const std::vector<std::string> list = SplitCsvFields(codes.c_str(), kTokenRoom);

  std::string chosen;
  int marked = 0;
  // An empty pattern gives no boxes; otherwise the leading "*" is skipped.
  const std::size_t boxes = pattern.empty() ? 0 : pattern.size() - 1;  // after the "*"
  for (std::size_t i = 0; i < boxes && i < list.size(); ++i) {
    // '^' codes never count as marked, so a '^' box beside one real mark still yields that mark's
    // code.
    if (pattern[i + 1] != '1' || list[i] == "^") continue;
    ++marked;
    chosen = list[i];
  }
  // Two or more coded marks give "*", none gives an empty string.
  return marked > 1 ? "*" : chosen;
}

std::vector<std::string> SplitMarks(const std::string& value) {
  std::vector<std::string> marks;
  if (HasChar(value, ',')) {
    std::size_t start = 0;
    // Empty pieces are kept: "a,,b" gives "a", "" and "b".
    for (std::size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1) {
      marks.push_back(value.substr(start, comma - start));
    }
    marks.push_back(value.substr(start));
    return marks;
  }
  // Without commas, each Shift-JIS character is one mark.
  for (std::size_t i = 0; i < value.size(); i += SjisCharLength(value.c_str() + i)) {
    marks.push_back(value.substr(i, SjisCharLength(value.c_str() + i)));
  }
  return marks;
}

int InsertDecimalPoint(std::string* out, const std::string& value, int decimals) {
  // A value that already has a point comes back unchanged with -1.
  if (HasChar(value, '.')) {
    *out = value;
    return -1;
  }
  if (decimals <= 0) {
    *out = value;
    return 0;
  }
  const bool negative = !value.empty() && value[0] == '-';
  std::string digits = negative ? value.substr(1) : value;
  while (static_cast<int>(digits.size()) <= decimals) digits.insert(0, "0");
  digits.insert(digits.size() - decimals, ".");
  *out = negative ? "-" + digits : digits;
  return 0;
}
