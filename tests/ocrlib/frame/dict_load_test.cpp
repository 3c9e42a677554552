// Sizing and loading of dictionary files: the loaded image and the refusal
// of malformed files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ocrlib/checks/checks_internal.h"
#include "ocrlib/frame/frame_internal.h"
#include "ocrlib/strokes/strokes_internal.h"
#include "tests/ocrlib/frame/mupa_test_support.h"

namespace {

// Releases blocks obtained with raw ::operator new(size). Blocks are sized by ComputeDictSize
// rather than by sizeof(DictBlock), so this pairs with that allocation and runs no destructor.
struct BlockFree {
  void operator()(DictBlock* b) const { ::operator delete(b); }
};
using Block = std::unique_ptr<DictBlock, BlockFree>;

// Each test writes dictionary bytes into a TempFolder, then runs the two-step sequence of
// ComputeDictSize followed by LoadDictFile. A failure is judged by the code on g_errorStack, not
// by the -9 the functions return.
class DictLoadTest : public ::testing::Test {
 protected:
  // Sizes and loads the file; the first code pushed, or 0.
  uint16_t Load(const std::vector<uint8_t>& bytes, Block* block = nullptr) {
    // The same file name is rewritten on every call, so one test may call Load several times with
    // different bytes.
    const std::string path = folder_.Write("dict.dic", bytes);
    size_t size = 0;
    // Sizing must succeed first, because the block is allocated at exactly the size it reports;
    // LoadDictFile is reached only with a size the sizer accepted.
    if (ComputeDictSize(path.c_str(), 0, &size) != 0) return g_errorStack.codes[0];
    // Uninitialised storage of the reported size; no DictBlock constructor runs, and the loader
    // fills every field the tests read.
    Block loaded(static_cast<DictBlock*>(::operator new(size)));
    if (LoadDictFile(path.c_str(), loaded.get(), size) != 0) return g_errorStack.codes[0];
    // The block is handed out only on success; on an early return it is freed when loaded leaves
    // scope.
    if (block != nullptr) *block = std::move(loaded);
    return 0;
  }
  // Encodes the spec to file bytes, then follows the byte path above.
  uint16_t Load(const DictFileSpec& spec, Block* block = nullptr) {
    return Load(EncodeDictFile(spec), block);
  }

