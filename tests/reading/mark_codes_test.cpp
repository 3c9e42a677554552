// Marks into answer codes and the edits of read values.
#include <gtest/gtest.h>

#include <string>

#include "reading/sheet_core.h"

namespace {

// A check field with edit letter 'C'. With no pattern or condition, the cases show boxes coded 1
// to 9, then 0, then A to Z (box 10 gives ０, box 36 Ｚ).
SheetFieldSpec Check(int boxes, const char* pattern = "", const char* condition = "",
                     int checkKind = 1, int boxShape = 0) {
  SheetFieldSpec field;
  field.editLetter = 'C';
  field.boxCount = boxes;
  field.codePattern = pattern;
  field.condition = condition;
  field.checkKind = checkKind;
  field.boxShape = boxShape;
  return field;
}

// `marks` holds one character per box, '1' for marked. The pattern is '*' followed by '1' or '_'
// for each box, and the value comes out in full-width characters.
TEST(MarkCodes, MarksBecomeCodesByTheFieldsRules) {
  struct Case {
    const char* what;
    SheetFieldSpec field;
    const char* marks;
    const char* value;
    const char* pattern;
  };
  const Case cases[] = {
      {"the code sequence", Check(12), "1         1 ", "１Ａ", "*1_________1_"},
      {"boxes 10 and 36", Check(40), "         1                         1    ", "０Ｚ",
       "*_________1_________________________1____"},
      {"nothing marked", Check(3), "   ", "", "*___"},
      {"one code a box", Check(3, "abc"), "1 1", "ａｃ", "*1_1"},
      {"a pattern of another length is not used", Check(3, "ab"), "1 1", "１３", "*1_1"},
      {"a box without a code gives nothing", Check(3, "a^c"), "111", "ａｃ", "*1^1"},
      {"drawn marks take the pattern's byte", Check(3, "ab", "", 1, 23), "111", "ａｂ",
       "*111"},
      {"the condition's byte instead of the pattern's", Check(3, "1,2", "XYZ"), "1 1", "ＸＺ",
       "*1_1"},
      {"a \"^\" in the condition gives nothing", Check(3, "1,2", "X^Z"), "11 ", "Ｘ", "*1_"},
      {"choices taken as they are", Check(3, "", "〃"), "1 1", "１１", "*1_1"},
      {"a list of values", Check(3, "", "A,B,C"), " 1 ", "１", "*_1_"},
      {"a \"^\" box of the code sequence", Check(3, "", "^  "), "111", "２３", "*11"},
      {"two states with labels", Check(1, "", "0=N,1=Y", 3), "1", "Ｙ", "*1"},
      {"two states unmarked", Check(1, "", "0=N,1=Y", 3), " ", "Ｎ", "*_"},
      {"two states without labels", Check(2, "", "", 3), "1 ", "１０", "*1_"},
      {"an empty label is a blank", Check(1, "", "0=,1=Y", 3), " ", "　", "*_"},
      {"a long first label ends the list", Check(2, "", "0=NO,1=Y", 3), "1 ", "", "*1_"},
      {"a long later label keeps the first", Check(2, "", "1=Y,0=NO", 3), "1 ", "Ｙ", "*1_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Value and pattern come from one call, so each case checks both.
    const CheckConversion got = ConvertCheckMarks(c.field, c.marks);
    EXPECT_EQ(got.value, c.value);
    EXPECT_EQ(got.pattern, c.pattern);
  }
}

// A grid of `lines` lines of the codes `codes` each, laid out across
// (direction 2: rows of boxes) or down (3: columns), as digit grids are.
SheetFieldSpec Grid(int lines, const std::string& codes, int direction) {
  // The codes are repeated once per line. arrayRows is the line count across and the code count
  // down, and decimals carries the line count: Grid(2, "0123456789", 3) has 20 boxes, arrayRows 10
  // and decimals 2.
  std::string pattern;
  for (int line = 0; line < lines; ++line) pattern += codes;
  SheetFieldSpec field = Check(static_cast<int>(pattern.size()), pattern.c_str());
  field.arrayDirection = direction;
  field.arrayRows = direction == 2 ? lines : static_cast<int>(codes.size());
  field.decimals = lines;
  return field;
}

// A number's digit marked twice reads as digits of other places: the grid
// tells it as marked twice, whatever the marks of the whole grid come to.
TEST(MarkCodes, AGridLineOfTheSameCodesMarkedTwiceIsTold) {
  struct Case {
    const char* what;
    SheetFieldSpec field;
    const char* marks;
    const char* value;
    bool twice;
  };
  // Across, "the last twice" marks boxes 1, 11, 22 and 25: the value keeps all four codes, ００１４,
  // while the grid is still told as marked twice.
  const Case cases[] = {
      {"two digits down, one each", Grid(2, "0123456789", 3), "   1          1     ", "３４", false},
      {"the first digit marked twice", Grid(2, "0123456789", 3), "   1   1            ", "３７", true},
      {"three digits across, the last twice", Grid(3, "0123456789", 2),
       "1         1          1  1      ", "００１４", true},
      {"a digit left blank", Grid(2, "0123456789", 3), "          1         ", "０", false},
      {"rows of the same choices, one each", Grid(2, "abc", 2), " 1 1  ", "ｂａ", false},
      {"rows of the same choices, the first twice", Grid(2, "abc", 2), "11    ", "ａｂ", true},
      {"one line", Grid(1, "0123456789", 3), " 1 1      ", "１３", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CheckConversion got = ConvertCheckMarks(c.field, c.marks);
    EXPECT_EQ(got.value, c.value);
    EXPECT_EQ(got.lineMarkedTwice, c.twice);
  }
  // With a pattern of six different codes, the two rows no longer repeat the same codes, so two
  // marks in the first row are not told as marked twice.
  SheetFieldSpec choices = Grid(2, "abc", 2);
  choices.codePattern = "abcdef";
  EXPECT_FALSE(ConvertCheckMarks(choices, "11    ").lineMarkedTwice) << "lines of codes of their own";
}

// A general field: edit letter, box count, code pattern, decimals and check kind, the rest left
// default.
SheetFieldSpec Field(char edit, int boxes, const char* pattern = "", int decimals = 0,
                     int checkKind = 1) {
  SheetFieldSpec field;
  field.editLetter = edit;
  field.boxCount = boxes;
  field.codePattern = pattern;
  field.decimals = decimals;
  field.checkKind = checkKind;
  return field;
}

TEST(MarkCodes, ValuesAreEditedByMaskBlanksAndEditLetter) {
  struct Case {
    const char* what;
    SheetFieldSpec field;
    const char* mask;
    const char* value;
    const char* replacements;
    const char* expected;
  };
  const Case cases[] = {
      {"write-in boxes are left empty", Field('L', 5), "1000000000", "　　　　　", "", ""},
      {"trailing blanks kept with decimals", Field('L', 3, "", 1), "0000000000", "１　　", "",
       "１　　"},
      {"signs of digits become asterisks", Field('L', 4), "1000000000", "－１．２", "",
       "＊１＊２"},
      {"signs of numbers are dropped", Field('L', 4, "", 0, 2), "1000000000", "－１．２", "",
       "１２"},
      {"katakana kept, look-alikes mended", Field('L', 6), "0001000000", "アりへしらA", "",
       "アリヘハヨ＊"},
      {"other characters in katakana", Field('L', 3), "0001000000", "ア１ガ", "", "ア＊ガ"},
      {"voicing mark of position 5", Field('L', 2), "0000100000", "゛ア", "", "いア"},
      {"leading blanks dropped", Field('D', 4), "0000000000", "　　１２", "", "１２"},
      {"zero fill", Field('Z', 5), "0000000000", "１　２", "", "００１０２"},
      {"zero fill leaves empty values", Field('Z', 5), "0000000000", "", "", ""},
      {"right aligned", Field('R', 4), "0000000000", "１２", "", "　　１２"},
      {"a replacement list", Field('L', 3), "0000000000", "ａ×ｂ", "a>1,x>2", "１２ｂ"},
      {"quotes protect commas", Field('L', 2), "0000000000", "，ｃ", "\",>-\",c>d", "－ｄ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PostProcessValue(c.field, c.mask, c.value, c.replacements), c.expected);
  }
}

TEST(MarkCodes, EditPatternsOfWriteInFields) {
  struct Case {
    const char* what;
    SheetFieldSpec field;
    int kind;
    const char* value;
    const char* expected;
  };
  SheetFieldSpec wide = Field('L', 3, "　－　");
  wide.patternWidth = 1;
  // Kind 0 fills the pattern's literals between the value's characters, and a value of one
  // character with the rest blank is cleared. Kinds 1 and 2 are times of four and three digits.
  const Case cases[] = {
      {"one literal, one character: cleared", Field('L', 8, "   -    "), 0, "１　　　　　　　",
       ""},
      {"postal code", Field('L', 8, "   -    "), 0, "１２３　４５６７", "１２３－４５６７"},
      {"zero filled through the pattern", Field('Z', 8, "   -    "), 0, "", "０００－００００"},
      {"pattern shorter than the boxes", Field('L', 4, " -"), 0, "１　３４", "１－３４"},
      {"two-byte pattern", wide, 0, "１　２", "１－２"},
      {"time of four", Field('L', 4, "  :"), 1, "１２３４", "１２：３４"},
      {"time of three", Field('L', 4, "  :"), 2, "１２３", "１：２３"},
      {"decimal point removed", Field('L', 4, "  . ", 1), 1, "１．５", "１５"},
      {"no pattern", Field('L', 4), 0, "１２", "１２"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ApplyEditPattern(c.field, c.kind, c.value), c.expected);
  }
}

// The marks after '*' pick entries of the comma list: one mark gives its entry, two give "*", none
// gives "". The "^" entry of box 1 yields nothing, so only box 3's 03 is left.
TEST(MarkCodes, CodeListsAndDecimalPoints) {
  EXPECT_EQ(MarksToCode("*_1_", "01,02,03"), "02");
  EXPECT_EQ(MarksToCode("*11_", "01,02,03"), "*");
  EXPECT_EQ(MarksToCode("*1_1", "^,02,03"), "03");
  EXPECT_EQ(MarksToCode("*___", "01,02,03"), "");
  std::string out;
  // Pads with zeros as needed: "5" with two places becomes "0.05".
  EXPECT_EQ(InsertDecimalPoint(&out, "12345", 2), 0);
  EXPECT_EQ(out, "123.45");
  EXPECT_EQ(InsertDecimalPoint(&out, "5", 2), 0);
  EXPECT_EQ(out, "0.05");
  EXPECT_EQ(InsertDecimalPoint(&out, "-5", 1), 0);
  EXPECT_EQ(out, "-0.5");
  // A value that already holds a point returns -1 and leaves `out` as the value given.
  EXPECT_EQ(InsertDecimalPoint(&out, "1.5", 2), -1);
  EXPECT_EQ(out, "1.5");
}

// The marks of a value of several: its comma entries, else its characters
// (a double-byte one whole, whatever its trail byte).
TEST(MarkCodes, ValuesSplitIntoTheirMarks) {
  using Marks = std::vector<std::string>;
  const struct {
    const char* value;
    Marks marks;
  } cases[] = {
      {"", {}},
      {"90", {"9", "0"}},
      {"10,2", {"10", "2"}},
      {"\x95\x5C" "A", {"\x95\x5C", "A"}},  // 表 and A
  };
  // Streaming the value names the failing case, since the cases carry no description.
  for (const auto& c : cases) EXPECT_EQ(SplitMarks(c.value), c.marks) << c.value;
}

}  // namespace
