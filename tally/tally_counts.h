// The counts of a tally.
#pragma once

#include "tally/print_settings.h"

// ---------------------------------------------------------------------------
// Tally counts (tally_counts.cpp, portable; reading the tally table in
// tally_data.cpp)

// The three count tables: one question (cleared before each question is
// counted), one group of a cross tabulation, and the whole run.
constexpr int kQuestionCounts = 0;
constexpr int kGroupCounts = 1;
constexpr int kRunCounts = 2;

// Counts of every question (1 to kMaxSurveyQuestions): per choice (1 to
// kMaxTallyChoices) its hits and at index 0 the total; the answers left
// empty ("無回答"), marked over the limit ("ｵｰﾊﾞｰ"), and the records that
// count towards percentages (the base).
struct TallyCountTable {
  double counts[kMaxSurveyQuestions + 1][kMaxTallyChoices + 1];
  double noAnswer[kMaxSurveyQuestions + 1];
  double over[kMaxSurveyQuestions + 1];
  double base[kMaxSurveyQuestions + 1];
};
extern TallyCountTable g_tallyCounts[3];

void ClearQuestionCounts();
void ClearGroupCounts();
void ClearRunCounts();

// How one question's answers are matched: its answer codes (a comma list's
// values, at most 50 bytes each, or single characters), whether they were
// a comma list, how many codes an answer may hold in a row, and whether an
// empty answer is exempt from "無回答".
struct TallyQuestionCodes {
  std::vector<std::string> codes;
  bool commaList = false;
  int selectionCount = 0;
  bool exempt = false;
};
TallyQuestionCodes MakeTallyQuestionCodes(const std::string& codeText, int maxAnswers,
                                          int switch05);

// Whether empty and over-selected answers enter the totals and the bases.
struct TallyInclusion {
  bool noAnswer = false;  // 印字項目 position 5, "無回答"
  bool over = false;      // 印字項目 position 6, "選択数超過"
};

// The choices (1-based) one answer hits, a choice once for every hit:
// single-character codes once for every equal character of the answer; a
// comma list's values when equal to the whole answer, or, with a selection
// count n of 2 or more, once for every one of the n pieces of the answer (as
// long as the value) that equals it. Choices past kMaxTallyChoices are never
// hit.
std::vector<int> MatchTallyAnswer(const TallyQuestionCodes& question, const std::string& answer);
// Counts one record's answer to `question` into the three tables: an empty
// answer (unless exempt) as "無回答", one beginning "*" as "ｵｰﾊﾞｰ", each
// entering totals and bases only as `include` says; any other answer by
// its hits, and the base rises by one. A question without codes counts
// nothing but its empty and over-selected answers.
void CountTallyAnswer(int question, const TallyQuestionCodes& codes, const std::string& answer,
                      TallyInclusion include);
// count / base x 100, rounded half up to one decimal; 0 for a base of 0 or
// less and for a count below 1.
double TallyPercent(double count, double base);

// Two independent comma tokenizers over one list each, so that two lists
// can be walked nested: quotes protect commas and are dropped, CR is
// skipped. Each returns the position after a token ended by a comma, -1
// after the last (or at the 1000th), -2 when the token was cut at `length`
// bytes; a length of -1 only resets the cursor (0).
int ResetTallyToken();
int NextTallyToken(char* out, int length, const char* list);
int ResetTallyInnerToken();
int NextTallyInnerToken(char* out, int length, const char* list);
