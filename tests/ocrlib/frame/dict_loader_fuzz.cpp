// Feeds arbitrary bytes to the dictionary loader as a file: sizing and
// loading must refuse what is malformed and, for what loads, lay out an image
// whose every pointer and count stays inside the block (the walk below reads
// all of it under AddressSanitizer).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "ocrlib/frame/frame_internal.h"

namespace {

// The loader reads files: each input goes through one file of this process,
// removed when the fuzzer exits.
const std::string& InputPath() {
  // The process id keeps parallel fuzzer processes from sharing one input file.
  static const std::string path = "/tmp/mupa_dict_fuzz_" + std::to_string(getpid()) + ".dic";
  // The static initialiser registers the removal exactly once. The handler calls InputPath again,
  // which returns the path already built.
  static const bool removedAtExit = std::atexit([] { std::remove(InputPath().c_str()); }) == 0;
  (void)removedAtExit;
  return path;
}

// Reads each byte so that any range outside the block is caught by the sanitizer; the sum only
// keeps the reads alive.
uint32_t Touch(const uint8_t* bytes, size_t n) {
  uint32_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum += bytes[i];
  return sum;
}

uint32_t WalkModel(const StrokeModel& m) {
  uint32_t sum = m.codeMaskA ^ m.codeMaskD;
  for (int e = 0; e < m.strokeCount; ++e) {
    const ModelStroke& s = m.strokes[e];
    // Probes the last entry of the link array (index 0 when there are none) to check the link
    // pointer and count agree.
    sum += Touch(s.codes, s.codeCount) + s.linkStroke[s.linkCount > 0 ? s.linkCount - 1 : 0];
    // The group index is clamped to 0 when out of range, so only stroke storage is probed here.
    sum += m.strokes[s.group < m.groupCount ? s.group : 0].required;
  }
  for (int g = 0; g < m.groupCount; ++g) {
    const ModelGroup& group = m.groups[g];
    for (int i = 0; i < group.memberCount; ++i) sum += m.strokes[group.members[i]].codeCount;
  }
  for (int p = 0; p < m.pointCount; ++p) {
    const ModelPoint& point = m.points[p];
    for (int a = 0; a < point.alternativeCount; ++a) {
      sum += m.strokes[point.strokePairs[2 * a]].linkCount + m.strokes[point.strokePairs[2 * a + 1]].linkCount;
      sum += point.endLetters[2 * a] + point.kinds[a];
    }
  }
  for (int r = 0; r < m.refinementCount; ++r) {
    sum += Touch(m.refinements[r].features, m.refinements[r].featureCount);
  }
  return sum;
}

uint32_t WalkPatterns(const PatternImage& p) {
  uint32_t sum = p.scratch[p.classCount > 0 ? p.classCount - 1 : 0].classNumber * (p.classCount > 0);
  for (int c = 0; c < p.classCount; ++c) {
    const PatternClassRecord& record = p.classes[c];
    for (int m = 0; m < record.memberCount; ++m) {
      const PatternMember& member = record.members[m];
      for (int i = 0; i < member.itemCount; ++i) sum += member.items[i].area[1];
    }
    // Both 6-bit bounds are checked below 64 at load, so the index stays under 64 * 64.
    sum += p.boundDistanceTable[record.lower6[0] * 64 + record.upper6[47]];
  }
  for (int g = 0; g < kShapeGroups; ++g) {
    const uint32_t word = p.classGroupIndex[g];
    // Low 16 bits give the first class and high 16 bits the count, so every class in each group
    // range is read.
    for (uint32_t c = word & 0xFFFF; c < (word & 0xFFFF) + (word >> 16); ++c) sum += p.classes[c].bias;
  }
  for (const SmallKanaIndexEntry& e : p.smallKana) {
    if (e.classRecord != nullptr) sum += e.classRecord->typeBits;
    if (e.firstItem != nullptr) sum += e.firstItem->aspect[0];
  }
  // Reads the whole table; the comparison only turns each entry into a value.
  for (uint16_t raw : p.featureIndexTable) sum += raw < kRawFeatures;
  return sum;
}

}  // namespace

// Each input is written to the file, sized, allocated at that size, and loaded; only a successful
// load is walked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(InputPath().c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  size_t blockSize = 0;
  if (ComputeDictSize(InputPath().c_str(), 0, &blockSize) != 0) return 0;
  // nothrow turns an oversized reported size into a skipped input instead of an exception.
  auto* block = static_cast<DictBlock*>(::operator new(blockSize, std::nothrow));
  if (block == nullptr) return 0;
  // Every walk result is folded into a volatile sink so the reads cannot be optimised away.
  volatile uint32_t sink = 0;
  if (LoadDictFile(InputPath().c_str(), block, blockSize) == 0) {
    if (block->strokeModels != nullptr) {
      for (const StrokeModelSet& set : block->strokeModels->sets) {
        for (int i = 0; i < set.family1Count; ++i) sink = sink + WalkModel(set.family1[i]);
        for (int i = 0; i < set.family2Count; ++i) sink = sink + WalkModel(set.family2[i]);
        for (int i = 0; i < set.refinementCount; ++i) sink = sink + WalkModel(set.refinement[i]);
      }
    }
    if (block->patterns != nullptr) sink = sink + WalkPatterns(*block->patterns);
    if (block->exemplars != nullptr) {
      // The start past the last class is the total exemplar count. It sizes both the feature bytes
      // and the per-axis float places.
      const uint32_t count = block->exemplarStarts[block->patterns->classCount];
      sink = sink + Touch(block->exemplars, size_t{count} * kGradientFeatures);
      sink = sink + Touch(reinterpret_cast<const uint8_t*>(block->exemplarPlaces),
                          size_t{count} * kGradientAxes * sizeof(float));
    }
  }
  ::operator delete(block, std::nothrow);
  return 0;
}
