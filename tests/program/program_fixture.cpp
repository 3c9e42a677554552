/*
 * Builds throwaway installations of the programs and drives the program inside the test's own
 * process. MakeInstallation copies the shipped files into an empty folder, points OCR.INI's DBPATH
 * at it and loads the screen database. MakeDefinition writes a sheet definition under its teigi
 * folder. ProgramTest makes the installation in SetUp, starts the program in-process with Start,
 * and feeds it posted input, each followed by RunPostedMessages so the program handles it before
 * the test looks. TearDown closes the main window, pumps the resulting messages and calls
 * EndProgram. DbSession brackets direct database work with db_init and db_term while the current
 * folder is the installation.
 */
#include "tests/program/program_fixture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

#include "foundation/db.h"
#include "foundation/files.h"
#include "foundation/spc_file.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "tests/support/test_pictures.h"
#include "tests/support/window_picture.h"

namespace {

constexpr char kTestFolderName[] = "shell_program_test";
// Room is left below it for the installation's own files within MAX_PATH.
constexpr size_t kDeepInstallationBytes = 205;

// Copies every file matching `pattern` from `from` to `to`, overwriting existing copies; no match
// and failed copies are ignored.
void CopyMatching(const std::string& from, const std::string& to, const char* pattern) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((from + "\\" + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    CopyFileA((from + "\\" + found.cFileName).c_str(), (to + "\\" + found.cFileName).c_str(), FALSE);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// The shipped OCR.INI with the installation as the folder of its databases.
std::string InstallationOcrIni(const std::string& shipped, const std::string& folder) {
  // Keeps every line, with its own line ending, except those starting with "DBPATH ", then appends
  // one DBPATH line naming `folder`: "A 1\r\nDBPATH .\r\nB 2\r\n" becomes "A 1\r\nB 2\r\nDBPATH
  // <folder>\r\n".
  std::string text;
  size_t at = 0;
  while (at < shipped.size()) {
    size_t end = shipped.find('\n', at);
    end = end == std::string::npos ? shipped.size() : end + 1;
    const std::string line = shipped.substr(at, end - at);
    if (line.compare(0, 7, "DBPATH ") != 0) text += line;
    at = end;
  }
  return text + "DBPATH " + folder + "\r\n";
}

// A table of the definition made from its description and given one row.
bool AddRow(const std::string& folder, const std::string& database, const char* table,
            const std::vector<std::pair<const char*, std::string>>& values) {
  // The table is opened with the MUPADATA spec, and the record is cleared before the listed
  // columns are set. Success means db_add returned 0; the table is closed in both cases.
  const int t = db_open(folder.c_str(), database.c_str(), table, kDbKindFile, "MUPADATA", table, "");
  if (t < 0) return false;
  db_clear(t);
  for (const auto& [column, value] : values) SetColumnFromText(t, column, value.c_str());
  const int rc = db_add(t);
  db_close(t);
  return rc == 0;
}

}  // namespace

// The suffix is the hash of the program folder modulo 100000, so builds in different folders get
// different trees. Segments are appended until the path is at least kDeepInstallationBytes long,
// overshooting by less than one segment.
std::string DeepInstallationFolder() {
  // On the host's own drive, so that the host's path of a database there is
  // no longer than its Windows path; one for each build of the tests.
  std::string folder = "Z:\\tmp\\sheetdesk.deep." +
                       std::to_string(std::hash<std::string>()(GetProgramFolder()) % 100000);
  while (folder.size() < kDeepInstallationBytes) folder += "\\表ソの深いフォルダ";
  return folder;
}

// Depth first: files lose their attributes, so read-only ones can be deleted; subfolders are
// emptied before their own removal. Every failure is ignored, and a folder that is not there is a
// no-op.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

// Removes any earlier tree first, so each installation starts empty. A nonzero result from
// EnsureDirectoryPath counts as failure. Missing shipped files other than OCR.INI do not fail it.
bool MakeInstallation(const std::string& folder) {
  RemoveTree(folder);
  if (EnsureDirectoryPath(folder.c_str()) != 0) {
    ADD_FAILURE() << "cannot make " << folder;
    return false;
  }
  const std::string program = GetProgramFolder();
  for (const char* pattern : {"*.SPC", "*.BMP", "*.wav", "USER.INI", "西暦和暦.txt"}) {
    CopyMatching(program, folder, pattern);
  }
  std::string ini;
  if (!ReadWholeFile((program + "\\OCR.INI").c_str(), ini) ||
      !WriteBytes(folder + "\\OCR.INI", InstallationOcrIni(ini, folder))) {
    ADD_FAILURE() << "no OCR.INI beside the tests";
    return false;
  }
  // The screen database, loaded as setting up the program loads it.
  char previous[MAX_PATH];
  // The load runs with the installation as the current folder, restored afterwards. db_term closes
  // the session before the program is started, and a count below 1 fails, whether zero or
  // negative.
  GetCurrentDirectoryA(MAX_PATH, previous);
  SetCurrentDirectoryA(folder.c_str());
  db_init();
  SetSpecFolder(folder.c_str());
  SelectScreenTableSpec();
  const int loaded = LoadScreenTexts((program + "\\screens").c_str(), "", kScreenDatabase);
  db_term();
  SetCurrentDirectoryA(previous);
  if (loaded < 1) {
    ADD_FAILURE() << "the shipped screens did not load: " << loaded;
    return false;
  }
  return true;
}

// Drains the queue three times in a row, dispatching everything but WM_QUIT. A WM_QUIT is noted
// and draining goes on, so the result says whether the program asked to quit during the pump.
bool RunPostedMessages() {
  MSG msg;
  bool quit = false;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return quit;
}

// Stops at the first failure and leaves what was written so far. CreateDirectoryA's failure on an
// existing teigi folder is ignored. The MUPA_PAP row carries the sample's output, password,
// preprint and line-style settings.
bool MakeDefinition(const std::string& installation, const SampleDefinition& d) {
  const std::string teigi = installation + "\\teigi";
  CreateDirectoryA(teigi.c_str(), nullptr);
  if (!AddRow(teigi, d.name, "MUPA_PAP",
              {{"ＯＣＲコード", "0001"},
               {"ＯＣＲ用紙名", "アンケート"},
               {"テーブル", d.outputTable},
               {"データベースＪ", d.outputPath},
               {"データベースＳ", d.serverDatabase},
               {"パスワード設定", std::to_string(d.passwordSetting)},
               {"プレプリント", std::to_string(d.preprint)},
               {"LINESTYLE", std::to_string(d.compensationMode)},
               {"用紙サイズ", "Ａ４"},
               {"用紙方向", "縦"}})) {
    return false;
  }
  for (const char* table : {"MUPA_FLD", "調査定義", "調査項目"}) {
    // Names starting with 'M' take the MUPADATA spec, so "MUPA_FLD" uses "MUPADATA" while "調査定義"
    // uses its own name.
    const char* spec = table[0] == 'M' ? "MUPADATA" : table;
    if (CreateTableFromSpec(teigi.c_str(), d.name.c_str(), table, kDbKindFile, spec, table) != 0) return false;
  }
  // The key field and key item rows are added only when the sample asks for them.
  if (d.keyOnSheet && !AddRow(teigi, d.name, "MUPA_FLD",
                              {{"ＯＣＲコード", "0001"}, {"領域コード", "0001"}, {"領域名", "ＩＤ"},
                               {"文字数", "4"}, {"横幅", "5"}, {"高さ", "5"}, {"Ｘ座標", "100"},
                               {"Ｙ座標", "100"}, {"編集", "左詰"}, {"タイプ", "一括"}})) {
    return false;
  }
  return !d.keyItem || AddRow(teigi, d.name, "MUPA_IDX",
                {{"ＯＣＲコード", "0001"}, {"ＩＤＸコード", "01"}, {"項目名", "ＩＤ"}, {"タイトル", "ＩＤ"}});
}

// Remembers the current folder, makes the installation current and opens the database layer with
// its specs there. Kept in a block scope, it ends the session before a program process is
// launched.
DbSession::DbSession(const std::string& installation) {
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  previous_ = current;
  SetCurrentDirectoryA(installation.c_str());
  db_init();
  SetSpecFolder(installation.c_str());
}

// Closes the database layer before restoring the folder, the reverse of the constructor's order.
DbSession::~DbSession() {
  db_term();
  SetCurrentDirectoryA(previous_.c_str());
}

// The first occupied slot whose screen code equals `code`, else -1.
int SlotOfCode(const char* code) {
  for (int s = 0; s < kWindowSlotCount; ++s) {
    if (Slot(s).state != kFreeSlotState && Slot(s).screenCode == code) return s;
  }
  return -1;
}

// Writes the definition, makes it the program's current one, and requires WriteDefinitionPath to
// return 0.
void ProgramTest::ChooseSample(const SampleDefinition& definition) {
  ASSERT_TRUE(MakeDefinition(folder_, definition));
  SetCurrentDefinition(folder_ + "\\teigi", definition.name);
  ASSERT_EQ(WriteDefinitionPath(), 0);
}

std::string ProgramTest::InstallationFolder() const {
  return GetProgramFolder() + "\\" + kTestFolderName;
}

// The current folder is recorded for TearDown. Message boxes are taken by a recorder built with
// IDYES.
void ProgramTest::SetUp() {
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  previousFolder_ = current;
  folder_ = InstallationFolder();
  boxes_ = std::make_unique<MessageBoxRecorder>(IDYES);
  ASSERT_TRUE(MakeInstallation(folder_));
}

// Only a program that Start began is ended. The close is sent synchronously, then its follow-up
// messages are pumped before EndProgram. The folder and recorder are restored even when nothing
// started.
void ProgramTest::TearDown() {
  if (started_) {
    if (g_program.mainWindow && IsWindow(g_program.mainWindow)) {
      SendMessageA(g_program.mainWindow, kMsgCloseWindow, 0, 0);
    }
    RunPostedMessages();
    EndProgram();
    started_ = false;
  }
  SetCurrentDirectoryA(previousFolder_.c_str());
  boxes_.reset();
}

// The installation becomes the current folder before the program starts. Any outcome but
// kNotStarted counts as started, so TearDown also ends a program that stopped at a message.
StartOutcome ProgramTest::Start(const char* commandLine) {
  SetCurrentDirectoryA(folder_.c_str());
  const StartOutcome outcome = StartProgram(GetModuleHandleA(nullptr), nullptr, commandLine);
  started_ = outcome != StartOutcome::kNotStarted;
  RunPostedMessages();
  return outcome;
}

// Sends the command synchronously and pumps what it posts; true if the program posted WM_QUIT.
bool ProgramTest::Command(int code) {
  SendMessageA(g_program.mainWindow, kMsgScreenCommand, code, 0);
  return RunPostedMessages();
}

// Boxes are forgotten first, so a failure lists only those raised by this command. FindWindowA
// searches all top-level windows and yields null if no workbench opened.
HWND ProgramTest::OpenBench(int command) {
  ForgetBoxes();
  Command(command);
  const HWND bench = FindWindowA("KQE_READ", nullptr);
  EXPECT_TRUE(IsWindowVisible(bench)) << testing::PrintToString(Boxes()) << testing::PrintToString(OpenScreens());
  return bench;
}

// Matches either the screen number or the window code of an occupied slot.
int ProgramTest::SlotOfNumber(int number) const {
  for (int s = 0; s < kWindowSlotCount; ++s) {
    if (Slot(s).state == kFreeSlotState) continue;
    if (Slot(s).screenNumber == number || Slot(s).windowCode == number) return s;
  }
  return -1;
}

namespace {

// Only visible windows are entered, so children of hidden ones are skipped; the set absorbs
// repeats from the nested enumeration.
BOOL CALLBACK CollectVisible(HWND window, LPARAM data) {
  auto* classes = reinterpret_cast<std::set<std::string>*>(data);
  if (IsWindowVisible(window)) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    classes->insert(name);
    EnumChildWindows(window, CollectVisible, data);
  }
  return TRUE;
}

}  // namespace

// Only windows of the test's own thread are listed.
std::set<std::string> ProgramTest::VisibleWindows() const {
  std::set<std::string> classes;
  EnumThreadWindows(GetCurrentThreadId(), CollectVisible, reinterpret_cast<LPARAM>(&classes));
  // The edit controls and the static boxes of the screens belong to them.
  classes.erase("Edit");
  classes.erase("Static");
  return classes;
}

// Each occupied slot as "code@class", with an empty class when the slot has no window.
std::vector<std::string> ProgramTest::OpenScreens() const {
  std::vector<std::string> screens;
  for (int s = 0; s < kWindowSlotCount; ++s) {
    if (Slot(s).state == kFreeSlotState) continue;
    char name[64] = "";
    if (Slot(s).window) GetClassNameA(Slot(s).window, name, sizeof name);
    screens.push_back(Slot(s).screenCode + "@" + name);
  }
  return screens;
}

// The old recorder is destroyed before the new one is made.
void ProgramTest::ForgetBoxes() {
  boxes_.reset();
  boxes_ = std::make_unique<MessageBoxRecorder>(IDYES);
}

// Offset 8 skips the newline and the seven characters of "CTREDT ", landing on the value's first
// character, which alone is overwritten. A CTREDT line at the very start of the file is not found.
void ProgramTest::SetSheetDesigner(bool on) {
  std::string ini = ReadInstallationFile("OCR.INI");
  const size_t at = ini.find("\nCTREDT ");
  ASSERT_NE(at, std::string::npos);
  ini[at + 8] = on ? '1' : '0';
  WriteInstallationFile("OCR.INI", ini);
}

void ProgramTest::WriteInstallationFile(const std::string& name, const std::string& text) {
  ASSERT_TRUE(WriteBytes(folder_ + "\\" + name, text)) << name;
}

std::string ProgramTest::ReadInstallationFile(const std::string& name) const {
  std::string text;
  ReadWholeFile((folder_ + "\\" + name).c_str(), text);
  return text;
}

// Always writes into the SAMPLE definition's item table, whatever name the chosen sample has.
void ProgramTest::AddQuestion() {
  const int items =
      db_open((folder() + "\\teigi").c_str(), "SAMPLE", "調査項目", kDbKindFile, "調査項目", "調査項目", "");
  ASSERT_GE(items, 0);
  db_clear(items);
  SetColumnText(items, "質問コード", "001");
  SetColumnText(items, "項目名", "Q1");
  SetColumnText(items, "選択肢", "はい,いいえ");
  SetColumnText(items, "カウントデータ", "12");
  ASSERT_EQ(db_add(items), 0);
  db_close(items);
}

void ProgramTest::DescribeAnswers() {
  WriteInstallationFile("KAITO.spc", "KAITO\r\nFIELD\r\n\"ID\",\"char*\",\"ID\",10,0,0,\"\",10\r\n"
                                     "\"Q1\",\"char*\",\"Q1\",4,0,0,\"\",4\r\n"
                                     "INDEX\r\n\"ID\",\"\xe2\x96\xb3\"\r\nEND\r\n");
}

// Uses the output database settings held in g_output, so LoadOutputDatabaseSettings must have run
// first.
void ProgramTest::StoreAnswer() {
  const int t =
      db_open(g_output.folder.c_str(), g_output.database.c_str(), "KAITO", g_output.dbKind, "KAITO", "KAITO", "");
  ASSERT_GE(t, 0) << testing::PrintToString(Boxes());
  db_clear(t);
  SetColumnText(t, "ID", "0001");
  SetColumnText(t, "Q1", "1");
  ASSERT_EQ(db_add(t), 0);
  db_close(t);
}

// The order matters: the definition must exist before its question and answer spec, and the output
// settings must load before an answer is stored.
void ProgramTest::MakeAnsweredSample(const SampleDefinition& definition) {
  ChooseSample(definition);
  AddQuestion();
  DescribeAnswers();
  ASSERT_EQ(LoadOutputDatabaseSettings(), 0) << testing::PrintToString(Boxes());
  StoreAnswer();
}

// lParam carries the scan code in bits 16 to 23 and a repeat count of 1; the key-up also sets bits
// 30 and 31. Focus is read again for the key-up because handling the key-down can move it.
void ProgramTest::PressKeyInFocus(UINT key) {
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
  PostMessageA(GetFocus(), WM_KEYDOWN, key, scan | 1);
  RunPostedMessages();
  PostMessageA(GetFocus(), WM_KEYUP, key, scan | 1 | (1u << 30) | (1u << 31));
  RunPostedMessages();
}

// Each byte becomes one WM_CHAR, cast to unsigned char so bytes above 127 are not sign-extended.
// All are posted before a single pump.
void ProgramTest::TypeInFocus(const std::string& text) {
  for (const char c : text) PostMessageA(GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
  RunPostedMessages();
}

// `point` is in the window's client coordinates; each half of the click is pumped on its own.
void ProgramTest::ClickOn(HWND window, POINT point) {
  const LPARAM at = MAKELPARAM(point.x, point.y);
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  RunPostedMessages();
  PostMessageA(window, WM_LBUTTONUP, 0, at);
  RunPostedMessages();
}

void ProgramTest::ChoosePopupLine(int line) {
  const HWND menu = g_screen.popupWindow;
  ASSERT_TRUE(menu && IsWindowVisible(menu));
  UpdateWindow(menu);
  const LPARAM row = MAKELPARAM(10, 2 + (line - 1) * 24 + 12);
  PostMessageA(menu, WM_LBUTTONDOWN, MK_LBUTTON, row);
  PostMessageA(menu, WM_LBUTTONUP, 0, row);
  RunPostedMessages();
}

std::string ProgramTest::FieldText(int slot, const char* name) {
  char value[1024] = "";
  GetItemRawValue(slot, name, value);
  return value;
}

// Client coordinates of the item's centre less the slot's scroll: pixelX 100, width 40, scrollX 30
// gives x = 90.
POINT ProgramTest::CentreOf(int slot, const char* name) {
  const ScreenItem& item = Item(ResolveFieldRef(slot, name));
  return POINT{item.pixelX + item.pixelWidth / 2 - Slot(slot).scrollX,
               item.pixelY + item.pixelHeight / 2 - Slot(slot).scrollY};
}

// Rows are pixelHeight / (count + 2) apart. Height 120 with count 4 gives pitch 20, so row 0 lies
// at pixelY + 10 + 4 + 20 + charSize - scrollY.
POINT ProgramTest::ChoiceCentre(int slot, const char* name, int row) {
  const ScreenItem& item = Item(ResolveFieldRef(slot, name));
  const int pitch = item.pixelHeight / (item.count + 2);
  return POINT{
      item.pixelX + 2 * item.charSize + 8 - Slot(slot).scrollX,
      item.pixelY + pitch / 2 + 4 + pitch * (row + 1) + item.charSize - Slot(slot).scrollY};
}

// Pictures are saved only when SHEETDESK_PICTURES names a folder; otherwise this does nothing.
void ProgramTest::SavePictureOnRequest(HWND window, const char* name) {
  char folder[MAX_PATH] = "";
  if (GetEnvironmentVariableA("SHEETDESK_PICTURES", folder, MAX_PATH) == 0) return;
  SaveWindowPicture(window, std::string(folder) + "\\" + name + ".png");
}

// The guide box is the slot's second static control, mapped into the window's client coordinates.
// Empty when the window has no slot or the box is hidden or empty.
std::vector<std::string> ProgramTest::UnderGuideBox(HWND window) {
  std::vector<std::string> covered;
  const int slot = SlotOfWindow(window);
  if (slot < 0) return covered;
  const WindowSlot& s = Slot(slot);
  RECT box{};
  GetWindowRect(s.statics[1], &box);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
  if (!IsWindowVisible(s.statics[1]) || IsRectEmpty(&box)) return covered;
  RECT client;
  GetClientRect(window, &client);
  const auto shown = [&](const ScreenItem& item, RECT r) {
    // Fixed items stay put while the rest move with the scroll. A part counts as covered only
    // where it is within the client area and overlaps the box.
    if (!IsFixedItem(item)) OffsetRect(&r, -s.scrollX, -s.scrollY);
    RECT seen, under;
    return IntersectRect(&seen, &r, &client) && IntersectRect(&under, &seen, &box);
  };
  for (int i = s.firstItem; s.itemCount > 0 && i <= s.lastItem; ++i) {
    const ScreenItem& item = Item(i);
    // Hidden or zero-sized items are skipped along with their captions.
    if (item.state == kItemHidden || item.pixelWidth <= 0 || item.pixelHeight <= 0) continue;
    if (shown(item, RECT{item.pixelX, item.pixelY, item.pixelX + item.pixelWidth, item.pixelY + item.pixelHeight})) {
      covered.push_back(item.name);
    }
    for (const CaptionPart& part : GetCaptionParts(i)) {
      if (shown(item, RECT{part.rect.left, part.rect.top, part.rect.right, part.rect.bottom})) {
        covered.push_back(item.name + " caption");
      }
    }
  }
  return covered;
}

// Checks presses + 1 states: before any key and after each Enter, so 2 presses check three focus
// positions.
void ProgramTest::ExpectGuideBoxCoversNothing(HWND window, int presses) {
  for (int k = 0; k <= presses; ++k) {
    if (k > 0) PressKeyInFocus(VK_RETURN);
    const int current = g_screen.currentItem;
    SCOPED_TRACE(current >= 0 ? Item(current).name + " focused" : std::string("nothing focused"));
    EXPECT_THAT(UnderGuideBox(window), testing::IsEmpty()) << "under the guide \"" << Slot(SlotOfWindow(window)).boxTexts[1] << "\"";
  }
}

// Does nothing unless the login screen is open. Otherwise it clicks its password field in the
// "Pas" window, types "pw" and presses Enter.
void ProgramTest::LogInIfAsked() {
  const int login = SlotOfNumber(kLoginScreen);
  if (login < 0) return;
  ClickOn(FindWindowA("Pas", nullptr), CentreOf(login, "パスワード"));
  TypeInFocus("pw");
  PressKeyInFocus(VK_RETURN);
}

int ProgramTest::SlotOfWindow(HWND window) {
  for (int s = 0; s < kWindowSlotCount; ++s) {
    if (Slot(s).state != kFreeSlotState && Slot(s).window == window) return s;
  }
  return -1;
}

// Unlike ClickOn, both halves are posted before a single pump.
void ProgramTest::ClickItem(HWND window, const char* name) {
  const int slot = SlotOfWindow(window);
  ASSERT_GE(slot, 0) << name;
  const int item = ResolveFieldRef(slot, name);
  ASSERT_GE(item, 0) << name;
  const POINT centre = CentreOf(slot, name);
  const LPARAM at = MAKELPARAM(centre.x, centre.y);
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(window, WM_LBUTTONUP, 0, at);
  RunPostedMessages();
}

// Negative on failure; the caller closes the handle.
int ProgramTest::OpenItemTable() {
  return db_open((folder() + "\\teigi").c_str(), "SAMPLE", "調査項目", kDbKindFile, "調査項目", "調査項目", "");
}

// Returns "(no table)" or "(no row)" instead of a value, so a failed comparison shows which step
// missed.
std::string ProgramTest::Stored(const char* code, const char* column) {
  const int t = OpenItemTable();
  if (t < 0) return "(no table)";
  const std::string text = db_search(t, code, "質問コード") == 0 ? GetColumnText(t, column) : "(no row)";
  db_close(t);
  return text;
}

void ProgramAtMenuTest::SetUp() {
  ProgramTest::SetUp();
  // A fatal ASSERT in the base SetUp only leaves that function, so this check stops the start on a
  // failed installation.
  if (HasFatalFailure()) return;
  ASSERT_EQ(Start(), StartOutcome::kMenuOpen) << testing::PrintToString(Boxes());
}
