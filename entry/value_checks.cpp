// A value typed into a field of the list or the card, checked before it is
// stored against what the screen says of its field: a number for a numeric
// column, digits for a code, one of the field's choices, and its limits;
// then against the column it goes to, as the database layer checks what it
// writes. A refusal tells the operator why; nothing is stored.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "entry/entry.h"
#include "entry/list_form.h"
#include "entry/sheet_fields.h"
#include "foundation/db.h"
#include "foundation/msgbox.h"
#include "foundation/sjis_text.h"
#include "reading/sheet_core.h"

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsNumericColumn(int type) { return type == kColumnShort || type == kColumnLong || type == kColumnDouble; }

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A number as the column takes it: a sign, digits, and a decimal point
// only where the column keeps fractions.
bool IsNumberFor(int type, std::string text) {
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.erase(0, 1);
  const size_t point = text.find('.');
  if (point == std::string::npos) return AllDigits(text);
  if (type != kColumnDouble || text.size() == 1) return false;
  const std::string whole = text.substr(0, point), fraction = text.substr(point + 1);
  return (whole.empty() || AllDigits(whole)) && (fraction.empty() || AllDigits(fraction));
}

// A mark turned by clicks ('c'), a radio ('R') or a group of checks ('C')
// holds the number of its state or its checked positions; its candidates
// are the captions of those states, not values.
bool HoldsStateNumbers(char kind) { return kind == 'c' || kind == 'R' || kind == 'C'; }

// The choices a typed value must be made of: those of a plain candidate
// list ("A,B,C"); none for a look-up ("#..."), a locked list ("$..."), a
// calendar, a pair list or a field holding state numbers.
std::vector<std::string> PlainChoices(const EntryValueRule& rule) {
  std::vector<std::string> choices;
  const std::string& candidates = rule.choices;
  if (HoldsStateNumbers(rule.kind) || candidates.empty() || candidates[0] == '#' || candidates[0] == '$' ||
      !IsPlainCommaList(candidates)) {
    return choices;
  }
  size_t start = 0;
  for (size_t comma; (comma = candidates.find(',', start)) != std::string::npos; start = comma + 1) {
    choices.push_back(candidates.substr(start, comma - start));
  }
  choices.push_back(candidates.substr(start));
  return choices;
}

// One choice, or several different ones written one after another (a
// question answered with more than one mark); `parts` gets them in order.
bool IsMadeOfChoices(const std::string& value, const std::vector<std::string>& choices, std::vector<bool>& used,
                     std::vector<std::string>& parts, size_t at = 0) {
  if (at == value.size()) return true;
  for (size_t k = 0; k < choices.size(); ++k) {
    const std::string& choice = choices[k];
    if (used[k] || choice.empty() || value.compare(at, choice.size(), choice) != 0) continue;
    used[k] = true;
    parts.push_back(choice);
    if (IsMadeOfChoices(value, choices, used, parts, at + choice.size())) return true;
    parts.pop_back();
    used[k] = false;
  }
  return false;
}

// The values a text is checked against the limits as: the choices it is
// made of; the marks of a field whose limits are one character each (the
// lowest and highest code of a check field's boxes) or of a comma list;
// else the text whole.
std::vector<std::string> LimitedParts(const EntryValueRule& rule, const std::string& text,
                                      std::vector<std::string> choiceParts) {
  if (choiceParts.size() > 1) return choiceParts;
  const bool markLimits = rule.minText.size() <= 1 && rule.maxText.size() <= 1;
  if (!text.empty() && (markLimits || text.find(',') != std::string::npos)) return SplitMarks(text);
  return {text};
}

// The characters of a text, one string each.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size(); i += SjisCharLength(text.c_str() + i)) {
    out.push_back(text.substr(i, SjisCharLength(text.c_str() + i)));
  }
  return out;
}

bool AreDigits(const std::vector<std::string>& marks) {
  return std::all_of(marks.begin(), marks.end(), [](const std::string& m) { return AllDigits(m); });
}

// A check field's codes as the operator reads them: each once, in box
// order, joined by ",".
std::string CodeList(const MarkRule& marks) {
  std::vector<std::string> distinct;
  for (const std::string& code : marks.codes) {
    if (std::find(distinct.begin(), distinct.end(), code) == distinct.end()) distinct.push_back(code);
  }
  std::string list;
  for (const std::string& code : distinct) list += (list.empty() ? "" : ",") + code;
  return list;
}

