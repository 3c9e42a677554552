// Re-ordered stroke models: the same match under new stroke and point
// numbers, so that a class-check row reading stroke k or point k of the
// candidate gets the stroke or point the order put there.
#include "ocrlib/dictbuilder/stroke_model_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/ocrlib/kit/model_kit.h"

namespace {

using penkit::Figure;

// What one match records: the candidate's distance, the centre of the figure stroke matched to
// each model stroke in model order ({-1, -1} where none matched), and the matched point values in
// model point order, so that matches of differently ordered models can be compared slot by slot.
struct Match {
  int distance;
  std::vector<std::pair<int, int>> strokes;  // centre x, y
  std::vector<uint16_t> points;
};

// The model matched alone against the figure, without class checks. The
// strokes and points matched are told apart by their features: each match
// analyses the figure afresh.
Match MatchAlone(const Figure& figure, const ModelRecordFile& model) {
  modelkit::Character ch = modelkit::Analyse(figure, 6, 1);
  StrokeModelFamilies families;
  families.family1[1] = {model};
  modelkit::LoadedModels loaded(families, kTypeDigits);
  Match m{kNoShapeDistance, {}, {}};
  // A model that does not load returns kNoShapeDistance with no strokes or points, which the
  // caller's ASSERT_LT on the own order's distance stops at.
  if (!loaded.loaded()) return m;
  EXPECT_GE(modelkit::Verify(ch, loaded.ForStep(1), nullptr), 0);
  const ShapeCandidate& c = ch.work->candidates[0];
  m.distance = c.distance;
  for (size_t k = 0; k < model.strokes.size(); ++k) {
    const StrokeSegment* s = c.matchedStroke[k];
    // Strokes are compared by centre rather than by segment address, since each call analyses the
    // figure afresh and gets new segments.
    m.strokes.push_back(s == nullptr ? std::pair{-1, -1}
                                     : std::pair<int, int>{s->centreX, s->centreY});
  }
  m.points.assign(c.matchedPoint, c.matchedPoint + model.points.size());
  return m;
}

// The stroke and point counts the derived model must have, the limit handed to StrokeOrdersToTry,
// and how many stroke orders that limit must yield; orders 0 checks only that the count lies
// strictly between 1 and 24.
struct Shape {
  const char* what;
  Figure figure;
  size_t strokes, points;
  int everyOrderUpTo;
  size_t orders;  // stroke orders to try
};

std::vector<Shape> Shapes() {
  const Figure four = Figure().Polyline({{45, 10}, {10, 65}, {65, 65}}).Line({45, 30}, {45, 95});
  const Figure h =
      Figure().Line({15, 10}, {15, 90}).Line({65, 10}, {65, 90}).Line({15, 50}, {65, 50});
  const Figure grid = Figure()
                          .Line({30, 5}, {30, 95})
                          .Line({70, 5}, {70, 95})
                          .Line({5, 35}, {95, 35})
                          .Line({5, 70}, {95, 70});
  // With limit 4 the 4 expects 2 orders, the H 6 (3!) and the grid 24 (4!), every permutation; the
  // H at limit 1 gets its own order alone, and the grid at limit 3 a few sorts, more than 1 and
  // fewer than 24.
  return {
      {"a 4 of two chains crossing", four, 2, 1, 4, 2},
      {"an H: two bars and a cross bar meeting them", h, 3, 2, 4, 6},
      {"the H in its own order alone", h, 3, 2, 1, 1},
      {"a grid of two bars across two", grid, 4, 4, 4, 24},
      {"the same grid past every order: a few sorts", grid, 4, 4, 3, 0},
  };
}

TEST(StrokeModelOrder, ReorderedModelsMatchAlikeAndNameTheStrokesTheOrderPutsThere) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.what);
    ModelDerivation how;
    how.name = "4#";
    const AuthoredModel authored = modelkit::Derive(shape.figure, 6, how);
    ModelRecordFile model;
    std::string error;
    ASSERT_EQ(EncodeAuthoredModel(authored, &model, &error), 0) << error;
    ASSERT_EQ(model.strokes.size(), shape.strokes);
    ASSERT_EQ(model.points.size(), shape.points);

    const auto strokeOrders = StrokeOrdersToTry(model, shape.everyOrderUpTo);
    const auto pointOrders = PointOrdersToTry(model);
    for (const auto* orders : {&strokeOrders, &pointOrders}) {
      // The identity order, sized from the first order, which every stroke or point order must
      // permute.
      std::vector<int> own(orders->front().size());
      for (size_t k = 0; k < own.size(); ++k) own[k] = static_cast<int>(k);
      EXPECT_EQ(orders->front(), own) << "the model's own order first";
      EXPECT_EQ(std::set<std::vector<int>>(orders->begin(), orders->end()).size(), orders->size())
          << "no order twice";
      for (const std::vector<int>& order : *orders) {
        EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), own.begin()));
      }
    }
    if (shape.orders > 0) {
      EXPECT_EQ(strokeOrders.size(), shape.orders);
    } else {
      EXPECT_GT(strokeOrders.size(), 1u);
      EXPECT_LT(strokeOrders.size(), 24u);
    }

    // The match of the model in its own order is the reference every reordering is compared with.
    const Match own = MatchAlone(shape.figure, model);
    ASSERT_LT(own.distance, kNoShapeDistance) << "the model matches the glyph it was derived from";
    for (const std::vector<int>& strokes : strokeOrders) {
      for (const std::vector<int>& points : pointOrders) {
        SCOPED_TRACE(::testing::PrintToString(strokes) + " " + ::testing::PrintToString(points));
        // Strokes are reordered first and then points, for every pair of a stroke order and a
        // point order.
        const ModelRecordFile reordered =
            ReorderModelPoints(ReorderModelStrokes(model, strokes), points);
        const Match m = MatchAlone(shape.figure, reordered);
        EXPECT_EQ(m.distance, own.distance);
        for (size_t k = 0; k < strokes.size(); ++k) {
          // Slot k of the reordered model holds original stroke strokes[k], so it must match what
          // that stroke matched before; with order {1, 0}, slot 0 must match own.strokes[1].
          EXPECT_EQ(m.strokes[k], own.strokes[strokes[k]]) << "stroke " << k;
        }
        for (size_t k = 0; k < points.size(); ++k) {
          EXPECT_EQ(m.points[k], own.points[points[k]]) << "point " << k;
        }
      }
    }
  }
}

}  // namespace
