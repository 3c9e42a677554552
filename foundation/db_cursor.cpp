// The slot's cursor as the program sees it: first, last, next and previous
// row in any order. The driver is read forward a block of rows at a time,
// and its rows are kept in the database's form, packed to the bytes their
// values use. Where the driver's cursor is scrollable only a window of rows
// near the ones last passed is kept and a row further away is fetched again
// by its number (the driver holds the result anyway); elsewhere every row
// read is kept, so moving back or to the first row needs no driver support.
// A row written by the layer shows what was written when it is passed
// again, and a deleted row drops out. A slot keeps its rows until its
// SELECT runs again.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/db_internal.h"

namespace {

// A fetched row holds each column's text room, number and indicator in
// turn, each at an 8-byte boundary: the driver writes the rows of a block in
// this form (row-wise binding).
size_t TextPart(const ColumnEntry& e) { return (e.fetchedText.size() + 7) / 8 * 8; }
constexpr size_t kNumberPart = sizeof(ColumnNumber);
static_assert(kNumberPart % 8 == 0 && sizeof(SQLLEN) % 8 == 0, "parts keep 8-byte boundaries");

size_t RowSize(const TableSlot& s) {
  size_t size = 0;
  for (int entry = s.firstColumn; s.firstColumn && entry <= s.lastColumn; ++entry) {
    size += TextPart(g_columns[entry]) + kNumberPart + sizeof(SQLLEN);
  }
  // A slot without columns still counts its rows.
  return std::max<size_t>(size, 8);
}

// Bytes of a kept text that carry its value: the text and its terminator,
// or the whole room when the driver gave no length that fits.
size_t TextBytes(const char* text, SQLLEN indicator, size_t room) {
  return indicator >= 0 && static_cast<size_t>(indicator) < room && text[indicator] == '\0'
             ? static_cast<size_t>(indicator) + 1
             : room;
}

// A kept row packs each column in turn as its indicator (32 bits) and, but
// for a null, its number or its text's byte count (32 bits) and the bytes
// it uses: a row takes what its values take, not its bound form (a table
// of texts and numbers read through holds its rows in less than half the
// memory, and filling fresh memory is what keeping a row costs most). Nothing in a row
// is aligned: it is read and written byte by byte.
template <typename T>
char* Put(char* out, const T& value) {
  std::memcpy(out, &value, sizeof value);
  return out + sizeof value;
}

template <typename T>
const char* Get(const char* in, T* value) {
  std::memcpy(value, in, sizeof *value);
  return in + sizeof *value;
}

// A column kept as text (a REAL read exactly is kept as its number).
bool KeptAsText(const ColumnEntry& e) { return e.type == kColumnText || e.type == kColumnChar; }

// Packs one column's value as bound (its text room, number and indicator):
// past the packed bytes.
char* PackColumn(char* out, const ColumnEntry& e, const char* text, const ColumnNumber& number,
                 SQLLEN indicator) {
  // Every length past a text's room reads as cut: the 32 bits keep that.
  const int32_t kept = static_cast<int32_t>(std::clamp<SQLLEN>(indicator, INT32_MIN, INT32_MAX));
  out = Put(out, kept);
  if (indicator == SQL_NULL_DATA) return out;
  if (!KeptAsText(e)) return Put(out, number);
  const uint32_t bytes = static_cast<uint32_t>(TextBytes(text, indicator, e.fetchedText.size()));
  out = Put(out, bytes);
  std::memcpy(out, text, bytes);
  return out + bytes;
}

// Bytes of one block of rows, as the driver hands them out and as they are
// kept: kept blocks never move, however many rows a slot reads.
constexpr size_t kBlockBytes = 64 * 1024;
// Blocks a scrollable cursor keeps: a few pages either way of the rows last
// passed, in memory that is used again rather than fresh (filling fresh
// memory was most of what keeping every row cost).
constexpr size_t kWindowBlocks = 8;

bool Holds(const KeptBlock& b, int row) { return row >= b.firstRow && row < b.firstRow + b.rows; }

// The first block starting after `row` (blocks.size() when none does).
size_t BlockAfter(const RowCursor& c, int row) {
  return std::upper_bound(c.blocks.begin(), c.blocks.end(), row,
                          [](int r, const KeptBlock& b) { return r < b.firstRow; }) -
         c.blocks.begin();
}

// The kept row of the driver's `row`, or nullptr when it is not kept.
const char* KeptRow(RowCursor& c, int row) {
  if (!c.written.empty()) {
    const auto at = c.written.find(row);
    if (at != c.written.end()) return at->second.data();
  }
  // Moves mostly stay in the block of the row before.
  if (c.lastBlock >= c.blocks.size() || !Holds(c.blocks[c.lastBlock], row)) {
    const size_t after = BlockAfter(c, row);
    if (after == 0 || !Holds(c.blocks[after - 1], row)) return nullptr;
    c.lastBlock = after - 1;
  }
  const KeptBlock& b = c.blocks[c.lastBlock];
  return b.bytes.get() + b.offsets[row - b.firstRow];
}

// The block the driver's `row` is packed into, after the rows before it:
// the block ending there while it has room, else a new one (a window's
// block farthest from the row gives up its memory).
KeptBlock& BlockForRow(RowCursor& c, int row) {
  const size_t after = BlockAfter(c, row);
  if (after > 0) {
    KeptBlock& before = c.blocks[after - 1];
    if (before.firstRow + before.rows == row && before.used + c.rowSize <= c.blockBytes)
      return before;
  }
  KeptBlock block;
  if (c.scrollable && c.blocks.size() >= kWindowBlocks) {
    const auto distance = [row](const KeptBlock& b) {
      return row < b.firstRow ? b.firstRow - row : row - (b.firstRow + b.rows);
    };
    const auto farthest = std::max_element(
        c.blocks.begin(), c.blocks.end(),
        [&](const KeptBlock& a, const KeptBlock& b) { return distance(a) < distance(b); });
    block = std::move(*farthest);
    c.blocks.erase(farthest);
  } else {
    // Left unset: every row is written in whole before it is read.
    block.bytes.reset(new char[c.blockBytes]);
    block.offsets.reserve(c.rowsPerBlock);
  }
  block.firstRow = row;
  block.rows = 0;
  block.used = 0;
  block.offsets.clear();
  return *c.blocks.insert(c.blocks.begin() + BlockAfter(c, row), std::move(block));
}

// Packs a row of the fetched block as the driver's `row`.
void PackFetchedRow(TableSlot& s, const char* fetched, int row) {
  RowCursor& c = s.cursor;
  KeptBlock& block = BlockForRow(c, row);
  char* const start = block.bytes.get() + block.used;
  char* out = start;
  for (int entry = s.firstColumn; s.firstColumn && entry <= s.lastColumn; ++entry) {
    const ColumnEntry& e = g_columns[entry];
    const char* number = fetched + TextPart(e);
    ColumnNumber value;
    SQLLEN indicator;
    std::memcpy(&value, number, sizeof value);
    std::memcpy(&indicator, number + kNumberPart, sizeof indicator);
    out = PackColumn(out, e, fetched, value, indicator);
    fetched = number + kNumberPart + sizeof(SQLLEN);
  }
  block.offsets.push_back(static_cast<uint32_t>(block.used));
  block.used += out - start;
  ++block.rows;
}

// The columns' fetched buffers (a row as written), packed.
std::vector<char> PackWrittenRow(const TableSlot& s) {
  std::vector<char> row(s.cursor.rowSize);
  char* out = row.data();
  for (int entry = s.firstColumn; s.firstColumn && entry <= s.lastColumn; ++entry) {
    const ColumnEntry& e = g_columns[entry];
    out = PackColumn(out, e, e.fetchedText.data(), e.fetchedNumber, e.fetchedIndicator);
  }
  row.resize(out - row.data());
  return row;
}

// The driver's row at a position: positions pass over the deleted rows.
int DriverRow(const RowCursor& c, int position) {
  int row = position;
  for (const int deleted : c.dropped) {
    if (deleted > row) break;
    ++row;
  }
  return row;
}

// Puts a kept row into the columns' fetched buffers; a null's buffers are
// emptied.
void UnpackRow(TableSlot& s, const char* in) {
  for (int entry = s.firstColumn; s.firstColumn && entry <= s.lastColumn; ++entry) {
    ColumnEntry& e = g_columns[entry];
    int32_t indicator;
    in = Get(in, &indicator);
    e.fetchedIndicator = indicator;
    if (indicator == SQL_NULL_DATA) {
      e.fetchedNumber = ColumnNumber{};
      if (!e.fetchedText.empty()) e.fetchedText[0] = '\0';
    } else if (!KeptAsText(e)) {
      in = Get(in, &e.fetchedNumber);
    } else {
      uint32_t bytes;
      in = Get(in, &bytes);
      std::memcpy(e.fetchedText.data(), in, bytes);
      in += bytes;
    }
  }
}

// Turns the exact texts of a fetched row's REALs into their numbers.
void TakeExactNumbers(const TableSlot& s, char* row) {
  for (int entry = s.firstColumn; s.firstColumn && entry <= s.lastColumn; ++entry) {
    const ColumnEntry& e = g_columns[entry];
    char* number = row + TextPart(e);
    if (e.exactText) {
      const SQLLEN indicator = *reinterpret_cast<const SQLLEN*>(number + kNumberPart);
      if (indicator != SQL_NULL_DATA) {
        row[e.fetchedText.size() - 1] = '\0';  // a text cut to its room is terminated there
        const double value = ParseExactDouble(row);
        std::memcpy(number, &value, sizeof value);
      }
    }
    row = number + kNumberPart + sizeof(SQLLEN);
  }
}

// Fetches the block of the driver's rows from `first` (from 0) into the
// staging block: the driver's result, the rows into `rows`.
SQLRETURN FetchBlock(TableSlot& s, int first, SQLULEN* rows) {
  RowCursor& c = s.cursor;
  *rows = 0;
  // A scrollable cursor may stand elsewhere after fetching rows again.
  const SQLRETURN rc =
      c.scrollable
          ? SQLExtendedFetch(s.statement, SQL_FETCH_ABSOLUTE, first + 1, rows, c.rowStatus.data())
          : SQLExtendedFetch(s.statement, SQL_FETCH_NEXT, 0, rows, c.rowStatus.data());
  // A value longer than its buffer (SQLite keeps what it is given) comes
  // with a warning and is cut when it is taken.
  if (!SQL_SUCCEEDED(rc)) return rc;
  if (!s.exactList.empty()) {
    for (SQLULEN row = 0; row < *rows && c.rowStatus[row] != SQL_ROW_ERROR; ++row) {
      TakeExactNumbers(s, c.staging.get() + row * c.rowSize);
    }
  }
  return rc;
}

// Whether the statement's cursor can fetch any row again.
bool IsScrollable(SQLHSTMT statement) {
  SQLULEN type = SQL_CURSOR_FORWARD_ONLY;
  return SQL_SUCCEEDED(SQLGetStmtAttr(statement, SQL_ATTR_CURSOR_TYPE, &type, 0, nullptr)) &&
         type != SQL_CURSOR_FORWARD_ONLY;
}

// Reads the next block of rows from the driver and keeps them: SQL_SUCCESS,
// SQL_NO_DATA at the end, or the driver's failure (also for a row that
// failed, once the rows before it are kept).
SQLRETURN ReadAhead(int slot) {
  TableSlot& s = g_tableSlots[slot];
  RowCursor& c = s.cursor;
  if (c.failed) return SQL_ERROR;
  if (c.complete) return SQL_NO_DATA;
  // A cursor run without its columns (the description of an open) binds
  // them before its first row.
  if (!s.columnsBound && (BindFetchBuffers(slot) != 0 || !s.columnsBound)) return SQL_ERROR;
  if (c.fetched == 0) c.scrollable = IsScrollable(s.statement);
  SQLULEN rows = 0;
  const SQLRETURN rc = FetchBlock(s, c.fetched, &rows);
  if (rc == SQL_NO_DATA) c.complete = true;
  if (!SQL_SUCCEEDED(rc)) return rc;
  for (SQLULEN row = 0; row < rows; ++row) {
    if (c.rowStatus[row] == SQL_ROW_ERROR) {
      c.failed = true;
      break;
    }
    PackFetchedRow(s, c.staging.get() + row * c.rowSize, c.fetched++);
    ++c.count;
  }
  if (c.failed && c.count == 0) return SQL_ERROR;
  if (rows == 0) {
    c.complete = true;
    return SQL_NO_DATA;
  }
  return SQL_SUCCESS;
}

// Fetches the driver's `row`, read before and no longer kept, from a
// scrollable cursor, with the rows of its block up to the next kept one:
// those before it when the cursor moves back. SQL_SUCCESS or the driver's
// failure.
SQLRETURN FetchAgain(TableSlot& s, int row, bool backward) {
  RowCursor& c = s.cursor;
  const size_t after = BlockAfter(c, row);
  const int keptBelow = after > 0 ? c.blocks[after - 1].firstRow + c.blocks[after - 1].rows : 0;
  const int keptAbove = after < c.blocks.size() ? c.blocks[after].firstRow : c.fetched;
  const int block = static_cast<int>(c.rowsPerBlock);
  const int first = backward ? std::max(keptBelow, row - block + 1) : row;
  SQLULEN rows = 0;
  const SQLRETURN rc = FetchBlock(s, first, &rows);
  if (!SQL_SUCCEEDED(rc)) return rc == SQL_NO_DATA ? SQL_ERROR : rc;
  const int last = std::min(keptAbove, first + static_cast<int>(rows));
  if (row >= last) return SQL_ERROR;
  for (int at = first; at < last; ++at) {
    if (c.rowStatus[at - first] == SQL_ROW_ERROR) return SQL_ERROR;
    PackFetchedRow(s, c.staging.get() + (at - first) * c.rowSize, at);
  }
  return SQL_SUCCESS;
}

// Unbinds the columns of a statement; it fetches single rows by column again.
void DropRowBinding(SQLHSTMT statement) {
  SQLFreeStmt(statement, SQL_UNBIND);
  SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE,
                 reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
  SQLSetStmtOption(statement, SQL_ROWSET_SIZE, 1);
}

}  // namespace