// Whether each mark is a code of a box of its own: a code given by two
// boxes (a grid of digits, a line each) may stand twice, no code more often.
bool MarksAreCodes(const MarkRule& rule, const std::vector<std::string>& marks) {
  std::vector<bool> used(rule.codes.size(), false);
  for (const std::string& mark : marks) {
    size_t k = 0;
    while (k < rule.codes.size() && (used[k] || rule.codes[k] != mark)) ++k;
    if (k == rule.codes.size()) return false;
    used[k] = true;
  }
  return true;
}

// A check field's value before its limits: digits where the codes are
// digits, no more marks than the question takes. 0, or -1 after the
// message.
int CheckMarkCount(const EntryValueRule& rule, const std::vector<std::string>& marks, const std::string& value) {
  const char* title = rule.title.c_str();
  if (AreDigits(rule.marks.codes) && !AreDigits(marks)) {
    ShowInfoMessage("", "“%s”は、数字以外の値は入力できません。[%s]", title, value.c_str());
    return -1;
  }
  if (rule.marks.mostMarks > 0 && static_cast<int>(marks.size()) > rule.marks.mostMarks) {
    ShowInfoMessage("", "“%s”のチェック数が“%d”を越えました。", title, rule.marks.mostMarks);
    return -1;
  }
  return 0;
}

}  // namespace

int CheckEntryValue(const EntryValueRule& rule, const std::string& value) {
  const char* title = rule.title.c_str();
  const bool numeric = IsNumericColumn(rule.columnType);
  const std::string text = Trimmed(value);
  std::vector<std::string> choiceParts;
  if (!text.empty()) {
    if (numeric && !IsNumberFor(rule.columnType, text)) {
      ShowInfoMessage("", "“%s”は、数値以外の値は入力できません。[%s]", title, value.c_str());
      return -1;
    }
    if (IsDateFieldKind(rule.kind) && !IsCalendarDate(text)) {
      ShowInfoMessage("", "“%s”は、日付として正しくありません。[%s]", title, value.c_str());
      return -1;
    }
    // A code of digits, or a field the screen types as digits ('T': digits
    // and "-", as its keys allow) that was given a value otherwise.
    const bool notDigits = (!numeric && rule.edit == 'Z' && !AllDigits(text)) ||
                            (rule.kind == 'T' && text.find_first_not_of("0123456789-") != std::string::npos);
    if (notDigits) {
      ShowInfoMessage("", "“%s”は、数字以外の値は入力できません。[%s]", title, value.c_str());
      return -1;
    }
    const std::vector<std::string> choices = PlainChoices(rule);
    std::vector<bool> used(choices.size(), false);
    if (!choices.empty() && !IsMadeOfChoices(text, choices, used, choiceParts)) {
      ShowInfoMessage("", "“%s”は、“%s”以外の値は入力できません。[%s]", title, rule.choices.c_str(), value.c_str());
      return -1;
    }
  }
  // A numeric check column holds a question left unanswered as 0.
  const bool marked = !rule.marks.codes.empty() && !text.empty() && !(numeric && std::atof(text.c_str()) == 0);
  const std::vector<std::string> marks = marked ? Characters(text) : std::vector<std::string>{};
  if (marked && CheckMarkCount(rule, marks, value) != 0) return -1;
  // Limits: texts by their bytes (leading blanks left out; an empty text
  // passes the lower one), numbers by their value; a text of several marks
  // mark by mark.
  const std::string compared = numeric ? value : value.substr(std::min(value.find_first_not_of(' '), value.size()));
  const std::vector<std::string> parts =
      numeric ? std::vector<std::string>{compared} : LimitedParts(rule, compared, choiceParts);
  const auto any = [&](auto beyond) { return std::any_of(parts.begin(), parts.end(), beyond); };
  const auto below = [&](const std::string& limit) {
    if (numeric) return std::atof(compared.c_str()) < std::atof(limit.c_str());
    return any([&](const std::string& part) { return !part.empty() && part < limit; });
  };
  const auto above = [&](const std::string& limit) {
    if (numeric) return std::atof(compared.c_str()) > std::atof(limit.c_str());
    return any([&](const std::string& part) { return part > limit; });
  };
  if (!rule.minText.empty() && below(rule.minText)) {
    ShowInfoMessage("", "“%s”は、%s未満の値は入力できません。[%s]", title, rule.minText.c_str(), value.c_str());
    return -1;
  }
  if (!rule.maxText.empty() && above(rule.maxText)) {
    ShowInfoMessage("", "“%s”は、%sを超える値は入力できません。[%s]", title, rule.maxText.c_str(), value.c_str());
    return -1;
  }
  if (marked && !MarksAreCodes(rule.marks, marks)) {
    ShowInfoMessage("", "“%s”は、“%s”以外の値は入力できません。[%s]", title, CodeList(rule.marks).c_str(), value.c_str());
    return -1;
  }
  return 0;
}
