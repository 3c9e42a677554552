// Arbitrary 1-bit images through segmentation with every kind of mask: the
// type-driven grouping, the general path with its choice of sequence, and the
// cell kinds of the line path must stay inside their records.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ocrlib/frame/frame_internal.h"
#include "ocrlib/strokes/line_components.h"
#include "tests/ocrlib/frame/mupa_test_support.h"

// Turns each input into a 1-bit image and segments it. The first three bytes choose the type mask,
// the width and the box limit, and the rest fill the rows. A header-only dictionary carries the
// mask into a run over the whole image. SegmentCharacters and SegmentLine each cut that run, and
// the line cut's boxes, rows and components then go to TestCellStructures.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint32_t kMasks[] = {1, 2, 3, 8, 512, 515, 1032, 4, 16, 0x180};
  // Three bytes pick the settings, so at least one byte must be left over for the image.
  if (size < 4) return 0;
  const uint32_t mask = kMasks[data[0] % (sizeof kMasks / sizeof kMasks[0])];
  const int width = 8 * (1 + data[1] % 48);  // up to 384 pixels
  const int rowBytes = width / 8;
  // Only whole rows of the bytes after the third count, with at least one row: 103 bytes at width
  // 16 give 100 / 2 = 50 rows.
  const int height = std::max<int>(1, static_cast<int>((size - 3) / rowBytes));
  const int max = 1 + data[2] % kMaxBoxes;
  std::vector<uint8_t> bits(static_cast<size_t>(rowBytes) * height, 0);
  std::memcpy(bits.data(), data + 3, std::min(bits.size(), size - 3));
  DictBlock dict = {};
  dict.header = PatternDictHeader{};
  std::memcpy(dict.header.magic, "QVT", 3);
  dict.header.version = 3;
  dict.header.kind = dict.header.headerByte7 = dict.header.headerByte8 = 1;
  dict.header.currentTypes = mask;
  DictBlock* dicts[1] = {&dict};
  RecogRunBlock run = RunOver(RunImage{static_cast<int16_t>(width), static_cast<int16_t>(height), 1,
                                       static_cast<int16_t>(rowBytes), 200, bits.data()},
                              {0, 0, static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1)},
                              dicts);
  std::vector<MupaRect> boxes(max);
  int count = 0;
  SegmentCharacters(&run, boxes.data(), max, &count);
  auto work = std::make_unique<SegmentWork>();
  // The cells are tested only when the line cut succeeds and leaves a box.
  if (SegmentLine(run, max, work.get()) == 0 && work->header.boxCount > 0) {
    std::vector<RecogCharResult> results(kMaxBoxes);
    TestCellStructures(run, work->header.box, work->rows, work->header.boxCount,
                       work->components, work->header.componentCount, mask, results.data(),
                       kMaxBoxes);
  }
  return 0;
}
