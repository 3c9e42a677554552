// Encoding of whole dictionary files.
#include "ocrlib/dictwriter/dict_writer.h"

#include <cstdio>
#include <cstring>

namespace {

// Appends each entry of a fixed-size table as a u16, in index order; the length comes from the
// array type, so no count is written before the entries.
template <size_t N>
void AppendU16Table(std::vector<uint8_t>* out, const uint16_t (&table)[N]) {
  for (uint16_t v : table) AppendU16(out, v);
}

void EncodePatternSection(const PatternSectionFile& p, std::vector<uint8_t>* out) {
  // The five counts are taken from the vector sizes, and three are narrowed to int16_t, so each of
  // those vectors must stay within 32767 entries to round-trip.
  PatternSectionCounts counts = {static_cast<int16_t>(p.classes.size()),
                                 static_cast<int16_t>(p.members.size()),
                                 static_cast<int16_t>(p.items.size()), p.tailClassCount,
                                 static_cast<int32_t>(p.groupWords.size())};
  uint8_t header[kPatternHeaderBytes];
  EncodePatternCounts(counts, header);
  out->insert(out->end(), header, header + sizeof header);
  for (const PatternMember& m : p.members) {
    uint8_t b[kPatternMemberBytes];
    EncodePatternMember(m, b);
    out->insert(out->end(), b, b + sizeof b);
  }
  // One class-sized buffer is reused for every class record, since each encode fills the whole
  // record again.
  std::vector<uint8_t> record(kPatternClassBytes);
  for (const PatternClassRecord& c : p.classes) {
    EncodePatternClass(c, record.data());
    out->insert(out->end(), record.begin(), record.end());
  }
  for (const PatternItem& item : p.items) {
    uint8_t b[kPatternItemBytes];
    EncodePatternItem(item, b);
    out->insert(out->end(), b, b + sizeof b);
  }
  // The order of these appends is the section's byte layout: small kana, group words, the 63-, 31-
  // and 7-entry thresholds, the feature index table, then the two distance tables.
  AppendU16Table(out, p.smallKana);
  for (uint32_t word : p.groupWords) AppendU32(out, word);
  AppendU16Table(out, p.thresholds63);
  AppendU16Table(out, p.thresholds31);
  AppendU16Table(out, p.thresholds7);
  AppendU16Table(out, p.featureIndexTable);
  // The distance tables are copied as raw bytes at their full size (64 x 64 and 256 x 256 by
  // default), with no length in front.
  out->insert(out->end(), p.boundDistanceTable.begin(), p.boundDistanceTable.end());
  out->insert(out->end(), p.fineBoundDistanceTable.begin(), p.fineBoundDistanceTable.end());
}

}  // namespace

PatternDictHeader MakeDictHeader(uint32_t offeredTypes, const std::string& description,
                                 bool patternOnly) {
  PatternDictHeader h = {};
  std::memcpy(h.magic, "QVT", 3);
  h.version = kDictLoadableVersion;
  h.formatMajor = kDictLoadableFormatMajor;
  h.formatMinor = 0;
  h.kind = 1;
  h.headerByte7 = 1;
  h.headerByte8 = 1;
  h.patternOnly = patternOnly ? 1 : 0;
  // At most size - 1 bytes are copied, and the last byte stays zero from the zeroed header, so a
  // long description is cut short but still ends in a zero.
  std::strncpy(h.description, description.c_str(), sizeof h.description - 1);
  h.offeredTypes = offeredTypes;
  h.currentTypes = offeredTypes;
  return h;
}

std::vector<uint8_t> EncodeDictFile(const DictFileSpec& spec) {
  // The buffer starts at the first section's offset, so the header and directory lie before any
  // section, and each section's offset is the buffer size when it begins.
  std::vector<uint8_t> out(kDictFirstSectionOffset);
  EncodeDictHeader(spec.header, out.data());
  uint32_t strokeOffset = kSectionAbsent, patternOffset = kSectionAbsent;
  if (spec.hasStrokes) {
    strokeOffset = static_cast<uint32_t>(out.size());
    EncodeStrokeSectionFile(spec.strokes, &out);
  }
  if (spec.hasPatterns) {
    patternOffset = static_cast<uint32_t>(out.size());
    EncodePatternSection(spec.patterns, &out);
  }
  PutU32(out.data() + kDictDirectoryOffset, strokeOffset);
  uint32_t exemplarOffset = 0;
  // Exemplars are written only beside patterns. For the sample with class k holding k % 3 vectors,
  // the list sizes are 0,1,2,0,1,2,0,1,2,0, so the total is 9, followed by the window, 10 lists,
  // ten sizes and 9 vectors of bytes.
  if (spec.hasPatterns && !spec.exemplars.empty()) {
    exemplarOffset = static_cast<uint32_t>(out.size());
    size_t total = 0;
    for (const auto& list : spec.exemplars) total += list.size();
    AppendU32(&out, static_cast<uint32_t>(total));
    AppendU16(&out, spec.exemplarWindow);
    AppendU16(&out, static_cast<uint16_t>(spec.exemplars.size()));
    for (const auto& list : spec.exemplars) AppendU16(&out, static_cast<uint16_t>(list.size()));
    for (const auto& list : spec.exemplars) {
      for (const GradientFeatureVector& f : list) {
        out.insert(out.end(), f.values, f.values + kGradientFeatures);
      }
    }
  }
  PutU32(out.data() + kDictDirectoryOffset + 4, patternOffset);
  PutU32(out.data() + kDictDirectoryOffset + 8, exemplarOffset);
  return out;
}

int WriteDictBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return -1;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed even after a short write, and either failure gives -1.
  return std::fclose(file) == 0 && written ? 0 : -1;
}
