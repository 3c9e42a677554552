/*
 * Supplies the shared setup for database-backed reading tests. A global environment initialises
 * the database layer and the imaging library once for the whole program and releases them in
 * reverse order. Each test gets a folder whose path is padded to a minimum length, holding the
 * image and log folders and a copy of MUPADATA.SPC, and the run is pointed at it. Message boxes go
 * to a recorder that answers Yes. Helpers write output table descriptions, generated pages and
 * feeder settings, and read a table back as text maps through the same db_ slot calls the program
 * uses.
 */
#include "tests/reading/run_fixture.h"

#include "tests/reading/run_setup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>


#include "designer/sheet_settings.h"
#include "foundation/db.h"
#include "foundation/files.h"
#include "foundation/imaging.h"
#include "reading/reading.h"
#include "tests/platform/image_fixtures.h"
#include "screen/screen.h"
#include "tools/sheetgen/sheet_definition_db.h"

namespace {

// One ODBC environment and one imaging binding for the whole program, as
// the application has.
class ReadingEnvironment : public testing::Environment {
 public:
  // Runs once before any test. The database layer is initialised before imaging is bound, and
  // TearDown undoes the two in the opposite order.
  void SetUp() override {
    db_init();
    BindImagingLibrary();
  }
  void TearDown() override {
    UnbindImagingLibrary();
    db_term();
  }
};

// Registered during static initialisation, so the environment exists before RUN_ALL_TESTS. The
// test framework owns the object.
[[maybe_unused]] const testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new ReadingEnvironment);

// The length of the runs' folder paths, at the least.
constexpr std::size_t kLongFolderBytes = 205;

}  // namespace

// Returns 0 when nothing matches. Every match counts, directories included.
int CountFiles(const std::string& pattern) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    ++count;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return count;
}

// The key "ID" comes first as four characters. A field named "ID" is skipped so the key is not
// listed twice, and the other fields take WriteOutputSpec's default of text 20.
std::vector<std::string> KeyedOutputColumns(const SheetDefinition& definition) {
  std::vector<std::string> columns = {"ID:char*:4"};
  for (const SheetFieldRow& row : definition.fields) {
    if (row.name != "ID") columns.push_back(row.name);
  }
  return columns;
}

// Zero-pads the number to five digits: 1 gives "PAGE00001.BMP".
std::string ReadingDbTest::FeedName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "PAGE%05d.BMP", number);
  return name;
}

