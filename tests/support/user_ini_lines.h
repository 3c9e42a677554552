// Lines of USER.INI in the program folder as an operator writes them: put
// before the lines of the file the tests found there (the first line of a
// key counts), and that file put back afterwards.
#pragma once

#include <string>

class UserIniLines {
 public:
  UserIniLines();
  ~UserIniLines();
  UserIniLines(const UserIniLines&) = delete;
  UserIniLines& operator=(const UserIniLines&) = delete;

  // The found file with `lines` (each ended by CR LF) before it; "" puts
  // the found file back.
  void Put(const std::string& lines);

 private:
  std::string path_, found_;
  bool existed_ = false;
};

// The spreadsheet program named as the operator names it: the line EXCEL.
class SpreadsheetSetting {
 public:
  // The found file with the line "EXCEL <program>" (none for "").
  void Name(const std::string& program) { lines_.Put(program.empty() ? "" : "EXCEL " + program + "\r\n"); }

 private:
  UserIniLines lines_;
};
