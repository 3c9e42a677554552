// CSV tokenizer over one record with a program-wide cursor. Settings files,
// table-specification files, imports and comma lists in database columns all
// split through it, one record at a time.
#include "foundation/csv_token.h"

namespace {

CsvCursor g_csvCursor;

}  // namespace

int ResetCsvToken() {
  return NextCsvToken(nullptr, -1, nullptr);
}

int NextCsvToken(char* buf, int max, const char* line) {
  return NextCsvTokenWith(g_csvCursor, buf, max, line);
}

std::vector<std::string> SplitCsvFields(const char* line, int maxBytes, int maxFields) {
  std::vector<std::string> fields;
  CsvCursor cursor;
  cursor.fieldLimit = maxFields;
  std::string field(static_cast<size_t>(maxBytes) + 1, '\0');
  int rc;
  do {
    rc = NextCsvTokenWith(cursor, field.data(), maxBytes, line);
    fields.emplace_back(field.c_str());
  } while (rc >= 0 && static_cast<int>(fields.size()) < maxFields);
  return fields;
}

int NextCsvTokenWith(CsvCursor& cursor, char* buf, int max, const char* line) {
  if (max == -1) {
    cursor = {};
    return 0;
  }
  if (cursor.position == 0) cursor.fieldCount = 0;

  int copied = 0;
  // A quote opens quotes only where the field begins (blanks before it
  // kept, as table descriptions align their fields), as spreadsheet
  // programs write them; one inside a plain field ("12\" pipe") is a
  // character of it, as the records are taken (NextCsvRecord).
  bool fieldStart = true;
  bool quoted = false;
  for (;; ++cursor.position) {
    const char c = line[cursor.position];
    if (c == ',' && !quoted) {
      buf[copied] = '\0';
      ++cursor.fieldCount;
      ++cursor.position;
      if (cursor.fieldCount < cursor.fieldLimit) return cursor.position;
      cursor = {};
      return -1;
    }
    // Line ends inside quotes belong to the field, as spreadsheet programs
    // write them; outside, CR is dropped and LF ends the record.
    if (c == '\r' && !quoted) continue;
    if ((c == '\n' && !quoted) || c == '\0') {
      buf[copied] = '\0';
      cursor = {};
      return -1;
    }
    if (c == '"' && (fieldStart || quoted)) {
      fieldStart = false;
      // Inside quotes a doubled quote stands for one quote character, so a
      // field written with its quotes doubled reads back as it was; a quote
      // alone closes them, and what follows up to the comma is plain.
      if (!(quoted && line[cursor.position + 1] == '"')) {
        quoted = !quoted;
        continue;
      }
      ++cursor.position;
    } else {
      fieldStart = fieldStart && c == ' ';
    }
    if (copied >= max) {
      buf[copied] = '\0';
      cursor = {};
      return -2;
    }
    buf[copied++] = c;
  }
}

namespace {

// Where a record's reading stands at a byte: a quote opens a quoted field
// only where a field begins, as spreadsheet programs write them; one inside
// a plain field ("5\" disk") is a character of it and joins no lines.
enum class QuoteState { kFieldStart, kPlain, kQuoted, kAfterQuote };

QuoteState NextQuoteState(QuoteState state, char c) {
  switch (state) {
    case QuoteState::kQuoted: return c == '"' ? QuoteState::kAfterQuote : QuoteState::kQuoted;
    case QuoteState::kAfterQuote:  // a doubled quote goes on inside quotes
      if (c == '"') return QuoteState::kQuoted;
      return c == ',' ? QuoteState::kFieldStart : QuoteState::kPlain;
    case QuoteState::kFieldStart:  // blanks before the opening quote
      if (c == '"') return QuoteState::kQuoted;
      return c == ',' || c == ' ' ? QuoteState::kFieldStart : QuoteState::kPlain;
    case QuoteState::kPlain: return c == ',' ? QuoteState::kFieldStart : QuoteState::kPlain;
  }
  return state;
}

QuoteState ReadQuotes(std::string_view text, size_t from, size_t to, QuoteState state) {
  for (size_t i = from; i < to; ++i) state = NextQuoteState(state, text[i]);
  return state;
}

}  // namespace

bool NextCsvRecord(std::string_view text, size_t& position, std::string& record) {
  if (position >= text.size()) return false;
  const size_t start = position;
  QuoteState state = QuoteState::kFieldStart;
  bool quoted = false;
  size_t end = start;
  for (;;) {
    const size_t lineFeed = text.find('\n', end);
    const size_t lineEnd = lineFeed == std::string_view::npos ? text.size() : lineFeed;
    state = ReadQuotes(text, end, lineEnd, state);
    quoted = state == QuoteState::kQuoted;
    if (!quoted || lineFeed == std::string_view::npos) {
      position = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
      end = lineEnd;
      break;
    }
    end = lineFeed + 1;
  }
  // A byte of "\n" or "\r" is never part of a double-byte character.
  if (end > start && text[end - 1] == '\r' && !(end == text.size() && quoted)) --end;
  record.assign(text.substr(start, end - start));
  return true;
}

std::string CsvCell(const std::string& value, bool quote) {
  if (!quote && value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string cell = "\"";
  for (char c : value) {
    if (c == '"') cell += '"';
    cell += c;
  }
  return cell + "\"";
}

bool IsWholeCsvRecord(std::string_view record) {
  return ReadQuotes(record, 0, record.size(), QuoteState::kFieldStart) != QuoteState::kQuoted;
}

int CountCsvFields(std::string_view record) {
  int fields = 1;
  QuoteState state = QuoteState::kFieldStart;
  for (char c : record) {
    if (state != QuoteState::kQuoted && c == '\n') break;
    if (state != QuoteState::kQuoted && c == ',') ++fields;
    state = NextQuoteState(state, c);
  }
  return fields;
}
