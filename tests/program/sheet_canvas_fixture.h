// The program started with the sheet designer and a feeder of generated
// sheets, for the tests of the sheet canvas inside the workbench: a sheet
// chosen as the menu's file choice leaves it, the workbench opened from the
// menu, what the canvas shows read back from the display, and its menu
// used with the mouse.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/program/program_fixture.h"
#include "tests/support/memory_canvas.h"
#include "tools/sheetgen/page_reader.h"
#include "tools/sheetgen/sheet_definition_db.h"

constexpr int kCanvasSheetDpi = 200;  // USER.INI beside the tests: DPI 200

// An A4 sheet whose key item ID is borne by a write-in field and numbered
// by the run, with two check fields; `twoSided` adds a back with one check
// field of its own.
SheetDefinition CanvasSheet(bool twoSided);

// Rows of a table of the current sheet definition, their columns joined
// by "|".
std::vector<std::string> DefinitionRows(const char* table, const char* columns, const char* where, const char* order);

class SheetCanvasProgram : public ProgramTest {
 protected:
  using Row = std::map<std::string, std::string>;

  void SetUp() override;
  void TearDown() override;

  // Writes the sheet's definition and the output table's description and
  // chooses the sheet, as the menu's file choice leaves it.
  void ChooseSheet(const SheetDefinition& definition);
  // The design workbench of the canvas sheet, its form editing started
  // from the canvas's menu.
  HWND OpenDesign();
  // The canvas, a child of the workbench while a sheet is open in it.
  static HWND Canvas();
  // A generated sheet with the boxes of its fields filled.
  GeneratedSheet Generate(const std::string& side, const std::vector<FieldFill>& fills);
  std::vector<Row> OutputRows();
  // Drops files on the canvas as the shell does: a DROPFILES block with
  // the names, each ended by a zero, and one more zero.
  void DropFiles(const std::vector<std::string>& files);
  // The whole client area of the canvas as the display shows it now.
  std::unique_ptr<MemoryCanvas> CaptureWholeCanvas(RECT* client);
  // What a window (the canvas unless told) shows, read back from the display.
  void CaptureCanvas(MemoryCanvas* picture, HWND window = nullptr);
  // The right button on a point of the canvas, then a line of its menu.
  void ChooseCanvasMenuLine(POINT at, int line);

  SheetDefinition definition_;
  std::string feederSettings_;
  int generated_ = 0;
};
