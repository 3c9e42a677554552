// The tables of distance limits by which recognition mode 3 arbitrates
// between the structural recogniser's answer and the pattern classifier's.
// The katakana tables (mask 8 alone) live in arbitration_tables_kana.cpp,
// the tables of every other mask in arbitration_tables.cpp.
#pragma once

#include <cstdint>

constexpr uint16_t kCondNoStructural = 0x2000;
constexpr uint16_t kCondDigitsAndCapitals = 0x4000;
constexpr uint16_t kCondEnd = 64;
constexpr int kMaxArbitrationRows = 1000;
constexpr int16_t kNoLowLimit = 0, kNoHighLimit = 32767;
// As a low limit: the pattern's answer goes on top however far it lies.
constexpr int16_t kPatternOnTop = 32767;
constexpr uint8_t kNoKey = 0xFF;

struct ArbitrationRow {
  uint16_t condition;
  uint8_t structuralKey;  // trail byte of the structural answer (kNoKey: none)
  uint8_t patternKey;     // trail byte of the pattern answer
  int16_t low;            // a pattern answer closer than this goes on top
  int16_t high;           // one farther than this empties the top
};

constexpr ArbitrationRow kEndRow = {kCondEnd, kNoKey, kNoKey, kNoLowLimit, kNoHighLimit};

// Each table is in ascending order of the structural key and ended by
// kEndRow; a pair without a row keeps the structural answer. Null for a
// source no table serves (the structural recogniser answers with sources
// 4, 8, 16 and 32; source 0 stands for no structural answer).
const ArbitrationRow* KanaArbitrationTable(uint16_t source);
const ArbitrationRow* OtherArbitrationTable(uint16_t source);
