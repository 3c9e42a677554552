// Stroke models of a character set derived from its clean writings.
#include "ocrlib/dictbuilder/stroke_training.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "ocrlib/checks/checks_internal.h"
#include "ocrlib/dictbuilder/stroke_model_order.h"
#include "ocrlib/frame/frame_internal.h"
#include "ocrlib/samples/drawn_chars.h"

namespace {

constexpr int kModelEmPixels = 56;  // about a 5 mm cell at 300 dpi
constexpr int kPenWritingsPerClass = 24;
constexpr uint8_t kThinnedStep = 1;
constexpr uint8_t kPolygonStep = 0;
constexpr int kSelectionRounds = 8;
constexpr int kKanaRightPerWrong = 3;

int GroupOf(glyphs::CharSet set) {
  switch (set) {
    case glyphs::CharSet::kDigits: return 1;
    case glyphs::CharSet::kCapitals: return 2;
    case glyphs::CharSet::kKatakana: return 3;
  }
  return 1;
}

// What the matcher needs a model to differ in: each stroke's codes, the
// groups and the kinds of junction.
std::string Signature(const AuthoredModel& m) {
  std::string s;
  for (const AuthoredStroke& st : m.strokes) {
    for (uint8_t c : st.codes) s += std::to_string(c) + ",";
    s += ";";
  }
  for (const AuthoredGroup& g : m.groups) {
    s += "g" + std::to_string(g.strokes.size()) + (g.closed ? "c" : "o") +
         std::to_string(g.joint);
  }
  for (const AuthoredPoint& p : m.points) {
    for (const AuthoredPointWay& w : p.ways) s += std::string("p") + w.kind;
  }
  return s;
}

// The class name of a derived model: the half-width digit or capital, or
// the romanised katakana ("KA"), the answer's code is made from, marked so
// that no class-check row takes it (the rows name strokes in the order of
// hand-set models, which a derived model does not follow). Empty for
// classes the names cannot carry.
std::string ClassName(const glyphs::CharClass& c) {
  const bool digit = c.codepoint >= U'0' && c.codepoint <= U'9';
  const bool capital = c.codepoint >= U'A' && c.codepoint <= U'Z';
  if (digit || capital) return std::string{char(c.codepoint), '#'};
  const char* kana = KanaClassName(c.sjis);
  return kana != nullptr ? std::string(kana) + '#' : std::string();
}

// A family holds no more models than the recogniser selects.
int ModelsPerClassBound(glyphs::CharSet set, int perClass) {
  const int classCount = static_cast<int>(glyphs::CharacterSet(set).size());
  return std::min(perClass, kMaxSelectedModels / classCount);
}

glyphs::Distortion Clean() {
  glyphs::Distortion d;
  d.maxRotationDeg = 0, d.maxShear = 0, d.maxAspect = 0;
  d.minScale = d.maxScale = 1;
  d.thickenChance = d.thinChance = d.speckleChance = d.breakChance = 0;
  return d;
}

}  // namespace

void DeriveSetStrokeModels(const glyphs::GlyphRenderer& renderer, glyphs::CharSet set,
                           uint32_t seed, int perClass, const std::vector<glyphs::Sample>& more,
                           StrokeModelFamilies* families, StrokeTrainingReport* report) {
  const int group = GroupOf(set);
  const glyphs::Distortion clean = Clean();
  perClass = ModelsPerClassBound(set, perClass);
  std::mt19937 rng(seed);
  // The writings of every class: each face's glyph, then pen writings.
  std::map<uint16_t, std::vector<glyphs::GlyphImage>> writings;
  std::map<uint16_t, std::string> names;
  for (const glyphs::CharClass& c : glyphs::CharacterSet(set)) {
    names[c.sjis] = ClassName(c);
    for (int face = 0; face < renderer.faceCount(); ++face) {
      if (!renderer.keeps(face)) continue;  // a face left out of training
      glyphs::GlyphImage g = renderer.Render(c.codepoint, face, kModelEmPixels, clean, rng);
      if (g.width > 0) writings[c.sjis].push_back(std::move(g));
    }
  }
  for (glyphs::Sample& s : glyphs::DrawSamples(set, kPenWritingsPerClass, seed, clean)) {
    writings[s.sjis].push_back(std::move(s.image));
  }
  for (const glyphs::Sample& s : more) writings[s.sjis].push_back(s.image);
  for (const uint8_t step : {kThinnedStep, kPolygonStep}) {
    std::vector<ModelRecordFile>& family =
        step == kThinnedStep ? families->family1[group] : families->family2[group];
    for (auto& [code, images] : writings) {
      if (names[code].empty()) continue;
      std::set<std::string> seen;
      int kept = 0;
      for (glyphs::GlyphImage& image : images) {
        if (kept >= perClass) break;
        ++report->writings;
        ModelDerivation how;
        how.name = names[code];
        how.step = step;
        AuthoredModel model;
        ModelRecordFile file;
        std::string error;
        if (DeriveStrokeModel(image.Descriptor(), image.ink, how, &model, &error) != 0 ||
            EncodeAuthoredModel(model, &file, &error) != 0) {
          ++report->refused;
          continue;
        }
        if (!seen.insert(Signature(model)).second) continue;
        family.push_back(std::move(file));
        ++kept;
        ++report->models;
      }
    }
  }
}