  TempFolder folder_;
};

TEST_F(DictLoadTest, HeaderOnlyLoadsWithoutSections) {
  const std::string path = folder_.Write("h.dic", MakeHeaderOnlyDict());
  size_t size = 0;
  ASSERT_EQ(ComputeDictSize(path.c_str(), 0, &size), 0);
  // A header-only file needs exactly one DictBlock: no section adds space after it.
  EXPECT_EQ(size, sizeof(DictBlock));
  Block block;
  ASSERT_EQ(Load(MakeHeaderOnlyDict(), &block), 0);
  EXPECT_EQ(block->strokeModels, nullptr);
  EXPECT_EQ(block->patterns, nullptr);
  EXPECT_EQ(block->header.currentTypes, kTypeAll);
  EXPECT_EQ(block->header.offeredTypes, kTypeDigits);
  // With no stroke image, even mask 1 finds no model set.
  EXPECT_EQ(FindStrokeModelSet(block.get(), 1), nullptr);
  // A nonzero second argument to the sizer is refused for a header-only file with
  // kErrMissingValue. The out-parameter is reset from sizeof(DictBlock) to 0 rather than left
  // holding the earlier result.
  EXPECT_EQ(ComputeDictSize(path.c_str(), 1, &size), -9);
  EXPECT_EQ(g_errorStack.codes[0], kErrMissingValue);
  EXPECT_EQ(size, 0u);
}

// Each case spoils one header field of a header-only dictionary, and the code expected shows which
// check fires. Minor format 32 loads where 33 is refused, and kind 0 with byte 7 set to 0 reports
// the kind, so kind is checked before byte 7.
TEST_F(DictLoadTest, HeaderChecksInTheirOrder) {
  struct Case {
    const char* what;
    std::function<void(PatternDictHeader&)> change;
    uint16_t code;
  };
  const Case cases[] = {
      {"magic", [](PatternDictHeader& h) { h.magic[0] = 'Q' + 1; }, kErrDictHeader},
      {"version 0", [](PatternDictHeader& h) { h.version = 0; }, kErrDictHeader},
      {"version 2 is a header, not loadable", [](PatternDictHeader& h) { h.version = 2; }, kErrDictVersion},
      {"format 3.33", [](PatternDictHeader& h) { h.formatMinor = 33; }, kErrDictFormat},
      {"format 4.0", [](PatternDictHeader& h) { h.formatMajor = 4; }, kErrDictFormat},
      {"kind 3", [](PatternDictHeader& h) { h.kind = 3; }, kErrDictKind},
      {"kind 2", [](PatternDictHeader& h) { h.kind = 2; }, kErrDictKind},
      {"byte 7 is 3", [](PatternDictHeader& h) { h.headerByte7 = 3; }, kErrDictByte7},
      {"byte 7 is 2", [](PatternDictHeader& h) { h.headerByte7 = 2; }, kErrDictByte7},
      {"byte 8 is 0", [](PatternDictHeader& h) { h.headerByte8 = 0; }, kErrDictByte8},
      {"bytes 7 and 8 are 1 and 2", [](PatternDictHeader& h) { h.headerByte8 = 2; },
       kErrDictByteCombination},
      {"kind checked before byte 7", [](PatternDictHeader& h) { h.kind = 0, h.headerByte7 = 0; },
       kErrDictKind},
      {"format 3.32 loads", [](PatternDictHeader& h) { h.formatMinor = 32; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DictFileSpec spec = MakeHeaderOnlyDict();
    // Every pass starts from a fresh spec, so changes from earlier cases never accumulate.
    c.change(spec.header);
    EXPECT_EQ(Load(spec), c.code);
  }
}

TEST_F(DictLoadTest, FileBoundaries) {
  // The encoded header-only file is the base for the trailing-byte and short-header cases.
  std::vector<uint8_t> header = EncodeDictFile(MakeHeaderOnlyDict());
  std::vector<uint8_t> trailing = header;
  trailing.push_back(0);
  std::vector<uint8_t> patterns = EncodeDictFile(MakeDigitPatternDict());
  // Drops the last byte of a file with a pattern section, so the section ends short of its stated
  // length.
  std::vector<uint8_t> truncated(patterns.begin(), patterns.end() - 1);
  std::vector<uint8_t> shortHeader(header.begin(), header.begin() + 160);
  std::vector<uint8_t> movedSection = patterns;
  // The directory word at +4 holds the pattern section offset. Moving it four bytes past the first
  // section start leaves the section's fields misaligned with the file, which is reported as a
  // read error.
  PutU32(movedSection.data() + kDictDirectoryOffset + 4, kDictFirstSectionOffset + 4);
  EXPECT_EQ(Load(trailing), kErrDictTrailing);
  EXPECT_EQ(Load(truncated), kErrDictRead);
  EXPECT_EQ(Load(shortHeader), kErrDictRead);
  EXPECT_EQ(Load(movedSection), kErrDictRead);
  // Starts at 1 so the test can see the sizer clear it when the file cannot be opened.
  size_t size = 1;
  EXPECT_EQ(ComputeDictSize(folder_.Path("none.dic").c_str(), 0, &size), -9);
  EXPECT_EQ(g_errorStack.codes[0], kErrDictOpen);
  EXPECT_EQ(size, 0u);
}

TEST_F(DictLoadTest, BlockMustFitExactly) {
  const std::string path = folder_.Write("p.dic", MakeDigitPatternDict());
  size_t size = 0;
  ASSERT_EQ(ComputeDictSize(path.c_str(), 0, &size), 0);
  // Three wrong sizes: one byte under the reported size, one byte over it, and one byte below a
  // bare DictBlock.
  for (size_t tried : {size - 1, size + 1, sizeof(DictBlock) - 1}) {
    SCOPED_TRACE(tried);
    // The allocation is 8 bytes larger than the size passed; the loader is told only the size
    // argument, and every one of these sizes is refused.
    Block block(static_cast<DictBlock*>(::operator new(tried + 8)));
    EXPECT_EQ(LoadDictFile(path.c_str(), block.get(), tried), -9);
    // Trace: size + 1 is a read error, sizeof(DictBlock) - 1 is a missing value, and size - 1,
    // which stays at least sizeof(DictBlock) for this dictionary, exceeds the budget.
    const uint16_t expected = tried == size + 1            ? kErrDictRead
                              : tried < sizeof(DictBlock) ? kErrMissingValue
                                                          : kErrDictBudget;
    EXPECT_EQ(g_errorStack.codes[0], expected);
  }
}

TEST_F(DictLoadTest, PatternImage) {
  Block block;
  ASSERT_EQ(Load(MakeDigitPatternDict(), &block), 0);
  const PatternImage* p = block->patterns;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(block->strokeModels, nullptr);
  EXPECT_EQ(block->header.patternOnly, 1);
  EXPECT_EQ(p->classCount, 10);
  EXPECT_EQ(p->memberCount, 10);
  EXPECT_EQ(p->itemCount, 10);
  EXPECT_EQ(p->tailClassCount, 10);
  EXPECT_EQ(p->groupWordCount, kShapeGroups);
  for (int d = 0; d < 10; ++d) {
    const PatternClassRecord& c = p->classes[d];
    ASSERT_EQ(c.memberCount, 1);
    // File indices become pointers into the block: class d points at members[d], and that member
    // at items[d].
    EXPECT_EQ(c.members, &p->members[d]);
    EXPECT_EQ(c.members->sjisLead, 0x82);
    // The ten digits take consecutive trail bytes from 0x4F under the lead byte 0x82.
    EXPECT_EQ(c.members->sjisTrail, 0x4F + d);
    EXPECT_EQ(c.members->items, &p->items[d]);
    EXPECT_EQ(c.upper6[47], 63);
    EXPECT_EQ(c.flagWeights[15], 100);
    EXPECT_EQ(c.rerankFeatures[47], 47);
    EXPECT_EQ(c.rivals[3], kNoRival);
  }
  // Small-kana entry 11 resolves to both a class record and that class's first item in the same
  // image.
  EXPECT_EQ(p->smallKana[11].classRecord, &p->classes[0]);
  EXPECT_EQ(p->smallKana[11].firstItem, &p->items[0]);
  // Worked value: entry 62 holds 16 * 63 = 1008.
  EXPECT_EQ(p->thresholds63[62], 16 * 63);
  EXPECT_EQ(p->thresholds31[0], 32);
  EXPECT_EQ(p->thresholds7[6], 65535);
  EXPECT_EQ(p->featureIndexTable[599], 599);
  EXPECT_EQ(p->boundDistanceTable[3 * 64 + 10], 7);
  EXPECT_EQ(p->fineBoundDistanceTable[255 * 256], 255);
  // The scratch list is the last thing in the block.
  const auto* end = reinterpret_cast<const unsigned char*>(p->scratch + p->classCount);
  const auto* blockStart = reinterpret_cast<const unsigned char*>(block.get());
  // The same spec is rewritten and sized again to get the reference size.
  const std::string path = folder_.Write("p.dic", MakeDigitPatternDict());
  size_t size = 0;
  ASSERT_EQ(ComputeDictSize(path.c_str(), 0, &size), 0);
  EXPECT_EQ(static_cast<size_t>(end - blockStart), size);
}

// Rewrites part of the digit pattern dictionary.
DictFileSpec PatternDictWith(const std::function<void(PatternSectionFile&)>& change) {
  // Only the pattern section is changed; header and directory come from the standard digit
  // dictionary.
  DictFileSpec spec = MakeDigitPatternDict();
  change(spec.patterns);
  return spec;
}

TEST_F(DictLoadTest, MalformedPatternSectionsAreRefused) {
  struct Case {
    const char* what;
    std::function<void(PatternSectionFile&)> change;
    uint16_t code;
  };
  // Every index the loader turns into a pointer or table slot is bounded: upper6 64 exceeds a
  // 64-entry table, and rival 10 of 10 classes is out of range. A group word packs a start in the
  // low 16 bits and a count above. For example, 9 | 2 << 16 covers classes 9 and 10, past class 9.
  // With a tail of 10, group 0 | 1 << 16 needs 1 + 10 = 11 scratch entries where only 10 exist. A
  // tail of 2 with 2 | 8 << 16 needs 8 + 2 = 10, which fits.
  const Case cases[] = {
      {"fewer than 16 group words", [](PatternSectionFile& p) { p.groupWords.resize(15); }, kErrDictRead},
      {"tail beyond the classes", [](PatternSectionFile& p) { p.tailClassCount = 11; }, kErrDictRead},
      {"negative tail", [](PatternSectionFile& p) { p.tailClassCount = -1; }, kErrDictRead},
      {"members beyond the count", [](PatternSectionFile& p) { p.classes[9].memberCount = 2; }, kErrDictRead},
      {"items beyond the count", [](PatternSectionFile& p) { p.members[9].itemCount = 2; }, kErrDictRead},
      {"6-bit bound beyond its table", [](PatternSectionFile& p) { p.classes[0].upper6[0] = 64; }, kErrDictRead},
      {"re-ranking feature 324", [](PatternSectionFile& p) { p.classes[0].rerankFeatures[0] = 324; }, kErrDictRead},
      {"rival class 10 of 10", [](PatternSectionFile& p) { p.classes[0].rivals[0] = 10; }, kErrDictRead},
      {"small-kana class 10 of 10", [](PatternSectionFile& p) { p.smallKana[0] = 10; }, kErrDictRead},
      {"raw feature 600", [](PatternSectionFile& p) { p.featureIndexTable[0] = 600; }, kErrDictRead},
      {"group range beyond the classes", [](PatternSectionFile& p) { p.groupWords[0] = 9 | 2 << 16; }, kErrDictRead},
      {"group and tail overflow the scratch list",
       [](PatternSectionFile& p) { p.groupWords[0] = 0 | 1 << 16; }, kErrDictRead},
      {"rival 9 and member without items load",
       [](PatternSectionFile& p) { p.classes[0].rivals[0] = 9, p.members[0].itemCount = -3; }, 0},
      {"small-kana entry none", [](PatternSectionFile& p) { p.smallKana[0] = 0xFFFF; }, 0},
      {"group range with a smaller tail",
       [](PatternSectionFile& p) { p.tailClassCount = 2, p.groupWords[5] = 2 | 8 << 16; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case encodes its own altered copy of the dictionary.
    EXPECT_EQ(Load(PatternDictWith(c.change)), c.code);
  }
}

TEST_F(DictLoadTest, CountsNeverOutgrowTheFile) {
  // A group-word count of two billion in a short file is refused before
  // anything is sized by it.
  std::vector<uint8_t> bytes = EncodeDictFile(MakeDigitPatternDict());
  // The word at +12 in the first section is the group-word count; 0x7FFFFFF0 far exceeds what the
  // few bytes that follow could hold.
  PutU32(bytes.data() + kDictFirstSectionOffset + 12, 0x7FFFFFF0);
  EXPECT_EQ(Load(bytes), kErrDictRead);
  PutU32(bytes.data() + kDictFirstSectionOffset + 12, 0x80000000);  // negative
  EXPECT_EQ(Load(bytes), kErrDictRead);
}

TEST_F(DictLoadTest, ExemplarsFollowThePatternSection) {
  Block block;
  ASSERT_EQ(Load(MakeDigitPatternDict(), &block), 0);  // as every file before them: word 0
  EXPECT_EQ(block->exemplars, nullptr);
  // Eleven class starts, a size the block's alignment does not divide: the
  // pattern image after them is realigned.
  ASSERT_EQ(Load(MakeDigitExemplarDict(), &block), 0);
  ASSERT_NE(block->exemplars, nullptr);
  EXPECT_EQ(block->exemplarWindow, 20);
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    // exemplarStarts is a running total with one entry more than the classes. Class k's exemplars
    // run from starts[k] to starts[k+1] and number k % 3; class 5, for example, has two.
    const uint32_t first = block->exemplarStarts[k];
    ASSERT_EQ(block->exemplarStarts[k + 1] - first, static_cast<uint32_t>(k % 3));
    for (int e = 0; e < k % 3; ++e) {
      // Each exemplar takes kGradientFeatures bytes, and the index is widened to size_t before the
      // multiply.
      const uint8_t* x = block->exemplars + size_t{first + e} * kGradientFeatures;
      // The sample fills every byte of exemplar e of class k with k * 3 + e, so the first and last
      // bytes locate it exactly.
      EXPECT_EQ(x[0], k * 3 + e);
      EXPECT_EQ(x[kGradientFeatures - 1], k * 3 + e);
    }
  }
  EXPECT_EQ(block->patterns->classCount, 10);  // the pattern image is whole after them
  EXPECT_EQ(block->patterns->classes[9].members, &block->patterns->members[9]);
}

TEST_F(DictLoadTest, MalformedExemplarSectionsAreRefused) {
  const std::vector<uint8_t> good = EncodeDictFile(MakeDigitExemplarDict());
  // The directory word at +8 is the exemplar section offset; later cases patch fields at fixed
  // distances from it.
  const uint32_t section = GetU32(good.data() + kDictDirectoryOffset + 8);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    uint16_t code;
  };
  const Case cases[] = {
      {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }, kErrDictRead},
      {"one byte after", [](std::vector<uint8_t>& b) { b.push_back(0); }, kErrDictRead},
      {"one exemplar more than the classes hold",
       [&](std::vector<uint8_t>& b) { PutU32(b.data() + section, GetU32(b.data() + section) + 1); },
       kErrDictRead},
      {"counts of 9 classes of 10",
       [&](std::vector<uint8_t>& b) {
         // The u16 at +6 is the exemplar section's class count. Shrinking the file by one 2-byte
         // start keeps the length consistent, so the refusal comes from 9 disagreeing with the
         // pattern section's 10 classes.
         PutU16(b.data() + section + 6, 9);
         // Sets class 0's count, which holds no exemplars (0 % 3 = 0), to 1, so the per-class
         // counts no longer sum to the total.
         b.resize(b.size() - 2);  // the file still ends where the counts say
       },
       kErrDictRead},
      {"a class count that does not add up",
       [&](std::vector<uint8_t>& b) { PutU16(b.data() + section + 8, 1); }, kErrDictRead},
      {"offset not where the pattern section ends",
       [](std::vector<uint8_t>& b) { PutU32(b.data() + kDictDirectoryOffset + 8, kDictFirstSectionOffset); },
       kErrDictRead},
      {"no pattern section",
       [](std::vector<uint8_t>& b) { PutU32(b.data() + kDictDirectoryOffset + 4, kSectionAbsent); },
       kErrDictRead},
      {"absent as 0xFFFFFFFF, the bytes then trailing",
       [](std::vector<uint8_t>& b) { PutU32(b.data() + kDictDirectoryOffset + 8, kSectionAbsent); },
       kErrDictTrailing},
  };
  // Every case patches its own copy of the good bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.change(bytes);
    EXPECT_EQ(Load(bytes), c.code);
  }
}

TEST_F(DictLoadTest, StrokeModelSets) {
  Block block;
  ASSERT_EQ(Load(MakeStrokeSampleDict(), &block), 0);
  ASSERT_NE(block->strokeModels, nullptr);
  EXPECT_EQ(block->patterns, nullptr);
  // Joins the names, each followed by a space, so an empty set yields an empty string.
  auto names = [](const StrokeModel* models, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += std::string(models[i].name) + " ";
    return out;
  };
  struct Case {
    uint32_t mask;
    const char* family1;
    const char* family2;
    const char* refinement;
  };
  // Family 1: "-" / "0" "1" / - / "-" again; family 2: "-" / "4" "1" / "-";
  // refinement: "7" in the digits.
  const Case cases[] = {
      {512, "- ", "- ", ""},        {1, "0 1 ", "4 1 ", "7 "},
      {2, "", "", ""},              {8, "", "", ""},
      {513, "- 0 1 ", "- 4 1 ", "7 "}, {3, "0 1 ", "4 1 ", "7 "},
      {514, "- ", "- ", ""},        {515, "- 0 1 ", "- 4 1 ", "7 "},
  };
  // Case i describes set i, and looking up its mask must return that very set. Masks combine
  // families: 513 = 512 | 1 lists 512's "-" before 1's "0 1". Mask 3 equals mask 1 because the set
  // for 2 is empty.
  for (int i = 0; i < kModelSetCount; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.mask);
    const StrokeModelSet& set = block->strokeModels->sets[i];
    EXPECT_EQ(&set, FindStrokeModelSet(block.get(), c.mask));
    EXPECT_EQ(names(set.family1, set.family1Count), c.family1);
    EXPECT_EQ(names(set.family2, set.family2Count), c.family2);
    EXPECT_EQ(names(set.refinement, set.refinementCount), c.refinement);
    // models and modelCount alias family 2 in every set.
    EXPECT_EQ(set.models, set.family2);
    EXPECT_EQ(set.modelCount, set.family2Count);
  }
  // 514 takes the second copy of the signs, so that it follows the capitals.
  const StrokeModelImage* image = block->strokeModels;
  // Sets 6 (mask 514) and 0 (mask 512) list the same names but point at distinct copies.
  EXPECT_NE(image->sets[6].family1, image->sets[0].family1);
}

