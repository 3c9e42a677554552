// Re-ordering a stroke model's strokes and points.
#include "ocrlib/dictbuilder/stroke_model_order.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>

namespace {

// The features the sorts read (the frame's y grows upward).
int CentreX(const ModelStrokeFile& s) { return s.mean[0]; }
int CentreY(const ModelStrokeFile& s) { return s.mean[1]; }
// The extent of the stroke's box: straight strokes hold their half width
// and height where bent strokes hold their ends.
int Extent(const ModelStrokeFile& s) {
  // A first code from 10 to 19 marks a straight stroke; an empty code list counts as bent.
  const bool straight = !s.codes.empty() && s.codes[0] / 10 == 1;
  // For a straight stroke with mean[4] = 3 and mean[5] = -2 this gives 2 * (3 + 2) = 10; a bent
  // stroke adds mean[6] and mean[7] as they stand.
  return straight ? 2 * (std::abs(s.mean[4]) + std::abs(s.mean[5])) : s.mean[6] + s.mean[7];
}

std::vector<int> Identity(size_t n) {
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

// A linear search over the orders so far keeps each permutation once, so sorts that agree add
// nothing new.
void AddOnce(std::vector<std::vector<int>>* orders, const std::vector<int>& order) {
  if (std::find(orders->begin(), orders->end(), order) == orders->end()) orders->push_back(order);
}

}  // namespace

ModelRecordFile ReorderModelStrokes(const ModelRecordFile& model, const std::vector<int>& order) {
  ModelRecordFile out = model;
  // newNumber maps a stroke's old index to its new one: with order {2, 0, 1}, newNumber becomes
  // {1, 2, 0}.
  std::vector<int> newNumber(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    out.strokes[k] = model.strokes[order[k]];
    newNumber[order[k]] = static_cast<int>(k);
  }
  for (ModelPathFile& path : out.paths) {
    // References count from 1; a negative one takes its stroke backward.
    for (int32_t& r : path.references) {
      // Path references count from 1, so -3 means old stroke 2 taken backward; with the order
      // above it becomes -(newNumber[2] + 1) = -1.
      const int32_t renumbered = newNumber[std::abs(r) - 1] + 1;
      r = r < 0 ? -renumbered : renumbered;
    }
  }
  for (ModelPointFile& point : out.points) {
    for (ModelPointAlternative& a : point.alternatives) {
      // Point alternatives number strokes from 0, so they are mapped directly, without the shift
      // by 1 that path references need.
      a.strokeA = static_cast<uint8_t>(newNumber[a.strokeA]);
      a.strokeB = static_cast<uint8_t>(newNumber[a.strokeB]);
    }
  }
  return out;
}

ModelRecordFile ReorderModelPoints(const ModelRecordFile& model, const std::vector<int>& order) {
  ModelRecordFile out = model;
  for (size_t k = 0; k < order.size(); ++k) out.points[k] = model.points[order[k]];
  return out;
}

std::vector<std::vector<int>> StrokeOrdersToTry(const ModelRecordFile& model, int everyOrderUpTo) {
  const std::vector<ModelStrokeFile>& strokes = model.strokes;
  std::vector<int> order = Identity(strokes.size());
  std::vector<std::vector<int>> orders = {order};
  if (everyOrderUpTo <= 1) return orders;
  // The identity is the smallest permutation, so next_permutation emits the other n! - 1 orders
  // once each: 6 orders in all for 3 strokes.
  if (static_cast<int>(strokes.size()) <= everyOrderUpTo) {
    while (std::next_permutation(order.begin(), order.end())) orders.push_back(order);
    return orders;
  }
  using Before = std::function<bool(const ModelStrokeFile&, const ModelStrokeFile&)>;
  // Since y grows upward, "top first" sorts by larger CentreY.
  const Before sorts[] = {
      [](const auto& a, const auto& b) { return CentreX(a) < CentreX(b); },
      [](const auto& a, const auto& b) { return CentreY(a) > CentreY(b); },
      [](const auto& a, const auto& b) {
        return CentreY(a) != CentreY(b) ? CentreY(a) > CentreY(b) : CentreX(a) < CentreX(b);
      },
      [](const auto& a, const auto& b) { return Extent(a) > Extent(b); },
  };
  for (const Before& before : sorts) {
    std::vector<int> sorted = Identity(strokes.size());
    // A stable sort leaves tied strokes in the model's own order, so a tie never makes a further
    // order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](int a, int b) { return before(strokes[a], strokes[b]); });
    AddOnce(&orders, sorted);
  }
  return orders;
}

std::vector<std::vector<int>> PointOrdersToTry(const ModelRecordFile& model) {
  const std::vector<ModelPointFile>& points = model.points;
  // words: mean x, weight x, mean y, weight y.
  auto x = [&](int p) { return points[p].words[0]; };
  auto y = [&](int p) { return points[p].words[2]; };
  std::vector<std::vector<int>> orders = {Identity(points.size())};
  std::vector<int> sorted = orders[0];
  std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return y(a) > y(b); });
  AddOnce(&orders, sorted);
  // This sorts the already y-sorted order, so points with equal x stay top to bottom.
  std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return x(a) < x(b); });
  AddOnce(&orders, sorted);
  return orders;
}