namespace {

struct ModelTally {
  std::vector<int> right, wrong;  // first answers of each model
  int read = 0, correct = 0, failed = 0;
  // With `listed` set: the models of each sample's candidate list.
  std::vector<std::vector<int>>* listed = nullptr;
};

// The structural recogniser's first answers on the samples, by the model
// behind each (family 2 first, then family 1, as the recogniser numbers
// them); only the samples `reads` marks, when given.
int TallyModels(const std::vector<LabelledChar>& samples, uint32_t typeBit,
                const StrokeModelFamilies& families, int group, const std::string& path,
                ModelTally* tally, std::string* error, const std::vector<bool>* reads = nullptr) {
  const DictFileSpec spec = MakeStrokeModelDict(families, typeBit, "stroke model selection");
  if (WriteDictBytes(path, EncodeDictFile(spec)) != 0) {
    *error = "cannot write " + path;
    return -1;
  }
  size_t size = 0;
  std::unique_ptr<uint8_t[]> memory;
  if (ComputeDictSize(path.c_str(), 0, &size) == 0) memory.reset(new uint8_t[size]);
  auto* dict = reinterpret_cast<DictBlock*>(memory.get());
  const bool loaded = memory && LoadDictFile(path.c_str(), dict, size) == 0;
  std::remove(path.c_str());
  const StrokeModelSet* set = loaded ? FindStrokeModelSet(dict, typeBit) : nullptr;
  const size_t n1 = families.family1[group].size(), n2 = families.family2[group].size();
  if (set == nullptr || set->family1Count != n1 || set->family2Count != n2) {
    *error = "the stroke models do not load as written";
    return -1;
  }
  tally->right.assign(n2 + n1, 0);
  tally->wrong.assign(n2 + n1, 0);
  auto area = std::make_unique<SessionWorkArea>();
  SessionWorkArea* const saved = g_currentWorkArea;
  g_currentWorkArea = area.get();
  DictBlock* const dicts[1] = {dict};
  if (tally->listed != nullptr) tally->listed->assign(samples.size(), {});
  for (size_t i = 0; i < samples.size(); ++i) {
    if (reads != nullptr && !(*reads)[i]) continue;
    const LabelledChar& s = samples[i];
    RecogRunBlock run = {};
    run.image = s.image;
    run.rect = s.rect;
    run.options.mode = 2;
    run.dictCount = 1;
    run.dicts = dicts;
    CharWorkRecord work;
    ClearCharRecord(&work);
    if (RecognizeByStrokes(&run, typeBit, &work) != 0) {
      ++tally->failed;
      continue;
    }
    if (tally->listed != nullptr) {
      for (int c = 0; c < work.count; ++c) (*tally->listed)[i].push_back(work.candidates[c].model);
    }
    if (work.count == 0) continue;
    const RecogCandidate& first = work.candidates[0];
    if (first.empty() || first.model < 0 || first.model >= static_cast<int>(n1 + n2)) continue;
    ++tally->read;
    const bool right = first.code() == s.sjis;
    tally->correct += right;
    ++(right ? tally->right : tally->wrong)[first.model];
  }
  g_currentWorkArea = saved;
  return 0;
}

// Right first answers a kept model must give on the training writings for
// each wrong one at the least. A wrong katakana answer of the structural recogniser is
// a misread in recognition mode 3 unless a table row pairs it with the
// pattern answer, and the 46 katakana make more pairs than the tables
// hold: katakana keep only the models that are seldom wrong.
int RightPerWrong(glyphs::CharSet set) {
  return set == glyphs::CharSet::kKatakana ? kKanaRightPerWrong : 1;
}

}  // namespace

void DropPolygonStrokeModels(glyphs::CharSet set, StrokeModelFamilies* families,
                             StrokeTrainingReport* report) {
  std::vector<ModelRecordFile>& polygons = families->family2[GroupOf(set)];
  report->models -= static_cast<int>(polygons.size());
  polygons.clear();
}