// Only checks that the file exists; its contents are not read.
bool ReadingDbTest::InFeeder(int number) const {
  return GetFileAttributesA(FeedPath(FeedName(number)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void ReadingDbTest::SetUp() {
  // A new recorder per test, answering IDYES to every box unless AnswerNext says otherwise.
  boxes_ = new MessageBoxRecorder(IDYES);
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // Runs go from a folder whose path is 205 bytes long at the least, as an
  // installation deep in a user's folders has. In a checkout deep enough
  // for that already, the folder is named by a hash of the test's name, so
  // that the files in it stay within MAX_PATH.
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  std::string name = std::string("readrun_") + test->name();
  std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests' names
  std::string parent = std::string(current) + "\\a_long_program_folder_";
  // Example: with a 40-byte current directory, the parent is 63 bytes and "readrun_Foo" is 11,
  // giving 75. That is under 205, so 130 'x' characters are appended to the parent to make the
  // path exactly 205. When the plain name would overflow 205, the folder goes straight under the
  // current directory with a hashed name of at least 24 bytes.
  if (parent.size() + 1 + name.size() > kLongFolderBytes) {
    const std::string testName = std::string(test->test_suite_name()) + "." + test->name();
    char hashed[32];
    std::snprintf(hashed, sizeof hashed, "readrun_%016zx", std::hash<std::string>{}(testName));
    parent = current;
    name = hashed;
  }
  const std::size_t length = parent.size() + 1 + name.size();
  // A current directory already long enough gets no padding.
  if (length < kLongFolderBytes) parent.append(kLongFolderBytes - length, 'x');
  CreateDirectoryA(parent.c_str(), nullptr);
  // folder_ must be set first, because Path() builds the subfolder and file paths from it.
  folder_ = FreshFolder(parent + "\\" + name);
  CreateDirectoryA(Path("image").c_str(), nullptr);
  CreateDirectoryA(Path("log").c_str(), nullptr);
  // FALSE overwrites any copy already there. The run folder needs these table descriptions before
  // it is used.
  CopyFileA((GetProgramFolder() + "\\MUPADATA.SPC").c_str(), Path("MUPADATA.SPC").c_str(), FALSE);
  // Done last, once the folder holds everything the run expects.
  UseRunFolder(folder_);
}

void ReadingDbTest::TearDown() {
  // The feeder settings lie beside the program, outside the test's folder, so they are removed
  // explicitly.
  if (!feederSettings_.empty()) DeleteFileA(feederSettings_.c_str());
  feederSettings_.clear();
  // Closes every table slot the test left open, so the next test starts with free slots.
  for (int slot = 1; slot <= kMaxTableSlots; ++slot) {
    if (GetSlotConnState(slot) > 1) db_close(slot);
  }
  delete boxes_;
  boxes_ = nullptr;
}

// Earlier boxes are forgotten, and any answer queued with AnswerNext is dropped with the old
// recorder.
void ReadingDbTest::ForgetBoxes() {
  delete boxes_;
  boxes_ = new MessageBoxRecorder(IDYES);
}

void ReadingDbTest::WriteDefinition(const SheetDefinition& definition) {
  ASSERT_EQ(WriteSheetDefinition(folder_.c_str(), kSheetDb, definition), 0) << testing::PrintToString(Boxes());
}

void ReadingDbTest::WriteOutputSpec(const std::string& table,
                                    const std::vector<std::string>& columns) {
  // Example: "AGE:int:4" gives the line "AGE","int","AGE",4,0,0,"",4, and a bare "NAME" gives
  // char* with length 20. The file ends with an INDEX section naming the key, then END.
  std::string text = table + "\r\nFIELD\r\n";
  for (const std::string& column : columns) {
    std::string name = column, type = "char*", length = "20";
    const std::size_t colon = column.find(':');
    if (colon != std::string::npos) {
      name = column.substr(0, colon);
      const std::size_t second = column.find(':', colon + 1);
      type = column.substr(colon + 1, second - colon - 1);
      length = column.substr(second + 1);
    }
    text += "\"" + name + "\",\"" + type + "\",\"" + name + "\"," + length + ",0,0,\"\"," +
            length + "\r\n";
  }
  // The first column is the key, so `columns` must not be empty.
  const std::string key = columns[0].substr(0, columns[0].find(':'));
  text += "INDEX\r\n\"" + key + "\",\"△\"\r\nEND\r\n";
  WriteBytes(Path(table + ".SPC"), text);
}

std::vector<std::map<std::string, std::string>> ReadingDbTest::Rows(const char* database,
                                                                    const char* table,
                                                                    const char* order) {
  std::vector<std::map<std::string, std::string>> rows;
  // The output database is where the run writes, the file one or the server.
  const CurrentSheet& output = g_currentSheet;
  const bool isOutput = std::strcmp(database, kOutputDb) == 0;
  const int slot = isOutput ? db_open_nocreate(output.outputFolder.c_str(), output.outputDatabase.c_str(),
                                               table, output.outputKind, "", "", "")
                            : db_open_nocreate(folder_.c_str(), database, table, kDbKindFile, "", "", "");
  // A table that cannot be opened reads as no rows.
  if (slot < 0) return rows;
  std::string names;
  GetSlotColumnNames(slot, names);
  std::vector<std::string> columns;
  // Splits the comma list and skips empty pieces. For "A,B": A ends at 1, B ends at 3 (the
  // string's end), and `at` then reaches 4 and stops the loop.
  for (std::size_t at = 0; at <= names.size();) {
    const std::size_t comma = std::min(names.find(',', at), names.size());
    if (comma > at) columns.push_back(names.substr(at, comma - at));
    at = comma + 1;
  }
  // db_toppos places the slot on the first row in `order`, and each db_nread moves to the next;
  // any nonzero code ends the loop.
  for (int rc = db_toppos(slot, order); rc == 0; rc = db_nread(slot)) {
    std::map<std::string, std::string> row;
    for (const std::string& column : columns) row[column] = GetColumnAsText(slot, column.c_str());
    rows.push_back(row);
  }
  db_close(slot);
  return rows;
}

int ReadingDbTest::OpenOutputTable(const std::string& table) {
  const CurrentSheet& output = g_currentSheet;
  const char* name = table.c_str();
  // The table name is given as the table, its description and its SQL name alike.
  return db_open(output.outputFolder.c_str(), output.outputDatabase.c_str(), name, output.outputKind,
                 name, name, "");
}

int ReadingDbTest::OutputStatementSlot(const std::string& table) {
  const CurrentSheet& output = g_currentSheet;
  return db_alloc_slot(output.outputFolder.c_str(), output.outputDatabase.c_str(), table.c_str(),
                       output.outputKind);
}

void ReadingDbTest::WritePage(const std::string& name, const SheetDefinition& definition,
                              const SheetRequest& request) {
  const GeneratedSheet sheet = GenerateSheet(definition, request);
  ASSERT_EQ(sheet.error, "");
  // Both steps are fatal checks: a generation error or an unwritten BMP stops the test.
  ASSERT_TRUE(WriteSheetBmp(ImagePath(name), sheet));
}

void ReadingDbTest::BuildCanvas(const std::string& side) {
  ASSERT_EQ(OpenSheetCanvas(side), 0);
}

void ReadingDbTest::InstallFeeder() {
  CreateDirectoryA(Path("feed").c_str(), nullptr);
  // The path is remembered so that TearDown deletes the file. The tray folder "fed" is named in
  // the settings but not created here.
  feederSettings_ = GetProgramFolder() + "\\SCANFEED.INI";
  WriteBytes(feederSettings_, "[Feeder]\r\nName=Test Feeder\r\nFolder=" + Path("feed") +
                                  "\r\nTray=" + Path("fed") + "\r\n");
}