SQLRETURN BindCursorRows(int slot) {
  TableSlot& s = g_tableSlots[slot];
  RowCursor& c = s.cursor;
  c.rowSize = RowSize(s);
  const size_t rowsPerBlock = std::max<size_t>(1, kBlockBytes / c.rowSize);
  if (!c.staging || rowsPerBlock * c.rowSize != c.blockBytes) {
    c.blocks.clear();
    c.rowsPerBlock = rowsPerBlock;
    c.blockBytes = rowsPerBlock * c.rowSize;
    c.staging.reset(new char[c.blockBytes]);
    c.rowStatus.assign(rowsPerBlock, 0);
  }
  // The ODBC 3 attribute: the SQLite driver takes the row width only there.
  SQLSetStmtAttr(s.statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(c.rowSize), 0);
  SQLSetStmtOption(s.statement, SQL_ROWSET_SIZE, c.rowsPerBlock);
  char* row = c.staging.get();
  for (int entry = s.firstColumn; s.firstColumn && entry <= s.lastColumn; ++entry) {
    ColumnEntry& e = g_columns[entry];
    const SQLUSMALLINT column =
        static_cast<SQLUSMALLINT>(e.resultColumn > 0 ? e.resultColumn : entry - s.firstColumn + 1);
    // A REAL read exactly comes as text.
    const bool text = e.type == kColumnText || e.type == kColumnChar || e.exactText;
    char* number = row + TextPart(e);
    SQLLEN* indicator = reinterpret_cast<SQLLEN*>(number + kNumberPart);
    const SQLRETURN rc = SQLBindCol(
        s.statement, column, text ? SQL_C_CHAR : CTypeOfColumn(e.type), text ? row : number,
        text ? static_cast<SQLLEN>(e.fetchedText.size()) : 0, indicator);
    if (!SQL_SUCCEEDED(rc)) {
      DropRowBinding(s.statement);
      return rc;
    }
    row = number + kNumberPart + sizeof(SQLLEN);
  }
  return SQL_SUCCESS;
}

