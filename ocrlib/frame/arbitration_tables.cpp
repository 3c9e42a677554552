// Arbitration tables of every mask but katakana alone: digits, Latin
// capitals, both together, and signs.
#include "ocrlib/frame/arbitration_tables.h"

namespace {

constexpr ArbitrationRow kEndOnly[] = {kEndRow};

}  // namespace

const ArbitrationRow* OtherArbitrationTable(uint16_t source) {
  switch (source) {
    case 0:
    case 4:
    case 8:
    case 16:
    case 32: return kEndOnly;
    default: return nullptr;
  }
}
