// Making a set's stroke models for a dictionary: derived from the training
// writings of some faces and the pen, then named after the class-check rows
// and kept or dropped by how they read choosing writings. With the faces
// split in two, the models of each half are chosen on the other half's
// writings, so that a kept model has read hands it was not derived from.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ocrlib/dictbuilder/stroke_training.h"
#include "ocrlib/samples/glyph_samples.h"

struct StrokeModelChoice {
  int perClass = 0;           // ways of writing a class kept in each family
  bool checkNames = false;    // named after the class-check rows
  bool polygonModels = true;  // the polygon family kept
  int keptOdds = 1;           // right answers a kept model gives per wrong one
  int keptRight = 0;          // right answers a kept model gives at the least
  std::string scratchPath;    // a dictionary file written and removed meanwhile
  ModelNaming naming;         // how the rows are tried (with checkNames)
};

// Derives the set's models from the faces `faces` keeps (their clean glyphs
// and deriving writings) and the pen, then names and keeps them by how
// they read `choosing`. 0, or -1 with *error set.
int MakeStrokeModels(const glyphs::GlyphRenderer& faces, glyphs::CharSet set,
                     const std::string& mnistFolder, const StrokeModelChoice& choice,
                     std::vector<glyphs::Sample>& choosing, StrokeModelFamilies* families,
                     StrokeTrainingReport* report, std::string* error);

// The same with the training faces split into two runs (`openFaces` opens
// a renderer keeping the training faces): the models derived from each run
// are named and kept on the choosing writings of the other, those kept by
// either are merged (up to perClass a class), and the merged models are
// named and kept once more on all of `choosing`. A model that misreads
// hands it never saw is thus left out. 0, or -1 with *error set.
int MakeCrossHandStrokeModels(
    const std::function<std::unique_ptr<glyphs::GlyphRenderer>()>& openFaces, glyphs::CharSet set,
    const std::string& mnistFolder, const StrokeModelChoice& choice,
    std::vector<glyphs::Sample>& choosing, StrokeModelFamilies* families,
    StrokeTrainingReport* report, std::string* error);