int SelectStrokeModels(const std::vector<LabelledChar>& samples, glyphs::CharSet set,
                       int keptOdds, int keptRight, const std::string& scratchPath,
                       StrokeModelFamilies* families, StrokeTrainingReport* report,
                       std::string* error) {
  const int group = GroupOf(set);
  const uint32_t typeBit = glyphs::CharacterSet(set)[0].typeBit;
  std::vector<ModelRecordFile>& f1 = families->family1[group];
  std::vector<ModelRecordFile>& f2 = families->family2[group];
  for (int round = 0; round < kSelectionRounds; ++round) {
    ModelTally tally;
    if (TallyModels(samples, typeBit, *families, group, scratchPath, &tally, error) != 0) return -1;
    report->read = tally.read, report->right = tally.correct, report->failed = tally.failed;
    bool dropped = false;
    auto keep = [&](std::vector<ModelRecordFile>& family, size_t first) {
      std::vector<ModelRecordFile> kept;
      for (size_t m = 0; m < family.size(); ++m) {
        const int right = tally.right[first + m];
        if (tally.wrong[first + m] * std::max(keptOdds, RightPerWrong(set)) > right ||
            right < keptRight) {
          ++report->dropped;
          dropped = true;
        } else {
          kept.push_back(std::move(family[m]));
        }
      }
      family = std::move(kept);
    };
    const size_t n2 = f2.size();
    keep(f2, 0);
    keep(f1, n2);
    if (!dropped) break;
  }
  return 0;
}