void UnbindCursorRows(int slot) {
  TableSlot& s = g_tableSlots[slot];
  if (!s.columnsBound) return;
  DropRowBinding(s.statement);
  s.columnsBound = false;
}

void ResetSlotCursor(int slot) {
  RowCursor& c = g_tableSlots[slot].cursor;
  // The first block stays (empty) for the next result: a search that finds
  // one row allocates nothing.
  if (c.blocks.size() > 1) c.blocks.resize(1);
  for (KeptBlock& b : c.blocks) {
    b.firstRow = 0;
    b.rows = 0;
    b.used = 0;
    b.offsets.clear();
  }
  c.lastBlock = 0;
  c.fetched = 0;
  c.dropped.clear();
  c.written.clear();
  c.count = 0;
  c.position = -1;
  c.betweenRows = false;
  c.complete = false;
  c.failed = false;
}

SQLRETURN MoveSlotCursor(int slot, int direction) {
  RowCursor& c = g_tableSlots[slot].cursor;
  int target;
  switch (direction) {
    case kFetchFirst: target = 0; break;
    case kFetchLast: {
      SQLRETURN rc;
      while ((rc = ReadAhead(slot)) == SQL_SUCCESS) {
      }
      if (rc != SQL_NO_DATA) return rc;
      target = c.count - 1;
      break;
    }
    case kFetchPrevious: target = c.position - 1; break;
    default: target = c.betweenRows ? c.position : c.position + 1; break;
  }
  return MoveSlotCursorTo(slot, target);
}

