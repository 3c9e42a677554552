// The reading corpus read in memory as the run reads its pages: every
// sheet's pages (the xz files unpacked by the system's xz, loaded as the
// run loads a page file) read through ReadPageInMemory against its
// layout's stored definition and registered marks, at the sheet's dpi,
// with its noise size, the two sides of layout c as the sides of a paired
// scan; then every judged check field's marks against the truth's mark
// pattern. A development tool beside the reading run's corpus test: it
// reads what the run reads, but neither recognises handwriting nor stores
// records (a key's count of marks is checked as the run checks it).
//
//   corpus_read [corpus folder] [filter] [jobs]
//
// The folder defaults to the corpus beside the source tree
// (../shared/reading-corpus); the filter picks the sheets whose manifest
// name matches it as a regular expression; `jobs` processes (default 4)
// read them. Prints right / refused / wrong
// per class and per layout and dpi, each sheet stored wrong with its
// fields, and how the sheets compare with the run's outcome when the
// corpus was made. Exits 1 on a sheet read wrong or refused without a
// message (a mark lost on a page the truth reads), 2 when the corpus
// cannot be read.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
// GCC 12 under the sanitizers sees a std::function inside <regex> as
// maybe used uninitialized: a false alarm of its own headers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#include <string>
#include <vector>

#include "reading/sheet_core.h"
#include "tools/corpus/reading_corpus.h"
#include "tools/sheetgen/page_reader.h"

#ifndef SHEETDESK_CORPUS_FOLDER
#define SHEETDESK_CORPUS_FOLDER "../shared/reading-corpus"
#endif