// Ors together the mask numbered which (0 to 3) from each code decoded by DecodeStrokeCode. It
// gives the mask expected for a model whose strokes carry these codes.
uint32_t MasksOf(std::initializer_list<int> codes, int which) {
  uint32_t out = 0;
  for (int code : codes) {
    uint32_t m[4];
    DecodeStrokeCode(code, &m[0], &m[1], &m[2], &m[3]);
    out |= m[which];
  }
  return out;
}

TEST_F(DictLoadTest, StrokeModelRecords) {
  Block block;
  ASSERT_EQ(Load(MakeStrokeSampleDict(), &block), 0);
  const StrokeModelSet* digits = FindStrokeModelSet(block.get(), 1);
  const StrokeModel& four = digits->family2[0];
  ASSERT_STREQ(four.name, "4");
  // The class index is bound by name lookup against the class-check table, and it must not be the
  // -1 of an unknown name.
  EXPECT_EQ(four.classIndex, FindClassCheckRow("4"));
  EXPECT_GE(four.classIndex, 0);
  EXPECT_EQ(four.strokeCount, 3);
  EXPECT_EQ(four.groupCount, 1);
  EXPECT_EQ(four.pointCount, 1);
  EXPECT_EQ(four.optionalCount, 1);
  // The expected masks are the union over the codes of all strokes of "4"; 13 appearing twice
  // changes nothing under OR.
  EXPECT_EQ(four.codeMaskA, MasksOf({13, 10, 12, 13}, 0));
  EXPECT_EQ(four.codeMaskD, MasksOf({13, 10, 12, 13}, 3));
  // Path 1, 2, -3 with joint value 1: 1-2 joined by 1 (odd position), 2-3 by
  // 0 (even position, joint value not 0).
  struct StrokeCase {
    std::vector<uint8_t> links, ends;
    uint8_t required;
  };
  // Expected per stroke (links, link ends, required). Stroke 0 joins stroke 1 at end 1; stroke 1
  // joins 0 and 2; stroke 2 joins 1 at end 0. Stroke 2 is the single optional stroke counted
  // above.
  const StrokeCase strokes[] = {{{1}, {1}, 1}, {{0, 2}, {1, 0}, 1}, {{1}, {0}, 0}};
  for (int e = 0; e < 3; ++e) {
    SCOPED_TRACE(e);
    const ModelStroke& s = four.strokes[e];
    EXPECT_EQ(std::vector<uint8_t>(s.linkStroke, s.linkStroke + s.linkCount), strokes[e].links);
    EXPECT_EQ(std::vector<uint8_t>(s.linkEnd, s.linkEnd + s.linkCount), strokes[e].ends);
    EXPECT_EQ(s.required, strokes[e].required);
    EXPECT_EQ(s.group, 0);
  }
  EXPECT_EQ(four.strokes[2].codeCount, 2);
  EXPECT_EQ(four.strokes[2].codes[1], 13);
  EXPECT_EQ(four.strokes[0].mean[0], 100);
  EXPECT_EQ(four.strokes[0].weight[7], 1);
  const ModelGroup& group = four.groups[0];
  EXPECT_EQ(group.closed, 0);
  EXPECT_EQ(group.direction, 1);
  EXPECT_EQ(std::vector<uint8_t>(group.members, group.members + group.memberCount),
            (std::vector<uint8_t>{0, 1, 2}));
  // Alternative 0 of the point pairs strokes 0 and 1, with one end letter for each stroke.
  const ModelPoint& point = four.points[0];
  EXPECT_EQ(point.alternativeCount, 1);
  EXPECT_EQ(point.required, 1);
  EXPECT_EQ(point.strokePairs[0], 0);
  EXPECT_EQ(point.strokePairs[1], 1);
  EXPECT_EQ(point.endLetters[0], 'e');
  EXPECT_EQ(point.endLetters[1], 's');
  EXPECT_EQ(point.kinds[0], 2);  // 'T'
  EXPECT_EQ(point.meanX, 128);
  EXPECT_EQ(point.meanY, 64);
  EXPECT_EQ(point.weightX, 10);
  EXPECT_EQ(point.weightY, 12);

  // A ring stroke closes its path; a model without points has none.
  const StrokeModel& ring = digits->family1[0];
  ASSERT_STREQ(ring.name, "0");
  EXPECT_EQ(ring.groups[0].closed, 1);
  // Only bit 31 is set for the ring's codes.
  EXPECT_EQ(ring.codeMaskA, 1u << 31);
  EXPECT_EQ(ring.points, nullptr);

  // The refinement model carries two records; the second has no features, so its pointer stays
  // null rather than pointing at an empty run.
  const StrokeModel& refinement = digits->refinement[0];
  ASSERT_STREQ(refinement.name, "7");
  ASSERT_EQ(refinement.refinementCount, 2);
  EXPECT_EQ(refinement.refinements[0].classCode, 0x37);
  EXPECT_EQ(refinement.refinements[0].maxDistance, 900);
  ASSERT_EQ(refinement.refinements[0].featureCount, 3);
  EXPECT_EQ(refinement.refinements[0].features[2], 4);
  EXPECT_EQ(refinement.refinements[1].features, nullptr);
  EXPECT_EQ(digits->family1[1].refinementCount, 0);
}

