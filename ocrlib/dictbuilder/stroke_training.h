// Stroke models derived from the training writings of a character set: the
// clean glyph of every font that draws the set and pen writings of every
// class, each extracted as recognition extracts it (a thinned step for the
// first family, a polygon step for the second) and laid into a model. The
// writings of one class that extract alike (same stroke codes, groups and
// junctions) give one model; the others stand beside it as further ways of
// writing the class.
#pragma once

#include <cstdint>
#include <string>

#include "ocrlib/dictbuilder/dict_builder.h"
#include "ocrlib/dictwriter/stroke_model_writer.h"
#include "ocrlib/samples/glyph_samples.h"

struct StrokeTrainingReport {
  int writings = 0;  // writings tried in each family
  int refused = 0;   // writings the derivation refused
  int models = 0;    // models derived over both families
  int dropped = 0;   // models the training writings showed to do harm
  int read = 0, right = 0;  // training writings the kept models read, rightly
  int failed = 0;           // writings the recogniser gave up on
  int named = 0;            // models named after a class-check row
};

// Derives the models of `set` into its character group of *families
// (digits g1, capitals g2, katakana g3), up to `perClass` in each family
// (fewer when the family would outgrow what the recogniser selects),
// from the clean writings first and then from the writings `more`. Pen
// writings use `seed`: give it a training seed, never a test seed, and
// `more` only training writings.
void DeriveSetStrokeModels(const glyphs::GlyphRenderer& renderer, glyphs::CharSet set,
                           uint32_t seed, int perClass, const std::vector<glyphs::Sample>& more,
                           StrokeModelFamilies* families, StrokeTrainingReport* report);

// Leaves out the models of the set's group in the polygon family. The
// structural recogniser tries that family first, and recognition mode 3
// arbitrates its answers (sources 4 and 16) by tables too small to hold a
// row for every pair of digits; with the thinned family alone the tables
// hold the pairs its answers make (sources 8 and 32).
void DropPolygonStrokeModels(glyphs::CharSet set, StrokeModelFamilies* families,
                             StrokeTrainingReport* report);

// Keeps the models of the set's group that earn their place: the structural
// recogniser reads the training writings `samples` with the models, and a
// model whose answers are right fewer than `keptOdds` times as often as
// wrong is dropped (1: a model more often wrong than right; a katakana
// model at least 3: wrong in more than one of four), and so is one right
// fewer than `keptRight` times (a model no writing showed to read right);
// again until none is.
// The models pass through a dictionary file at `scratchPath`, removed
// after. 0, or -1 with *error set (the file cannot be written or loaded).
int SelectStrokeModels(const std::vector<LabelledChar>& samples, glyphs::CharSet set,
                       int keptOdds, int keptRight, const std::string& scratchPath,
                       StrokeModelFamilies* families, StrokeTrainingReport* report,
                       std::string* error);

// How NameStrokeModelsByCheckRows tries the rows: the re-orderings of each
// model's strokes (every order up to `everyStrokeOrderUpTo` strokes, else a
// few sorts; 1: the derived order alone) and of its points, and what a
// wrong first answer costs against a right one.
struct ModelNaming {
  int everyStrokeOrderUpTo = 1;
  bool pointOrders = false;
  int wrongCost = 1;
};

// Names the set's derived models after the class-check rows of their class
// ("4", "4a", ... for the thinned family, "@4", "@4a", ... for the polygon
// family; "KA", "KAa" and "@KA", "@KAa" for katakana), so that the
// structural recogniser confirms or rejects their answers by those rows'
// checks. The checks read strokes and points by number, in the order of
// their own writers' models, which a derived model need not follow: each
// model therefore takes the row and the re-ordering of its strokes and
// points (`naming`) under which the structural recogniser read the
// training writings `samples` best with it (right first answers less
// wrongCost times the wrong ones), and keeps its unbound name ("4#",
// "KA#") and its order where no row reads them at least as well. 0, or -1
// with *error set as SelectStrokeModels.
int NameStrokeModelsByCheckRows(const std::vector<LabelledChar>& samples, glyphs::CharSet set,
                                const ModelNaming& naming, const std::string& scratchPath,
                                StrokeModelFamilies* families, StrokeTrainingReport* report,
                                std::string* error);

// Gives the set's models back the unbound names of their classes ("KAa",
// "@KA" -> "KA#"; "4b" -> "4#"), as NameStrokeModelsByCheckRows found
// them, so that models named on one set of writings may be named again on
// another.
void UnbindStrokeModelNames(glyphs::CharSet set, StrokeModelFamilies* families);

// The set's models of `sources` (unbound names) merged into *families,
// which are cleared first: in each family up to `perClass` models a class
// (fewer as DeriveSetStrokeModels bounds them), taken from the sources in
// turn, and none that matches one already taken in all but its name.
void MergeStrokeModels(glyphs::CharSet set, int perClass,
                       const std::vector<const StrokeModelFamilies*>& sources,
                       StrokeModelFamilies* families);

// The models of the set's group in both families.
int CountStrokeModels(glyphs::CharSet set, const StrokeModelFamilies& families);
