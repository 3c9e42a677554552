// The stroke models as loaded, the candidates matched against them, the
// work area that holds them and the shape checks as candidate verification
// calls them.
#pragma once

#include <cstdint>

#include "ocrlib/core/stroke_records.h"

// ---- stroke models and their candidates -------------------------------------------------
// Character types: bits of a dictionary's type masks and of a model set's mask.
constexpr uint32_t kTypeDigits = 1;
constexpr uint32_t kTypeCapitals = 2;
constexpr uint32_t kTypeKatakana = 8;
constexpr uint32_t kTypeSigns = 512;
constexpr uint32_t kTypeAll = 0xFFFFFFFF;  // current mask right after loading

// Stroke models. A model is one way of writing one character class: model
// strokes (file: stroke elements), their groups (file: joint paths) and
// model points (file: relations).
struct ModelStroke {
  uint8_t codeCount;
  const uint8_t* codes;    // stroke codes (kind x 10 + sub-kind) that may play it
  uint8_t linkCount;       // 0..2
  uint8_t linkStroke[2];   // neighbouring model strokes in its group
  uint8_t linkEnd[2];      // end code the neighbour must show
  uint8_t group;           // its ModelGroup
  uint8_t required;        // 1 required (forward in its path), 0 optional
  int16_t mean[8];         // expected centreX..sizeY
  int16_t weight[8];
};

struct ModelGroup {
  uint16_t closed;      // 1 a closed ring
  uint8_t direction;    // the file's joint value
  uint8_t memberCount;
  const uint8_t* members;  // model stroke numbers in order
};

struct ModelPoint {
  uint8_t alternativeCount;
  uint8_t required;              // 1 required, 0 optional
  const uint8_t* strokePairs;    // 2 model stroke numbers per alternative
  const uint8_t* endLetters;     // 2 letters per alternative
  const uint8_t* kinds;          // 1 'K', 2 'T', 0 'X' per alternative
  int16_t meanX, meanY, weightX, weightY;  // 256-unit frame
};

// Refinement entry of a refinement model: the class it stands for and the
// stroke features it expects.
struct RefinementEntry {
  uint16_t classCode;
  int16_t maxDistance;
  int16_t featureCount;
  const uint8_t* features;  // null when featureCount is 0
};

constexpr int kMaxModelStrokes = 16;   // per model
constexpr int kMaxModelPoints = 127;   // per model (count is read as signed)
constexpr int kMaxSelectedModels = 600;  // per model set: the candidate array

struct StrokeModel {
  char name[8];            // class name, zero-terminated
  uint8_t groupCount;
  uint8_t pointCount;
  uint8_t strokeCount;
  uint8_t optionalCount;     // optional model strokes (referenced backward in a path)
  uint16_t refinementCount;  // entries of a refinement model, else 0
  int16_t classIndex;      // ClassCheckTable row, -1 when the name has none
  const ModelGroup* groups;
  const ModelPoint* points;          // null when none
  const ModelStroke* strokes;
  const RefinementEntry* refinements;  // refinement models only
  uint32_t codeMaskA, codeMaskB, codeMaskC, codeMaskD;
};

struct StrokeModelSet {
  uint32_t mask;
  uint16_t family1Count;
  const StrokeModel* family1;
  uint16_t family2Count;
  const StrokeModel* family2;
  uint16_t refinementCount;
  const StrokeModel* refinement;   // null when refinementCount is 0
  uint16_t modelCount;             // the current selection (starts as family 2)
  const StrokeModel* models;
};

// The candidates of the stroke-model match and the work area that holds them.
// A candidate is one model matched against the character: the strokes and
// feature points assigned to the model's strokes and points, and the best
// distance found. The verifier keeps one per selected model at the start of
// the library handle's work area, which the frame allocates per handle.
constexpr int kMaxCandidatePoints = 401;
constexpr int kMaxCandidateStrokes = 16;
constexpr int16_t kNoShapeDistance = 32767;
constexpr int16_t kMaxShapeDistance = 32766;  // the largest real distance

struct ShapeCandidate {
  uint16_t valid;  // the class code; 0 = no match or rejected
  uint16_t matchedPoint[kMaxCandidatePoints];  // feature point per model point, 0xFFFF none
  StrokeSegment* matchedStroke[kMaxCandidateStrokes];  // null: optional stroke absent
  int16_t distance;  // kNoShapeDistance when none
  const StrokeModel* model;
};

constexpr int kMaxShapeCandidates = 600;
constexpr int kMaxPointChoices = 400;
constexpr int kChoicesPerEntry = 16;
constexpr int kMaxSurvivors = 16;

struct SessionWorkArea {
  ShapeCandidate candidates[kMaxShapeCandidates];
  ShapeCandidate* current;  // the candidate being matched or tested
  StrokeSegment* strokeChoices[kMaxCandidateStrokes][kChoicesPerEntry];  // null: absent
  uint16_t pointChoices[kMaxPointChoices][kChoicesPerEntry];  // 0xFFFF: none
  uint16_t strokeChoiceCount[kMaxCandidateStrokes];
  uint16_t pointChoiceCount[kMaxPointChoices];
  int16_t survivorCount;
  int16_t survivorModel[kMaxSurvivors];  // best first
  int16_t survivorDistance[kMaxSurvivors];
  uint8_t spare[2];
};
// With 32-bit pointers the work area is the 540,328 bytes clients of the
// original library budget for; with 64-bit ones it is whatever it needs.
static_assert(sizeof(void*) != 4 || sizeof(SessionWorkArea) == 540328, "work area layout");

// ---- the shape checks as candidate verification calls them ---------------------
// A class's shape routine, with the eight arguments every check takes: it may
// reject the work area's current candidate by storing 0 in its class code,
// and reports nothing.
using ClassCheckRoutine = void (*)(StrokeStepList* steps, ContourSet* contours,
                                   StrokePointTable* points, CharFrame* frame, StrokeGraph* graph,
                                   StrokeNodeLists* nodeLists, const StrokeModelSet* modelSet,
                                   SessionWorkArea* work);

// The checks that candidate verification runs. The shape checks lie above
// stroke analysis, so whoever starts a verification hands them down; a null
// routine is not run.
struct ShapeCheckRoutines {
  ClassCheckRoutine applyClassCheck;          // per matched candidate
  ClassCheckRoutine adjustSimilarPairScores;  // when exactly two survive
};
