// Arbitration tables of the katakana mask (8 alone).
#include "ocrlib/frame/arbitration_tables.h"

namespace {

// Katakana trail bytes.
constexpr uint8_t kA = 0x41, kKu = 0x4E, kTa = 0x5E;

// With no structural answer, the pattern's "A" goes on top only when its distance is below 2595.
constexpr ArbitrationRow kKanaNone[] = {{kCondNoStructural, kNoKey, kA, 2595, kNoHighLimit},
                                        kEndRow};
// When the structural answer is "A", a pattern "Ku" farther than 2876 empties the top, and a "Ta"
// closer than 3450 goes on top.
constexpr ArbitrationRow kKanaSource4[] = {{4, kA, kKu, kNoLowLimit, 2876},
                                           {4, kA, kTa, 3450, kNoHighLimit},
                                           kEndRow};
// Holds only the end row, so every pair keeps the structural answer.
constexpr ArbitrationRow kKanaEndOnly[] = {kEndRow};

}  // namespace

const ArbitrationRow* KanaArbitrationTable(uint16_t source) {
  switch (source) {
    case 0: return kKanaNone;
    case 4: return kKanaSource4;
    case 8:
    case 16:
    case 32: return kKanaEndOnly;
    default: return nullptr;
  }
}