namespace {

// The unbound name's class: "4#" -> "4".
std::string BaseName(const std::string& name) {
  const size_t mark = name.find('#');
  return mark == std::string::npos ? std::string() : name.substr(0, mark);
}

// The class-check rows of a class in table order: "4", "4a", "4b", ... (or
// "@4", "@4a", ... with `at`): the class's letters and at most one small
// letter after them.
std::vector<std::string> CheckRowsOf(const std::string& base, bool at) {
  std::vector<std::string> rows;
  const std::string stem = (at ? "@" : "") + base;
  for (int r = 0; r < kClassCheckRows; ++r) {
    const std::string name = g_classCheckTable[r].name;
    if (name.compare(0, stem.size(), stem) != 0) continue;
    const std::string rest = name.substr(stem.size());
    if (rest.empty() || (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z')) {
      rows.push_back(name);
    }
  }
  return rows;
}

}  // namespace

int NameStrokeModelsByCheckRows(const std::vector<LabelledChar>& samples, glyphs::CharSet set,
                                const ModelNaming& naming, const std::string& scratchPath,
                                StrokeModelFamilies* families, StrokeTrainingReport* report,
                                std::string* error) {
  const int group = GroupOf(set);
  const uint32_t typeBit = glyphs::CharacterSet(set)[0].typeBit;
  // Family 2 first, then family 1, as the recogniser numbers the models.
  std::vector<ModelRecordFile>* const order[2] = {&families->family2[group],
                                                  &families->family1[group]};
  // One way a model may be read: under a row, its strokes and points in
  // an order. The first way of every model is its unbound name.
  struct Way {
    std::string name;
    std::vector<int> strokes, points;
  };
  struct Choice {
    ModelRecordFile* model;
    ModelRecordFile unbound;
    std::vector<Way> ways;
    size_t best = 0;
    int bestScore = 0;
  };
  std::vector<Choice> choices;
  size_t rounds = 0;
  for (int f = 0; f < 2; ++f) {
    for (ModelRecordFile& m : *order[f]) {
      Choice c{&m, m, {}};
      const auto strokeOrders = StrokeOrdersToTry(m, naming.everyStrokeOrderUpTo);
      const auto pointOrders =
          naming.pointOrders ? PointOrdersToTry(m) : std::vector<std::vector<int>>{{}};
      c.ways.push_back({m.name, strokeOrders[0], {}});
      for (const std::string& row : CheckRowsOf(BaseName(m.name), f == 0)) {
        for (const std::vector<int>& strokes : strokeOrders) {
          for (const std::vector<int>& points : pointOrders) {
            c.ways.push_back({row, strokes, points});
          }
        }
      }
      rounds = std::max(rounds, c.ways.size());
      choices.push_back(std::move(c));
    }
  }
  auto readAs = [](Choice& c, size_t way) {
    const Way& w = c.ways[way];
    *c.model = ReorderModelStrokes(c.unbound, w.strokes);
    if (!w.points.empty()) *c.model = ReorderModelPoints(*c.model, w.points);
    c.model->name = w.name;
  };
  // Round k reads every model its k-th way (a model with fewer ways keeps
  // its unbound name). A name changes no match and no check rejects an
  // unbound model: after round 0, a writing is read again only where a
  // model still trying its ways is on its candidate list of round 0;
  // elsewhere every listed model is unbound again, and the first answer
  // that of round 0.
  std::vector<std::vector<int>> listed;
  std::vector<bool> reads(samples.size());
  for (size_t round = 0; round < rounds; ++round) {
    for (Choice& c : choices) readAs(c, round < c.ways.size() ? round : 0);
    for (size_t i = 0; round > 0 && i < samples.size(); ++i) {
      reads[i] = std::any_of(listed[i].begin(), listed[i].end(), [&](int m) {
        return m >= 0 && m < static_cast<int>(choices.size()) && round < choices[m].ways.size();
      });
    }
    ModelTally tally;
    tally.listed = round == 0 ? &listed : nullptr;
    if (TallyModels(samples, typeBit, *families, group, scratchPath, &tally, error,
                    round == 0 ? nullptr : &reads) != 0) {
      for (Choice& c : choices) *c.model = c.unbound;
      return -1;
    }
    for (size_t i = 0; i < choices.size(); ++i) {
      Choice& c = choices[i];
      if (round >= c.ways.size()) continue;
      const int score = tally.right[i] - naming.wrongCost * tally.wrong[i];
      // A row that reads as well as the unbound name wins it: its check
      // then confirms or rejects the model's answers.
      if (round == 0 || score > c.bestScore || (score == c.bestScore && c.best == 0)) {
        c.best = round;
        c.bestScore = score;
      }
    }
  }
  for (Choice& c : choices) {
    readAs(c, c.best);
    report->named += c.best != 0;
  }
  return 0;
}

namespace {

// Everything a matcher reads of a model but its name and note.
std::string RecordShape(const ModelRecordFile& m) {
  std::string s;
  auto words = [&s](const int16_t* w, int n) {
    for (int i = 0; i < n; ++i) s += std::to_string(w[i]) + ",";
  };
  for (const ModelStrokeFile& st : m.strokes) {
    s += "s" + std::string(st.codes.begin(), st.codes.end());
    words(st.mean, 8);
    words(st.weight, 8);
  }
  for (const ModelPathFile& p : m.paths) {
    s += "j" + std::to_string(p.jointValue);
    for (int32_t r : p.references) s += std::to_string(r) + ",";
  }
  for (const ModelPointFile& p : m.points) {
    s += p.required ? "P" : "p";
    for (const ModelPointAlternative& a : p.alternatives) {
      s += std::string{char(a.strokeA), char(a.letterA), char(a.kindLetter), char(a.strokeB),
                       char(a.letterB)};
    }
    words(p.words, 4);
  }
  return s;
}

}  // namespace

void UnbindStrokeModelNames(glyphs::CharSet set, StrokeModelFamilies* families) {
  const int group = GroupOf(set);
  for (auto* family : {&families->family1[group], &families->family2[group]}) {
    for (ModelRecordFile& m : *family) {
      if (!BaseName(m.name).empty()) continue;  // never named after a row
      // Class names are capitals, digits or romanised kana; a row adds at
      // most one small letter, and the polygon family's rows an "@".
      std::string base = m.name[0] == '@' ? m.name.substr(1) : m.name;
      if (base.size() > 1 && base.back() >= 'a' && base.back() <= 'z') base.pop_back();
      m.name = base + '#';
    }
  }
}

void MergeStrokeModels(glyphs::CharSet set, int perClass,
                       const std::vector<const StrokeModelFamilies*>& sources,
                       StrokeModelFamilies* families) {
  const int group = GroupOf(set);
  perClass = ModelsPerClassBound(set, perClass);
  for (auto family : {&StrokeModelFamilies::family1, &StrokeModelFamilies::family2}) {
    std::vector<ModelRecordFile>& into = (families->*family)[group];
    into.clear();
    // Each class's models by source, the classes in the order they come.
    std::vector<std::string> classes;
    std::map<std::string, std::vector<std::vector<const ModelRecordFile*>>> byClass;
    for (size_t s = 0; s < sources.size(); ++s) {
      for (const ModelRecordFile& m : (sources[s]->*family)[group]) {
        auto& lists = byClass[m.name];
        if (lists.empty()) {
          classes.push_back(m.name);
          lists.resize(sources.size());
        }
        lists[s].push_back(&m);
      }
    }
    std::set<std::string> shapes;
    for (const std::string& name : classes) {
      const auto& lists = byClass[name];
      int taken = 0;
      // The i-th model of every source before the (i+1)-th of any.
      for (size_t i = 0; taken < perClass; ++i) {
        bool more = false;
        for (size_t s = 0; s < lists.size() && taken < perClass; ++s) {
          if (i >= lists[s].size()) continue;
          more = true;
          if (!shapes.insert(RecordShape(*lists[s][i])).second) continue;
          into.push_back(*lists[s][i]);
          ++taken;
        }
        if (!more) break;
      }
    }
  }
}

int CountStrokeModels(glyphs::CharSet set, const StrokeModelFamilies& families) {
  const int group = GroupOf(set);
  return static_cast<int>(families.family1[group].size() + families.family2[group].size());
}
