// Arbitration tables of every mask but katakana alone: digits, Latin
// capitals, both together, and signs.
//
// The digit rows were measured with bench/arbitration_rows on the digit
// dictionary's training writings and on validation writings of the
// training fonts at three other seeds (never on held-out ones), with the
// dictionary's derived stroke models named after their class-check rows:
// the rows of sources 8, 32 and of no structural answer with the thinned
// family alone (mupa_dictbuilder --polygon-models 0), those of sources 4 and
// 16, which only the polygon family answers, with both families. Each table
// holds the pairs of differing first answers that came up most often, as
// many as its share of the table allows, then the pairs the structural
// recogniser's confusions and the pattern classifier's look-alikes make
// likely; a pair without a row keeps the structural answer. The pattern
// classifier reads digits of other hands better than the derived models, so
// a pair's row puts the pattern's answer on top whatever its distance,
// unless a smaller low limit made at least two more first answers right (a
// far pattern answer then leaves the structural one on top). Keys are the
// full-width digits' trail bytes (0x4F "０" .. 0x58 "９"). No row empties
// the top: an empty top reads no character right.
#include "ocrlib/frame/arbitration_tables.h"

namespace {

// A low limit no pattern distance reaches: the pattern's answer goes on top.
constexpr int16_t kPatternFirst = 32767;

constexpr ArbitrationRow kNone[] = {
    // digits
    {kCondNoStructural, kNoKey, 0x4F, kPatternFirst, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x50, kPatternFirst, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x51, kPatternFirst, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x52, kPatternFirst, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x53, kPatternFirst, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x54, kPatternFirst, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x55, kPatternFirst, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x56, kPatternFirst, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x57, kPatternFirst, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x58, kPatternFirst, kNoHighLimit},
    kEndRow};

constexpr ArbitrationRow kSource4[] = {
    // digits
    {4, 0x4F, 0x50, kPatternFirst, kNoHighLimit},
    {4, 0x4F, 0x51, kPatternFirst, kNoHighLimit},
    {4, 0x4F, 0x55, kPatternFirst, kNoHighLimit},
    {4, 0x4F, 0x56, kPatternFirst, kNoHighLimit},
    {4, 0x4F, 0x57, kPatternFirst, kNoHighLimit},
    {4, 0x4F, 0x58, kPatternFirst, kNoHighLimit},
    {4, 0x50, 0x51, kPatternFirst, kNoHighLimit},
    {4, 0x50, 0x53, kPatternFirst, kNoHighLimit},
    {4, 0x50, 0x55, kPatternFirst, kNoHighLimit},
    {4, 0x50, 0x56, kPatternFirst, kNoHighLimit},
    {4, 0x50, 0x57, kPatternFirst, kNoHighLimit},
    {4, 0x50, 0x58, kPatternFirst, kNoHighLimit},
    {4, 0x51, 0x50, kPatternFirst, kNoHighLimit},
    {4, 0x54, 0x51, kPatternFirst, kNoHighLimit},
    {4, 0x54, 0x55, kPatternFirst, kNoHighLimit},
    {4, 0x54, 0x56, kPatternFirst, kNoHighLimit},
    {4, 0x54, 0x58, kPatternFirst, kNoHighLimit},
    {4, 0x55, 0x4F, kPatternFirst, kNoHighLimit},
    {4, 0x55, 0x53, kPatternFirst, kNoHighLimit},
    {4, 0x56, 0x50, kPatternFirst, kNoHighLimit},
    {4, 0x56, 0x51, kPatternFirst, kNoHighLimit},
    {4, 0x56, 0x52, kPatternFirst, kNoHighLimit},
    {4, 0x56, 0x53, kPatternFirst, kNoHighLimit},
    {4, 0x56, 0x54, kPatternFirst, kNoHighLimit},
    {4, 0x56, 0x58, kPatternFirst, kNoHighLimit},
    {4, 0x58, 0x4F, kPatternFirst, kNoHighLimit},
    {4, 0x58, 0x50, kPatternFirst, kNoHighLimit},
    {4, 0x58, 0x51, kPatternFirst, kNoHighLimit},
    {4, 0x58, 0x53, kPatternFirst, kNoHighLimit},
    {4, 0x58, 0x57, kPatternFirst, kNoHighLimit},
    kEndRow};

constexpr ArbitrationRow kSource8[] = {
    // digits
    {8, 0x4F, 0x50, kPatternFirst, kNoHighLimit},
    {8, 0x4F, 0x51, kPatternFirst, kNoHighLimit},
    {8, 0x4F, 0x53, kPatternFirst, kNoHighLimit},
    {8, 0x4F, 0x54, kPatternFirst, kNoHighLimit},
    {8, 0x4F, 0x55, kPatternFirst, kNoHighLimit},
    {8, 0x4F, 0x56, kPatternFirst, kNoHighLimit},
    {8, 0x4F, 0x57, kPatternFirst, kNoHighLimit},
    {8, 0x4F, 0x58, kPatternFirst, kNoHighLimit},
    {8, 0x50, 0x4F, kPatternFirst, kNoHighLimit},
    {8, 0x50, 0x51, kPatternFirst, kNoHighLimit},
    {8, 0x50, 0x52, kPatternFirst, kNoHighLimit},
    {8, 0x50, 0x53, kPatternFirst, kNoHighLimit},
    {8, 0x50, 0x54, kPatternFirst, kNoHighLimit},
    {8, 0x50, 0x55, kPatternFirst, kNoHighLimit},
    {8, 0x50, 0x56, kPatternFirst, kNoHighLimit},
    {8, 0x50, 0x58, kPatternFirst, kNoHighLimit},
    {8, 0x51, 0x4F, kPatternFirst, kNoHighLimit},
    {8, 0x51, 0x50, kPatternFirst, kNoHighLimit},
    {8, 0x51, 0x52, kPatternFirst, kNoHighLimit},
    {8, 0x51, 0x53, kPatternFirst, kNoHighLimit},
    {8, 0x51, 0x54, kPatternFirst, kNoHighLimit},
    {8, 0x51, 0x55, kPatternFirst, kNoHighLimit},
    {8, 0x51, 0x56, kPatternFirst, kNoHighLimit},
    {8, 0x52, 0x4F, kPatternFirst, kNoHighLimit},
    {8, 0x52, 0x50, kPatternFirst, kNoHighLimit},
    {8, 0x52, 0x51, kPatternFirst, kNoHighLimit},
    {8, 0x52, 0x54, kPatternFirst, kNoHighLimit},
    {8, 0x52, 0x56, kPatternFirst, kNoHighLimit},
    {8, 0x52, 0x57, kPatternFirst, kNoHighLimit},
    {8, 0x53, 0x56, kPatternFirst, kNoHighLimit},
    {8, 0x53, 0x57, kPatternFirst, kNoHighLimit},
    {8, 0x53, 0x58, kPatternFirst, kNoHighLimit},
    {8, 0x54, 0x4F, kPatternFirst, kNoHighLimit},
    {8, 0x54, 0x50, kPatternFirst, kNoHighLimit},
    {8, 0x54, 0x52, kPatternFirst, kNoHighLimit},
    {8, 0x54, 0x53, kPatternFirst, kNoHighLimit},
    {8, 0x54, 0x55, kPatternFirst, kNoHighLimit},
    {8, 0x54, 0x56, kPatternFirst, kNoHighLimit},
    {8, 0x54, 0x57, kPatternFirst, kNoHighLimit},
    {8, 0x54, 0x58, kPatternFirst, kNoHighLimit},
    {8, 0x55, 0x4F, kPatternFirst, kNoHighLimit},
    {8, 0x55, 0x50, kPatternFirst, kNoHighLimit},
    {8, 0x55, 0x51, kPatternFirst, kNoHighLimit},
    {8, 0x55, 0x53, kPatternFirst, kNoHighLimit},
    {8, 0x55, 0x54, kPatternFirst, kNoHighLimit},
    {8, 0x55, 0x57, kPatternFirst, kNoHighLimit},
    {8, 0x56, 0x4F, kPatternFirst, kNoHighLimit},
    {8, 0x56, 0x50, kPatternFirst, kNoHighLimit},
    {8, 0x56, 0x51, kPatternFirst, kNoHighLimit},
    {8, 0x56, 0x52, kPatternFirst, kNoHighLimit},
    {8, 0x56, 0x53, kPatternFirst, kNoHighLimit},
    {8, 0x56, 0x54, kPatternFirst, kNoHighLimit},
    {8, 0x56, 0x57, kPatternFirst, kNoHighLimit},
    {8, 0x56, 0x58, kPatternFirst, kNoHighLimit},
    {8, 0x57, 0x4F, kPatternFirst, kNoHighLimit},
    {8, 0x57, 0x50, kPatternFirst, kNoHighLimit},
    {8, 0x57, 0x51, kPatternFirst, kNoHighLimit},
    {8, 0x57, 0x52, kPatternFirst, kNoHighLimit},
    {8, 0x57, 0x54, kPatternFirst, kNoHighLimit},
    {8, 0x57, 0x55, kPatternFirst, kNoHighLimit},
    {8, 0x57, 0x58, kPatternFirst, kNoHighLimit},
    {8, 0x58, 0x4F, kPatternFirst, kNoHighLimit},
    {8, 0x58, 0x50, kPatternFirst, kNoHighLimit},
    {8, 0x58, 0x51, kPatternFirst, kNoHighLimit},
    {8, 0x58, 0x52, kPatternFirst, kNoHighLimit},
    {8, 0x58, 0x53, kPatternFirst, kNoHighLimit},
    {8, 0x58, 0x54, kPatternFirst, kNoHighLimit},
    {8, 0x58, 0x55, kPatternFirst, kNoHighLimit},
    {8, 0x58, 0x56, kPatternFirst, kNoHighLimit},
    {8, 0x58, 0x57, kPatternFirst, kNoHighLimit},
    kEndRow};

constexpr ArbitrationRow kSource16[] = {
    // digits
    {16, 0x4F, 0x50, kPatternFirst, kNoHighLimit},
    {16, 0x4F, 0x56, kPatternFirst, kNoHighLimit},
    {16, 0x4F, 0x57, kPatternFirst, kNoHighLimit},
    {16, 0x4F, 0x58, kPatternFirst, kNoHighLimit},
    {16, 0x51, 0x50, kPatternFirst, kNoHighLimit},
    {16, 0x54, 0x55, kPatternFirst, kNoHighLimit},
    {16, 0x55, 0x4F, kPatternFirst, kNoHighLimit},
    {16, 0x55, 0x51, kPatternFirst, kNoHighLimit},
    {16, 0x55, 0x53, kPatternFirst, kNoHighLimit},
    {16, 0x55, 0x54, kPatternFirst, kNoHighLimit},
    {16, 0x56, 0x50, kPatternFirst, kNoHighLimit},
    {16, 0x56, 0x58, kPatternFirst, kNoHighLimit},
    {16, 0x58, 0x50, kPatternFirst, kNoHighLimit},
    {16, 0x58, 0x53, kPatternFirst, kNoHighLimit},
    kEndRow};

constexpr ArbitrationRow kSource32[] = {
    // digits
    {32, 0x4F, 0x51, kPatternFirst, kNoHighLimit},
    {32, 0x4F, 0x53, kPatternFirst, kNoHighLimit},
    {32, 0x4F, 0x55, kPatternFirst, kNoHighLimit},
    {32, 0x4F, 0x56, kPatternFirst, kNoHighLimit},
    {32, 0x4F, 0x57, kPatternFirst, kNoHighLimit},
    {32, 0x50, 0x4F, kPatternFirst, kNoHighLimit},
    {32, 0x50, 0x53, kPatternFirst, kNoHighLimit},
    {32, 0x50, 0x55, kPatternFirst, kNoHighLimit},
    {32, 0x50, 0x56, kPatternFirst, kNoHighLimit},
    {32, 0x50, 0x58, kPatternFirst, kNoHighLimit},
    {32, 0x51, 0x50, kPatternFirst, kNoHighLimit},
    {32, 0x51, 0x53, kPatternFirst, kNoHighLimit},
    {32, 0x51, 0x54, kPatternFirst, kNoHighLimit},
    {32, 0x51, 0x55, kPatternFirst, kNoHighLimit},
    {32, 0x51, 0x56, kPatternFirst, kNoHighLimit},
    {32, 0x52, 0x50, kPatternFirst, kNoHighLimit},
    {32, 0x52, 0x51, kPatternFirst, kNoHighLimit},
    {32, 0x52, 0x56, kPatternFirst, kNoHighLimit},
    {32, 0x53, 0x57, kPatternFirst, kNoHighLimit},
    {32, 0x53, 0x58, kPatternFirst, kNoHighLimit},
    {32, 0x54, 0x4F, kPatternFirst, kNoHighLimit},
    {32, 0x54, 0x50, kPatternFirst, kNoHighLimit},
    {32, 0x54, 0x52, kPatternFirst, kNoHighLimit},
    {32, 0x54, 0x53, kPatternFirst, kNoHighLimit},
    {32, 0x54, 0x55, 12591, kNoHighLimit},
    {32, 0x54, 0x56, kPatternFirst, kNoHighLimit},
    {32, 0x54, 0x58, kPatternFirst, kNoHighLimit},
    {32, 0x55, 0x4F, kPatternFirst, kNoHighLimit},
    {32, 0x55, 0x53, kPatternFirst, kNoHighLimit},
    {32, 0x55, 0x54, kPatternFirst, kNoHighLimit},
    {32, 0x55, 0x57, kPatternFirst, kNoHighLimit},
    {32, 0x56, 0x4F, kPatternFirst, kNoHighLimit},
    {32, 0x56, 0x50, kPatternFirst, kNoHighLimit},
    {32, 0x56, 0x51, kPatternFirst, kNoHighLimit},
    {32, 0x56, 0x52, kPatternFirst, kNoHighLimit},
    {32, 0x56, 0x53, kPatternFirst, kNoHighLimit},
    {32, 0x56, 0x54, kPatternFirst, kNoHighLimit},
    {32, 0x56, 0x58, kPatternFirst, kNoHighLimit},
    {32, 0x57, 0x4F, kPatternFirst, kNoHighLimit},
    {32, 0x57, 0x55, kPatternFirst, kNoHighLimit},
    {32, 0x58, 0x50, kPatternFirst, kNoHighLimit},
    {32, 0x58, 0x51, kPatternFirst, kNoHighLimit},
    {32, 0x58, 0x53, kPatternFirst, kNoHighLimit},
    {32, 0x58, 0x56, kPatternFirst, kNoHighLimit},
    {32, 0x58, 0x57, kPatternFirst, kNoHighLimit},
    kEndRow};

}  // namespace

const ArbitrationRow* OtherArbitrationTable(uint16_t source) {
  switch (source) {
    case 0: return kNone;
    case 4: return kSource4;
    case 8: return kSource8;
    case 16: return kSource16;
    case 32: return kSource32;
    default: return nullptr;
  }
}
