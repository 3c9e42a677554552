// A CSV file's bytes into the records and fields the list reads: the
// encoding, the Shift-JIS text, the records with their lines, the columns.
#include "foundation/csv_file_text.h"

#include <climits>

#include "foundation/csv_file_encoding.h"
#include "foundation/csv_token.h"
#include "foundation/sjis_text.h"

namespace {

// A CR that no LF follows ends a line as LF does (files saved with the line
// ends of old Macintosh programs); left alone, the tokenizer would drop it
// and run two lines into one record.
void EndLinesWithLineFeeds(std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
  }
}

}  // namespace

const char* CsvFileEncodingName(CsvFileEncoding encoding) {
  switch (encoding) {
    case CsvFileEncoding::kUtf8: return "UTF-8";
    case CsvFileEncoding::kUtf16Le:
    case CsvFileEncoding::kUtf16Be: return "UTF-16";
    default: return "\x83\x56\x83\x74\x83\x67JIS";  // "シフトJIS"
  }
}

const char* CsvFileEncodingChoiceName(CsvFileEncoding encoding) {
  switch (encoding) {
    case CsvFileEncoding::kUtf16Le: return "UTF-16LE";
    case CsvFileEncoding::kUtf16Be: return "UTF-16BE";
    default: return CsvFileEncodingName(encoding);
  }
}

CsvFileText ReadCsvFileText(std::string_view bytes, std::size_t lineLimit, ShiftJisOfCharacter toShiftJis,
                            const CsvFileEncoding* chosen) {
  CsvFileText out;
  std::string text;
  if (!TakeCsvFileText(bytes, toShiftJis, chosen, text, out)) return out;
  EndLinesWithLineFeeds(text);

  std::size_t position = 0;
  int line = 1;
  std::string record;
  while (NextCsvRecord(text, position, record)) {
    const int first = line;
    for (char c : record) line += c == '\n' ? 1 : 0;
    ++line;
    // An empty line holds no record.
    if (record.empty()) continue;
    // Checked first: a quote that never closes takes the rest of the file
    // into its record, which is then too long as well.
    const CsvFileFault fault = !IsWholeCsvRecord(record)  ? CsvFileFault::kOpenQuote
                               : record.size() > lineLimit ? CsvFileFault::kLineTooLong
                                                           : CsvFileFault::kNone;
    if (fault != CsvFileFault::kNone) {
      out.fault = fault;
      out.faultLine = first;
      return out;
    }
    CsvFileRecord taken;
    taken.lineNumber = first;
    taken.fields = SplitCsvFields(record.c_str(), static_cast<int>(record.size()), INT_MAX);
    taken.text = std::move(record);
    out.records.push_back(std::move(taken));
  }
  return out;
}

CsvRecordValues TakeCsvColumns(const CsvFileRecord& record, const std::vector<CsvColumnRoom>& columns) {
  CsvRecordValues out;
  const std::vector<std::string>& fields = record.fields;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    std::string value = k < fields.size() ? fields[k] : std::string();
    // Spreadsheets keep numbers typed in full-width digits ("１２３") as
    // text: they are the same numbers.
    if (columns[k].number) value = WideTextToNarrow(value.c_str());
    if (static_cast<int>(value.size()) > columns[k].width) {
      out.fault = CsvRecordValues::Fault::kTooLong;
      out.column = static_cast<int>(k);
      out.value = std::move(value);
      out.values.clear();
      return out;
    }
    out.values.push_back(std::move(value));
  }
  for (std::size_t k = columns.size(); k < fields.size(); ++k) {
    if (fields[k].empty()) continue;
    out.fault = CsvRecordValues::Fault::kExtraValue;
    out.column = static_cast<int>(k);
    out.value = fields[k];
    out.values.clear();
    return out;
  }
  return out;
}
