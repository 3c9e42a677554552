// The reading corpus (shared/reading-corpus beside the clone: filled sheets
// of three layouts made by another program, with the truth of every field)
// read through the reading run as an operator runs it: each layout's
// definition stored as a user's (its .def.txt), its output table from its
// description, the run's dpi the sheet's, operation, the sheet's own noise
// size, and each sheet one scan run from the feeder (PAGE00001.BMP, and
// PAGE00002.BMP for a two-sided sheet). A sheet must be stored with every
// judged field as the truth has it, or refused with a message box and an
// error-log line naming its page; one the truth refuses must be refused.
// Right / refused / wrong are printed per class. A part of the test reads
// the sheets of one layout and dpi.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "designer/sheet_settings.h"
#include "foundation/db.h"
#include "reading/reading.h"
#include "screen/screen.h"
#include "tests/reading/run_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/test_pictures.h"
#include "tools/corpus/reading_corpus.h"
#include "tools/sheetgen/sheet_definition_db.h"

namespace {

// The corpus as the host names it, found beside the source tree when the
// build was configured.
const std::string kCorpus = SHEETDESK_CORPUS_FOLDER;

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Shift-JIS text of the database as UTF-8, as the truth writes its values.
std::string Utf8Of(const std::string& sjis) {
  if (sjis.empty()) return "";
  const int length = MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), nullptr, 0);
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), &wide[0], length);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, &utf8[0], bytes, nullptr, nullptr);
  return utf8;
}