namespace {

// A field of a side as the run reads it, with what its marks may come to.
struct ReadField {
  SheetFieldSpec spec;
  int mostMarks = 0;  // 最大数 of a check field; 0 any
  bool key = false;
};

struct Side {
  const SheetPaperRow* paper = nullptr;
  std::vector<ReadField> fields;
  std::vector<SheetFieldSpec> specs;  // the same, as the reader takes them
  std::map<int, ReferenceMarks> references;  // by dpi
};

struct Layout {
  CorpusLayout read;
  std::map<std::string, Side> sides;
  bool paired = false;  // two sides read as one sheet
};

// The references of a side at a resolution, as the run loads them: the
// registered marks of its MUPA_HMK row, or where the paper prints them.
ReferenceMarks ReferencesOf(const SheetDefinition& definition, const SheetPaperRow& paper, int dpi) {
  ReferenceMarks references = UnregisteredReferences(paper, dpi);
  const int code = dpi == 200 ? 1 : dpi == 300 ? 2 : 3;
  for (const SheetMarkRow& row : definition.marks) {
    if (row.side != paper.side || row.resolutionCode != code || row.x1 == kNotFound) continue;
    references.x1 = row.x1, references.y1 = row.y1;
    references.x2 = row.x2, references.y2 = row.y2;
    references.x3 = row.x3, references.y3 = row.y3;
  }
  return references;
}

bool LoadLayout(const std::string& folder, const std::string& name, Layout* layout, std::string* error) {
  if (!ReadCorpusLayout(folder, name, &layout->read, error)) return false;
  const SheetDefinition& definition = layout->read.definition;
  std::string keyName;
  for (const SheetKeyRow& key : definition.keys) {
    if (key.code == "01") keyName = key.name;
  }
  for (const SheetPaperRow& paper : definition.papers) {
    Side& side = layout->sides[paper.side];
    side.paper = &paper;
    const bool numbered = paper.keyNumbering == 2;
    for (const SheetFieldRow* row : definition.FieldsOf(paper.side)) {
      // The canvas reads the fields (area codes "0..."), not its texts; a
      // key the run numbers is not read.
      if (row->code.empty() || row->code[0] != '0') continue;
      if (numbered && row->name == keyName) continue;
      for (const SheetFieldSpec& spec : FieldSpecsFromRow(*row)) {
        side.fields.push_back({spec, row->IsCheck() ? row->decimals : 0, row->name == keyName});
        side.specs.push_back(spec);
      }
    }
    for (int dpi : {200, 300, 400}) side.references[dpi] = ReferencesOf(definition, paper, dpi);
  }
  layout->paired = definition.papers.size() == 2;
  if (layout->sides.empty()) {
    *error = name + ": the definition has no paper";
    return false;
  }
  return true;
}

enum class Outcome { kRight, kRefused, kRefusedSilently, kWrong, kCount };
const char* const kOutcomeNames[] = {"right", "refused", "refused without message", "wrong"};

struct SheetResult {
  Outcome outcome = Outcome::kRight;
  std::string why;                  // a refusal's cause
  std::vector<std::string> wrong;   // "Q03 *1___ read *11__"
  int wrongFields = 0;
};

int CountMarks(const std::string& marks) {
  int n = 0;
  for (char c : marks) n += c == '1';
  return n;
}

std::string AsPattern(const std::string& marks) {
  std::string pattern = "*";
  for (char c : marks) pattern += c == '1' ? '1' : '_';
  return pattern;
}

// Where the read marks differ from the truth: "box 2 erased, box 5 solid
// marked".
std::string DifferingBoxes(const TruthField& field, const std::string& marks) {
  std::string boxes;
  for (std::size_t b = 0; b < field.boxes.size() && b < marks.size(); ++b) {
    if ((marks[b] == '1') == field.boxes[b].marked) continue;
    boxes += (boxes.empty() ? "" : ", ") + std::string("box ") + std::to_string(b + 1) + " " +
             field.boxes[b].intent + (field.boxes[b].marked ? " marked" : "");
  }
  return boxes;
}

const char* MissingName(MissingMark mark) {
  switch (mark) {
    case MissingMark::kTopLeft: return "top-left";
    case MissingMark::kTopRight: return "top-right";
    case MissingMark::kBottomLeft: return "bottom-left";
    case MissingMark::kNone: break;
  }
  return "";
}

// Judges the read fields of a page against its truth into `result`.
void JudgePage(const Side& side, const PageReading& read, const TruthPage& truth, SheetResult* result) {
  for (const TruthField& field : truth.fields) {
    if (!field.check || !field.read) continue;
    std::size_t i = 0;
    while (i < side.fields.size() && side.fields[i].spec.name != field.name) ++i;
    if (i == side.fields.size()) {
      result->wrong.push_back(field.name + " is not on the side's definition");
      continue;
    }
    const std::string& marks = read.marks[i];
    const int most = side.fields[i].mostMarks;
    // Too many marks either way store the same empty value.
    const bool bothExceed = field.countExceeded && most > 0 && CountMarks(marks) > most;
    if (MarksAgree(field, marks) || bothExceed) continue;
    ++result->wrongFields;
    result->wrong.push_back(field.name + " " + field.markPattern + " read " + AsPattern(marks) + " (" +
                            DifferingBoxes(field, marks) + ")");
  }
}

// A refusal of the run's checks after the fields are read: a key marked
// more often than it takes.
std::string KeyRefusal(const Side& side, const PageReading& read) {
  for (std::size_t i = 0; i < side.fields.size(); ++i) {
    const ReadField& field = side.fields[i];
    if (field.key && field.mostMarks > 0 && CountMarks(read.marks[i]) > field.mostMarks) {
      return "key " + field.spec.name + ": more than " + std::to_string(field.mostMarks) + " marks";
    }
  }
  return "";
}

// Reads one sheet's pages, unpacked into `work`, and judges it.
SheetResult ReadSheet(const std::string& folder, const Layout& layout, const CorpusSheet& sheet,
                      const std::string& work) {
  SheetResult result;
  std::string json, error;
  SheetTruth truth;
  if (!ReadXzFile(folder + "/" + sheet.truth, &json, &error) || !ParseSheetTruth(json, &truth, &error) ||
      truth.pages.size() != sheet.pages.size()) {
    result.outcome = Outcome::kWrong;
    result.wrong.push_back("truth: " + (error.empty() ? "not a page a page file" : error));
    return result;
  }
  std::vector<PageReading> reads;
  for (std::size_t p = 0; p < sheet.pages.size(); ++p) {
    const TruthPage& page = truth.pages[p];
    const auto side = layout.sides.find(page.side);
    std::string bytes;
    SheetImage image;
    const std::string file = work + "/PAGE0000" + std::to_string(p + 1) + ".BMP";
    if (side == layout.sides.end() || !ReadXzFile(folder + "/" + sheet.pages[p], &bytes, &error) ||
        !WriteFileOver(file.c_str(), bytes.data(), bytes.size()) ||
        LoadSheetImageFile(file.c_str(), sheet.dpi, &image) != SheetFileStatus::kOk) {
      result.outcome = Outcome::kWrong;
      result.wrong.push_back(sheet.pages[p] + ": cannot be loaded " + error);
      return result;
    }
    const Side& s = side->second;
    const int paired = layout.paired ? static_cast<int>(p) + 1 : 0;
    PageReading read = ReadPageInMemory(&image, *s.paper, s.references.at(sheet.dpi), s.specs, paired);
    if (!read.read) {
      // A mark the truth does not find either (a blank page's) is refused
      // with the run's message for it; one it finds was lost.
      const bool message = read.RefusedWithMessage() || page.refused || sheet.expected == "refused";
      result.outcome = message ? Outcome::kRefused : Outcome::kRefusedSilently;
      result.why = "page " + std::to_string(p + 1) + ": " +
                   (!read.offImage.empty()    ? read.offImage + " beyond the image"
                    : !read.offField.empty()  ? read.offField + " off the page's scale"
                    : !read.offPrint.empty()  ? read.offPrint + " off its print"
                    : !read.turnedOff.empty() ? read.turnedOff + " moved by a turn of the page"
                    : !read.rubbedOut.empty()
                        ? read.rubbedOut + " box " + std::to_string(read.rubbedOutBox + 1) +
                              " maybe a fill rubbed out"
                        : std::string(MissingName(read.missing)) + " mark" +
                              (read.markBeyondImage ? " beyond the image" : " lost"));
      return result;
    }
    const std::string key = KeyRefusal(s, read);
    if (!key.empty()) {
      result.outcome = Outcome::kRefused;
      result.why = "page " + std::to_string(p + 1) + ": " + key;
      return result;
    }
    reads.push_back(std::move(read));
  }
  bool mustRefuse = false;
  for (std::size_t p = 0; p < truth.pages.size(); ++p) {
    const TruthPage& page = truth.pages[p];
    mustRefuse = mustRefuse || page.refused;
    if (SheetTruth::Judged(page)) JudgePage(layout.sides.at(page.side), reads[p], page, &result);
  }
  if (mustRefuse || sheet.expected == "refused") result.wrong.insert(result.wrong.begin(), "read, but must be refused");
  if (!result.wrong.empty()) result.outcome = Outcome::kWrong;
  return result;
}

// What the manifest's outcome at the corpus's making says, in the terms
// of an outcome.
Outcome ManifestOutcome(const std::string& outcome) {
  if (outcome == "right") return Outcome::kRight;
  if (outcome.rfind("refused", 0) == 0) return Outcome::kRefused;
  return Outcome::kWrong;
}

// The separators of the workers' results.
constexpr char kUnit = '\x1f';
constexpr char kRecord = '\x1e';

struct Tally {
  int counts[static_cast<int>(Outcome::kCount)] = {};
  int sheets = 0;
  void Add(Outcome o) {
    ++counts[static_cast<int>(o)];
    ++sheets;
  }
};

void PrintTable(const char* title, const std::map<std::string, Tally>& rows) {
  std::printf("\n%-22s %6s %6s %8s %10s %6s\n", title, "sheets", "right", "refused", "no message", "wrong");
  Tally total;
  for (const auto& [name, t] : rows) {
    std::printf("%-22s %6d %6d %8d %10d %6d\n", name.c_str(), t.sheets, t.counts[0], t.counts[1], t.counts[2],
                t.counts[3]);
    for (int o = 0; o < static_cast<int>(Outcome::kCount); ++o) total.counts[o] += t.counts[o];
    total.sheets += t.sheets;
  }
  std::printf("%-22s %6d %6d %8d %10d %6d\n", "total", total.sheets, total.counts[0], total.counts[1],
              total.counts[2], total.counts[3]);
}

// Reads the sheets `worker` of `jobs` takes (every jobs-th from its own
// on) and writes their results to `out`, one record a sheet: its index,
// outcome, fields wrong, refusal and lines of wrong fields.
void ReadShare(const std::string& folder, const std::map<std::string, Layout>& layouts,
               const std::vector<const CorpusSheet*>& sheets, int worker, int jobs, const std::string& work,
               FILE* out) {
  for (std::size_t i = worker; i < sheets.size(); i += jobs) {
    const CorpusSheet& sheet = *sheets[i];
    const SheetResult r = ReadSheet(folder, layouts.at(sheet.layout), sheet, work);
    std::fprintf(out, "%zu%c%d%c%d%c%s", i, kUnit, static_cast<int>(r.outcome), kUnit, r.wrongFields, kUnit,
                 r.why.c_str());
    for (const std::string& line : r.wrong) std::fprintf(out, "%c%s", kUnit, line.c_str());
    std::fputc(kRecord, out);
  }
  for (int p = 1; p <= 2; ++p) unlink((work + "/PAGE0000" + std::to_string(p) + ".BMP").c_str());
  rmdir(work.c_str());
}

// The results of every sheet, read by `jobs` processes of their own (the
// reader keeps its page in globals), by index.
bool ReadSheets(const std::string& folder, const std::map<std::string, Layout>& layouts,
                const std::vector<const CorpusSheet*>& sheets, int jobs, std::vector<SheetResult>* results) {
  results->assign(sheets.size(), SheetResult());
  std::vector<FILE*> pipes;
  std::vector<pid_t> workers;
  for (int w = 0; w < jobs; ++w) {
    char work[] = "/tmp/corpus_read.XXXXXX";
    int ends[2];
    if (!mkdtemp(work) || pipe(ends) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      close(ends[0]);
      FILE* out = fdopen(ends[1], "w");
      ReadShare(folder, layouts, sheets, w, jobs, work, out);
      std::fclose(out);
      _exit(0);
    }
    close(ends[1]);
    pipes.push_back(fdopen(ends[0], "r"));
    workers.push_back(pid);
  }
  std::vector<bool> done(sheets.size(), false);
  for (FILE* in : pipes) {
    std::string record;
    for (int c; (c = std::fgetc(in)) != EOF;) {
      if (c != kRecord) {
        record += static_cast<char>(c);
        continue;
      }
      std::vector<std::string> units;
      std::size_t at = 0;
      for (std::size_t end; (end = record.find(kUnit, at)) != std::string::npos; at = end + 1) {
        units.push_back(record.substr(at, end - at));
      }
      units.push_back(record.substr(at));
      record.clear();
      const std::size_t i = std::strtoul(units[0].c_str(), nullptr, 10);
      if (units.size() < 4 || i >= sheets.size()) return false;
      SheetResult& r = (*results)[i];
      r.outcome = static_cast<Outcome>(std::atoi(units[1].c_str()));
      r.wrongFields = std::atoi(units[2].c_str());
      r.why = units[3];
      r.wrong.assign(units.begin() + 4, units.end());
      done[i] = true;
    }
    std::fclose(in);
  }
  bool whole = true;
  for (pid_t pid : workers) {
    int status = 0;
    whole = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && whole;
  }
  for (bool d : done) whole = whole && d;
  return whole;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 && argv[1][0] ? argv[1] : SHEETDESK_CORPUS_FOLDER;
  std::regex filter;
  try {
    filter = std::regex(argc > 2 ? argv[2] : "");
  } catch (const std::regex_error&) {
    std::fprintf(stderr, "corpus_read: \"%s\" is no regular expression\n", argv[2]);
    return 2;
  }
  const int jobs = argc > 3 ? std::atoi(argv[3]) : 4;
  if (jobs < 1 || jobs > 64) {
    std::fprintf(stderr, "corpus_read: jobs must be 1 to 64\n");
    return 2;
  }
  std::vector<CorpusSheet> manifest;
  std::string error;
  if (!ReadCorpusManifest(folder, &manifest, &error)) {
    std::fprintf(stderr, "corpus_read: %s\n", error.c_str());
    return 2;
  }
  std::map<std::string, Layout> layouts;
  std::vector<const CorpusSheet*> sheets;
  int pages = 0;
  for (const CorpusSheet& sheet : manifest) {
    if (!std::regex_search(sheet.name, filter)) continue;
    if (!layouts.count(sheet.layout) && !LoadLayout(folder, sheet.layout, &layouts[sheet.layout], &error)) {
      std::fprintf(stderr, "corpus_read: %s\n", error.c_str());
      return 2;
    }
    sheets.push_back(&sheet);
    pages += static_cast<int>(sheet.pages.size());
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<SheetResult> results;
  if (!ReadSheets(folder, layouts, sheets, std::min<int>(jobs, std::max<std::size_t>(sheets.size(), 1)),
                  &results)) {
    std::fprintf(stderr, "corpus_read: a worker did not read its sheets\n");
    return 2;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::map<std::string, Tally> byClass, byLayout, againstManifest;
  Tally total;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const CorpusSheet& sheet = *sheets[i];
    const SheetResult& result = results[i];
    byClass[sheet.sheetClass].Add(result.outcome);
    byLayout[sheet.layout + std::to_string(sheet.dpi)].Add(result.outcome);
    total.Add(result.outcome);
    const Outcome before = ManifestOutcome(sheet.outcome);
    againstManifest[std::string(kOutcomeNames[static_cast<int>(before)]) + " before"].Add(result.outcome);
    if (result.outcome == Outcome::kWrong) {
      std::printf("WRONG %s (%s): %d fields wrong\n", sheet.name.c_str(), sheet.variant.c_str(),
                  result.wrongFields);
      for (const std::string& field : result.wrong) std::printf("    %s\n", field.c_str());
    }
    if (result.outcome == Outcome::kRefusedSilently) {
      std::printf("REFUSED WITHOUT MESSAGE %s (%s): %s\n", sheet.name.c_str(), sheet.variant.c_str(),
                  result.why.c_str());
    }
  }
  PrintTable("class", byClass);
  PrintTable("layout and dpi", byLayout);
  PrintTable("outcome in manifest", againstManifest);
  std::printf("\nSheets whose outcome differs from the manifest's (outcome_defe2e1):\n");
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const Outcome now = results[i].outcome;
    if (now == ManifestOutcome(sheets[i]->outcome)) continue;
    std::printf("  %s: %s%s%s; manifest: %s\n", sheets[i]->name.c_str(), kOutcomeNames[static_cast<int>(now)],
                results[i].why.empty() ? "" : ", ", results[i].why.c_str(), sheets[i]->outcome.c_str());
  }
  rusage used{};
  getrusage(RUSAGE_CHILDREN, &used);
  const double processor = used.ru_utime.tv_sec + used.ru_stime.tv_sec +
                           (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
  std::printf("\n%d sheets (%d pages) in %.1f s with %d jobs; processor time %.0f ms a page (xz included)\n",
              total.sheets, pages, seconds, jobs, pages ? 1000 * processor / pages : 0.0);
  const int failed = total.counts[static_cast<int>(Outcome::kWrong)] +
                     total.counts[static_cast<int>(Outcome::kRefusedSilently)];
  std::printf("target: no sheet stored wrong or refused without a message; %d were: %s\n", failed,
              failed == 0 ? "met" : "NOT met");
  return failed == 0 ? 0 : 1;
}
