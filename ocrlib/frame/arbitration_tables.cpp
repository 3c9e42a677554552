// Arbitration tables of every mask but katakana alone: digits, Latin
// capitals, both together, and signs.
//
// The digit rows were measured with bench/arbitration_rows on validation
// writings of the training fonts (never on held-out ones), with a digit
// dictionary whose derived stroke models are named after their class-check
// rows (mupa_dictbuilder --structural 1 --check-names 1): for each pair of
// differing first answers that came up, the low limit under which the most
// first answers were right. Keys are the full-width digits' trail bytes
// (0x4F "０" .. 0x58 "９"). No row empties the top: an empty top reads no
// character right. Capitals and signs have no stroke models yet, so no rows.
#include "ocrlib/frame/arbitration_tables.h"

namespace {

constexpr ArbitrationRow kNone[] = {
    {kCondNoStructural, kNoKey, 0x4F, 22471, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x50, 23813, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x51, 24026, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x52, 23705, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x53, 23513, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x54, 23229, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x55, 21688, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x56, 12620, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x57, 22399, kNoHighLimit},
    {kCondNoStructural, kNoKey, 0x58, 24566, kNoHighLimit},
    kEndRow};

constexpr ArbitrationRow kSource4[] = {
    {4, 0x4F, 0x53, 22609, kNoHighLimit},
    {4, 0x4F, 0x57, 20092, kNoHighLimit},
    {4, 0x50, 0x4F, 20913, kNoHighLimit},
    {4, 0x50, 0x51, 17518, kNoHighLimit},
    {4, 0x50, 0x53, 20658, kNoHighLimit},
    {4, 0x50, 0x54, 23006, kNoHighLimit},
    {4, 0x50, 0x56, 22912, kNoHighLimit},
    {4, 0x51, 0x50, 19514, kNoHighLimit},
    {4, 0x52, 0x54, 18738, kNoHighLimit},
    {4, 0x53, 0x51, 21221, kNoHighLimit},
    {4, 0x54, 0x55, 20116, kNoHighLimit},
    {4, 0x54, 0x58, 20655, kNoHighLimit},
    {4, 0x55, 0x53, 21755, kNoHighLimit},
    {4, 0x56, 0x50, 22386, kNoHighLimit},
    {4, 0x56, 0x51, 21812, kNoHighLimit},
    {4, 0x56, 0x53, 20514, kNoHighLimit},
    {4, 0x56, 0x58, 19631, kNoHighLimit},
    {4, 0x58, 0x4F, 19723, kNoHighLimit},
    {4, 0x58, 0x50, 21374, kNoHighLimit},
    {4, 0x58, 0x53, 21862, kNoHighLimit},
    {4, 0x58, 0x55, 20124, kNoHighLimit},
    kEndRow};

constexpr ArbitrationRow kSource8[] = {
    {8, 0x4F, 0x57, 19747, kNoHighLimit},
    {8, 0x50, 0x54, 23585, kNoHighLimit},
    {8, 0x51, 0x4F, 19594, kNoHighLimit},
    {8, 0x51, 0x50, 19767, kNoHighLimit},
    {8, 0x52, 0x55, 18352, kNoHighLimit},
    {8, 0x52, 0x56, 19386, kNoHighLimit},
    {8, 0x52, 0x57, 20138, kNoHighLimit},
    {8, 0x53, 0x58, 21168, kNoHighLimit},
    {8, 0x54, 0x52, 20535, kNoHighLimit},
    {8, 0x54, 0x55, 21922, kNoHighLimit},
    {8, 0x54, 0x58, 18448, kNoHighLimit},
    {8, 0x56, 0x4F, 19342, kNoHighLimit},
    {8, 0x56, 0x50, 21458, kNoHighLimit},
    {8, 0x56, 0x51, 23033, kNoHighLimit},
    {8, 0x56, 0x52, 21930, kNoHighLimit},
    {8, 0x56, 0x53, 19966, kNoHighLimit},
    {8, 0x58, 0x4F, 19174, kNoHighLimit},
    {8, 0x58, 0x53, 20586, kNoHighLimit},
    kEndRow};

constexpr ArbitrationRow kSource16[] = {
    {16, 0x4F, 0x50, 19489, kNoHighLimit},
    {16, 0x4F, 0x56, 23212, kNoHighLimit},
    {16, 0x4F, 0x57, 19117, kNoHighLimit},
    {16, 0x50, 0x51, 20606, kNoHighLimit},
    {16, 0x51, 0x50, 19982, kNoHighLimit},
    {16, 0x51, 0x54, 20012, kNoHighLimit},
    {16, 0x54, 0x51, 21214, kNoHighLimit},
    {16, 0x54, 0x55, 19896, kNoHighLimit},
    {16, 0x54, 0x58, 22673, kNoHighLimit},
    {16, 0x55, 0x4F, 21471, kNoHighLimit},
    {16, 0x55, 0x54, 21495, kNoHighLimit},
    {16, 0x56, 0x50, 21249, kNoHighLimit},
    {16, 0x56, 0x58, 20762, kNoHighLimit},
    {16, 0x58, 0x51, 23098, kNoHighLimit},
    {16, 0x58, 0x53, 20578, kNoHighLimit},
    {16, 0x58, 0x54, 22728, kNoHighLimit},
    {16, 0x58, 0x56, 19485, kNoHighLimit},
    kEndRow};

constexpr ArbitrationRow kSource32[] = {
    {32, 0x4F, 0x56, 20469, kNoHighLimit},
    {32, 0x51, 0x56, 20757, kNoHighLimit},
    {32, 0x52, 0x56, 20594, kNoHighLimit},
    {32, 0x53, 0x55, 21255, kNoHighLimit},
    {32, 0x53, 0x58, 19812, kNoHighLimit},
    {32, 0x54, 0x53, 21467, kNoHighLimit},
    {32, 0x54, 0x55, 19355, kNoHighLimit},
    {32, 0x54, 0x57, 23597, kNoHighLimit},
    {32, 0x54, 0x58, 20921, kNoHighLimit},
    {32, 0x56, 0x50, 20936, kNoHighLimit},
    {32, 0x56, 0x52, 11605, kNoHighLimit},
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