double ProcessSeconds() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  const auto seconds = [](const FILETIME& t) {
    return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

enum class Outcome { kRight, kRefused, kRefusedSilently, kWrong };
const char* const kOutcomeNames[] = {"right", "refused", "refused without message", "wrong"};

struct SheetRun {
  Outcome outcome = Outcome::kRight;
  std::vector<std::string> faults;  // what was stored wrong, or the refusal's lack
  std::string refusal;              // the message box
};

class ReadingCorpusTest : public ReadingDbTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ReadingDbTest::SetUp();
    const std::string manifest = DosPath(kCorpus) + "\\manifest.tsv";
    if (!Exists(manifest)) GTEST_SKIP() << "no reading corpus at " << kCorpus << " (shared/reading-corpus beside the clone)";
    std::string error;
    ASSERT_TRUE(ReadCorpusManifest(DosPath(kCorpus), &sheets_, &error)) << error;
    // The host's xz unpacks into a folder of its own whose name the shell
    // takes as it is (the test's folder may have a Japanese name). Wine's
    // process ids repeat across the lanes' prefixes: the name also holds
    // the test folder's, which is the lane's own.
    work_ = "/tmp/sheetdesk-corpus-" + std::to_string(std::hash<std::string>()(folder())) + "-" +
            std::to_string(GetCurrentProcessId());
    CreateDirectoryA(DosPath(work_).c_str(), nullptr);
    ASSERT_TRUE(Exists(DosPath(work_))) << work_;
  }

  void TearDown() override {
    if (!work_.empty()) {
      for (const char* name : {"truth.json", "PAGE00001.BMP", "PAGE00002.BMP"}) {
        DeleteFileA((DosPath(work_) + "\\" + name).c_str());
      }
      RemoveDirectoryA(DosPath(work_).c_str());
    }
    ReadingDbTest::TearDown();
  }

  // Stores layout `layout`'s definition and readies a scan run of it at
  // `dpi` into its output table, as the workbench readies one.
  void PrepareLayout(const std::string& layout, int dpi) {
    CorpusLayout read;
    std::string error;
    ASSERT_TRUE(ReadCorpusLayout(DosPath(kCorpus), layout, &read, &error)) << error;
    ASSERT_EQ(WriteDefinitionRows(folder().c_str(), kSheetDb, read.rows, &error), 0)
        << error << testing::PrintToString(Boxes());
    table_ = read.definition.papers.at(0).outputTable;
    key_ = read.definition.keys.empty() ? "" : read.definition.keys[0].name;
    std::string upper = layout;
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    const std::string spec = ReadBytes(DosPath(kCorpus) + "\\layouts\\ANS_" + upper + ".SPC");
    ASSERT_FALSE(spec.empty());
    ASSERT_TRUE(WriteBytes(Path(table_ + ".SPC"), spec));
    ASSERT_EQ(LoadCurrentSheetPaper(), 0) << testing::PrintToString(Boxes());
    BuildCanvas();
    g_currentSheet.projectMode = kOperationMode;
    ASSERT_EQ(ValidateSheetFields(), 0) << testing::PrintToString(Boxes());
    g_readingRun.subMode = kScanRun;
    g_readingRun.dpi = dpi;
    InstallFeeder();
  }

  // The pages of `sheet` into the feeder and its truth, unpacked by the
  // host's xz.
  bool Unpack(const CorpusSheet& sheet) {
    std::string command = "xz -dc '" + kCorpus + "/" + sheet.truth + "' > '" + work_ + "/truth.json'";
    for (std::size_t p = 0; p < sheet.pages.size(); ++p) {
      command += " && xz -dc '" + kCorpus + "/" + sheet.pages[p] + "' > '" + work_ + "/" + PageName(p) + "'";
    }
    if (!RunHostCommand(command, work_ + "/unpacked")) return false;
    for (std::size_t p = 0; p < sheet.pages.size(); ++p) {
      const std::string unpacked = DosPath(work_ + "/" + PageName(p));
      if (!MoveFileA(unpacked.c_str(), FeedPath(PageName(p)).c_str())) return false;
    }
    return true;
  }

  static std::string PageName(std::size_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "PAGE%05zu.BMP", index + 1);
    return name;
  }

  // Empties the feeder, its tray and the output table, so that a sheet's run starts
  // as the first of the day.
  void ClearRun() {
    for (const char* name : {"PAGE00001.BMP", "PAGE00002.BMP"}) DeleteFileA(FeedPath(name).c_str());
    WIN32_FIND_DATAA found;
    HANDLE fed = FindFirstFileA(Path("fed\\*").c_str(), &found);
    for (bool more = fed != INVALID_HANDLE_VALUE; more; more = FindNextFileA(fed, &found)) {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA(Path(std::string("fed\\") + found.cFileName).c_str());
    }
    if (fed != INVALID_HANDLE_VALUE) FindClose(fed);
    const int slot = OutputStatementSlot(table_);
    if (slot >= 0) {
      ExecSlotSql(slot, ("delete from " + table_).c_str(), 1);
      db_disconnect(slot);
    }
    ForgetBoxes();
  }

  SheetRun ReadSheet(const CorpusSheet& sheet) {
    SheetRun result;
    ClearRun();
    SheetTruth truth;
    std::string error;
    if (!Unpack(sheet) || !ParseSheetTruth(ReadBytes(DosPath(work_ + "/truth.json")), &truth, &error) ||
        truth.pages.size() != sheet.pages.size()) {
      result.outcome = Outcome::kWrong;
      result.faults.push_back("not unpacked: " + error);
      return result;
    }
    const std::string errorLog = Path("log\\SHEET_ERR.LOG");
    const std::size_t logged = ReadBytes(errorLog).size();
    RunSheetReading();
    // The marks the run read on the side the canvas holds last.
    const std::string canvasSide = g_sheetDefinition.sheetCode;
    std::map<std::string, std::string> marks;
    for (int item : CanvasFieldItems()) marks[Item(item).name] = FieldResultOf(item).markPattern;
    const std::vector<std::map<std::string, std::string>> rows = Rows(kOutputDb, table_.c_str(), key_.c_str());
    const std::vector<std::string> boxes = Boxes();
    bool mustRefuse = sheet.expected == "refused";
    for (const TruthPage& page : truth.pages) mustRefuse = mustRefuse || page.refused;
    if (rows.empty()) {
      // Refused: a message box, and an error-log line, naming the page: by
      // its file, or by its number in the run ("〔1ページ目〕").
      const std::string log = ReadBytes(errorLog).substr(logged);
      std::string shown;
      for (const std::string& box : boxes) shown += box;
      const bool named = shown.find("PAGE0000") != std::string::npos || log.find("PAGE0000") != std::string::npos ||
                         log.find("ページ目〕") != std::string::npos;
      result.refusal = Utf8Of(shown);
      for (char& c : result.refusal) c = c == '\n' ? ' ' : c;
      result.outcome = !boxes.empty() && !log.empty() && named ? Outcome::kRefused : Outcome::kRefusedSilently;
      if (result.outcome == Outcome::kRefusedSilently) {
        result.faults.push_back("refused with " + std::to_string(boxes.size()) + " message boxes, " +
                                (log.empty() ? "no error-log line" : "an error-log line") +
                                (named ? "" : ", the page not named"));
      }
      return result;
    }
    if (rows.size() != 1) result.faults.push_back(std::to_string(rows.size()) + " rows stored for one sheet");
    if (mustRefuse) result.faults.push_back("stored, but the sheet must be refused");
    const std::map<std::string, std::string>& row = rows.front();
    for (const TruthPage& page : truth.pages) {
      if (!SheetTruth::Judged(page)) continue;
      for (const TruthField& field : page.fields) {
        if (!field.read || (!field.check && !field.hasValue)) continue;
        const auto stored = row.find(field.name);
        const std::string value = stored == row.end() ? "(no column)" : FoldWidth(Utf8Of(stored->second));
        const std::string expected = FoldWidth(ExpectedStoredValue(field));
        if (value == expected) continue;
        // A fill a light scan thinned below the threshold may be read
        // marked, as the person meant it: the value of the marks the run
        // read counts when they differ from the truth only there.
        const auto read = marks.find(field.name);
        if (field.check && page.side == canvasSide && read != marks.end() &&
            read->second != field.markPattern && MarksAgree(field, read->second.substr(1))) {
          continue;
        }
        result.faults.push_back(field.name + " " + expected + "→" + value);
      }
    }
    result.outcome = result.faults.empty() ? Outcome::kRight : Outcome::kWrong;
    return result;
  }

  std::vector<CorpusSheet> sheets_;
  std::string work_;  // the host's folder the corpus is unpacked into
  std::string table_, key_;  // the output table and its key
};