TEST_F(DictLoadTest, UnknownClassNameBindsToNoRow) {
  DictFileSpec spec = MakeStrokeSampleDict();
  spec.strokes.models[1].name = "ZZ";
  Block block;
  ASSERT_EQ(Load(spec, &block), 0);
  // A name absent from the class table does not stop the load; the model is simply bound to -1.
  EXPECT_EQ(FindStrokeModelSet(block.get(), 1)->family1[0].classIndex, -1);
}

DictFileSpec StrokeDictWith(const std::function<void(StrokeSectionFile&)>& change) {
  // Only the stroke section is changed; everything else comes from the standard stroke sample.
  DictFileSpec spec = MakeStrokeSampleDict();
  change(spec.strokes);
  return spec;
}

TEST_F(DictLoadTest, MalformedStrokeSectionsAreRefused) {
  struct Case {
    const char* what;
    std::function<void(StrokeSectionFile&)> change;
    uint16_t code;
  };
  // Names must be under 8 bytes with no zero byte, and a model may hold at most 16 strokes. Path
  // references are 1-based signed stroke numbers, so 0, 4 and -4 are out of range for three
  // strokes. Path 1, 2, 3, 2 gives stroke 2 a third link, one more than a stroke may have. A
  // point's stroke numbers are 0-based, so 3 of 3 is refused.
  const Case cases[] = {
      {"name of 8 bytes", [](StrokeSectionFile& s) { s.models[0].name = "ABCDEFGH"; }, kErrDictRead},
      {"name with a zero byte", [](StrokeSectionFile& s) { s.models[0].name = std::string("A\0B", 3); },
       kErrDictRead},
      {"17 model strokes",
       [](StrokeSectionFile& s) { s.models[0].strokes.resize(17, s.models[0].strokes[0]); }, kErrDictRead},
      {"reference 0", [](StrokeSectionFile& s) { s.models[5].paths[0].references[0] = 0; }, kErrDictRead},
      {"reference past the strokes", [](StrokeSectionFile& s) { s.models[5].paths[0].references[0] = 4; },
       kErrDictRead},
      {"backward reference past the strokes",
       [](StrokeSectionFile& s) { s.models[5].paths[0].references[2] = -4; }, kErrDictRead},
      {"third link of a stroke",
       [](StrokeSectionFile& s) { s.models[5].paths[0].references = {1, 2, 3, 2}; }, kErrDictRead},
      {"point naming stroke 3 of 3",
       [](StrokeSectionFile& s) { s.models[5].points[0].alternatives[0].strokeB = 3; }, kErrDictRead},
      {"kind letter Q", [](StrokeSectionFile& s) { s.models[5].points[0].alternatives[0].kindLetter = 'Q'; },
       kErrDictRead},
      {"entry of a model the group lacks", [](StrokeSectionFile& s) { s.entries[1][0].modelIndex = 1; },
       kErrDictRead},
      {"entry of another group's model", [](StrokeSectionFile& s) { s.entries[0] = s.entries[1]; },
       kErrDictRead},
      {"entries of one model apart",
       [](StrokeSectionFile& s) {
         // Adds a second refinement model whose entries interleave with model 0's, so model 0's
         // entries are no longer contiguous.
         s.refinementModels[1] = 2;
         s.models.push_back(s.models.back());
         s.entries[1] = {{0, 1, 1, {}}, {1, 1, 1, {}}, {0, 1, 1, {}}};
       },
       kErrDictRead},
      {"601 digit models in family 2",
       [](StrokeSectionFile& s) {
         // Inserts 599 copies beside the two stored digit models, so storage agrees with the count
         // of 601 and the refusal comes from the count itself.
         s.family2[1] = 601;
         s.models.insert(s.models.begin() + 6, 599, s.models[6]);
       },
       kErrDictRead},
      {"more models than stored", [](StrokeSectionFile& s) { s.family1[3] = 1; }, kErrDictRead},
      {"no extension", [](StrokeSectionFile& s) {
         // Dropping the extension also drops the refinement model and its entries, which keeps the
         // section consistent, so it loads.
         s.extended = false;
         s.refinementModels[1] = 0;
         s.models.pop_back();
         s.entries[1].clear();
       }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Load(StrokeDictWith(c.change)), c.code);
  }
}

}  // namespace