SQLRETURN MoveSlotCursorTo(int slot, int target) {
  TableSlot& s = g_tableSlots[slot];
  RowCursor& c = s.cursor;
  const bool backward = target < c.position;
  c.betweenRows = false;
  if (target < 0) {
    c.position = -1;
    return SQL_NO_DATA;
  }
  while (target >= c.count) {
    const SQLRETURN rc = ReadAhead(slot);
    if (rc == SQL_NO_DATA) {
      c.position = c.count;
      return SQL_NO_DATA;
    }
    if (rc != SQL_SUCCESS) return rc;
  }
  const int row = DriverRow(c, target);
  const char* kept = KeptRow(c, row);
  if (!kept) {
    const SQLRETURN rc = FetchAgain(s, row, backward);
    if (rc != SQL_SUCCESS) return rc;
    kept = KeptRow(c, row);
  }
  c.position = target;
  UnpackRow(s, kept);
  return SQL_SUCCESS;
}

SQLRETURN StepSlotCursor(int slot, int count, int* moved) {
  RowCursor& c = g_tableSlots[slot].cursor;
  *moved = 0;
  if (count == 0) return SQL_SUCCESS;
  const bool forward = count > 0;
  const int wanted = forward ? count : -count;
  // The first row a single move would reach; the step goes straight to its
  // last row, the rows between are neither copied nor taken.
  const int first = forward ? (c.betweenRows ? c.position : c.position + 1) : c.position - 1;
  const long long from = first;  // a step of INT_MAX rows stays in range
  const long long last = forward ? from + wanted - 1 : from - wanted + 1;
  const SQLRETURN rc =
      MoveSlotCursorTo(slot, static_cast<int>(std::clamp<long long>(last, -1, INT_MAX)));
  if (rc == SQL_SUCCESS) {
    *moved = wanted;
    return rc;
  }
  // Short of the last row: the cursor stands after the end or before the
  // start (or where the driver failed), its buffers hold the last row passed.
  const int passed = forward ? std::max(0, c.count - first) : std::max(0, first + 1);
  *moved = passed;
  if (passed > 0) {
    const int position = c.position;
    MoveSlotCursorTo(slot, forward ? first + passed - 1 : 0);
    if (rc == SQL_NO_DATA) c.position = position;
  }
  return rc;
}

void KeepWrittenRow(int slot) {
  TableSlot& s = g_tableSlots[slot];
  RowCursor& c = s.cursor;
  // Kept apart: the row as written may take more bytes.
  if (c.position >= 0 && c.position < c.count && !c.betweenRows) {
    c.written[DriverRow(c, c.position)] = PackWrittenRow(s);
  }
}

void DropCurrentRow(int slot) {
  RowCursor& c = g_tableSlots[slot].cursor;
  if (c.position < 0 || c.position >= c.count || c.betweenRows) return;
  const int row = DriverRow(c, c.position);
  c.dropped.insert(std::upper_bound(c.dropped.begin(), c.dropped.end(), row), row);
  c.written.erase(row);
  --c.count;
  // The next row now stands where the deleted one stood.
  c.betweenRows = true;
}