struct Tally {
  int counts[4] = {};
  int sheets = 0;
};

void PrintTally(const char* title, const std::map<std::string, Tally>& rows) {
  std::printf("%-22s %6s %6s %8s %10s %6s\n", title, "sheets", "right", "refused", "no message", "wrong");
  Tally total;
  for (const auto& [name, t] : rows) {
    std::printf("%-22s %6d %6d %8d %10d %6d\n", name.c_str(), t.sheets, t.counts[0], t.counts[1], t.counts[2],
                t.counts[3]);
    for (int o = 0; o < 4; ++o) total.counts[o] += t.counts[o];
    total.sheets += t.sheets;
  }
  std::printf("%-22s %6d %6d %8d %10d %6d\n", "total", total.sheets, total.counts[0], total.counts[1],
              total.counts[2], total.counts[3]);
}

// The part's layout and dpi: "a200" reads layout a at 200 dpi.
TEST_P(ReadingCorpusTest, EverySheetStoredRightOrRefusedWithItsMessage) {
  const std::string part = GetParam();
  const std::string layout = part.substr(0, 1);
  const int dpi = std::atoi(part.c_str() + 1);
  PrepareLayout(layout, dpi);
  if (HasFatalFailure()) return;
  std::map<std::string, Tally> byClass;
  const double processor = ProcessSeconds();
  const DWORD start = GetTickCount();
  int read = 0;
  for (const CorpusSheet& sheet : sheets_) {
    if (sheet.layout != layout || sheet.dpi != dpi) continue;
    SCOPED_TRACE(sheet.name);
    const SheetRun run = ReadSheet(sheet);
    ++read;
    Tally& tally = byClass[sheet.sheetClass];
    ++tally.counts[static_cast<int>(run.outcome)];
    ++tally.sheets;
    std::string faults;
    for (const std::string& fault : run.faults) faults += "\n    " + fault;
    EXPECT_TRUE(run.outcome == Outcome::kRight || run.outcome == Outcome::kRefused)
        << sheet.name << " (" << sheet.variant << "): " << kOutcomeNames[static_cast<int>(run.outcome)] << faults
        << "\n  manifest: " << sheet.outcome;
    // How it compares with the run when the corpus was made.
    std::printf("%s: %s%s%s | manifest: %s\n", sheet.name.c_str(), kOutcomeNames[static_cast<int>(run.outcome)],
                run.refusal.empty() ? "" : ": ", run.refusal.substr(0, 160).c_str(), sheet.outcome.c_str());
  }
  ASSERT_GT(read, 0) << "the manifest holds no sheet of " << part;
  const double seconds = ProcessSeconds() - processor;
  std::printf("\n%s: %d sheets, %.1f s of processor time (%.2f s a sheet), %.1f s in all\n", part.c_str(), read,
              seconds, seconds / read, (GetTickCount() - start) / 1000.0);
  PrintTally(("class, " + part).c_str(), byClass);
  std::fflush(stdout);
}

INSTANTIATE_TEST_SUITE_P(Corpus, ReadingCorpusTest,
                         testing::Values("a200", "a300", "a400", "b200", "b300", "b400", "c200", "c300", "c400"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
