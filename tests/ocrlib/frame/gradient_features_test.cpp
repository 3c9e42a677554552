// The nearest-vector search that passes over vectors by their places on the
// principal axes against the plain minimum of every full distance: the
// answer must be the same number whatever the axes let it pass over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "ocrlib/frame/gradient_features.h"

namespace {

using Vector = std::vector<uint8_t>;

Vector Filled(uint8_t value) { return Vector(kGradientFeatures, value); }

// `base` with values [from, to) raised by `by`.
Vector Raised(Vector base, int from, int to, int by) {
  for (int k = from; k < to; ++k) base[k] = static_cast<uint8_t>(base[k] + by);
  return base;
}

struct Search {
  Vector vectors;
  std::vector<float> places;
  std::unique_ptr<GradientAxes> axes = std::make_unique<GradientAxes>();
  uint32_t count = 0;

  // The axes found on `found` (the searched vectors themselves when empty).
  Search(const std::vector<Vector>& list, const std::vector<Vector>& found = {}) {
    for (const Vector& v : list) vectors.insert(vectors.end(), v.begin(), v.end());
    count = static_cast<uint32_t>(list.size());
    if (found.empty()) {
      FindGradientAxes(vectors.data(), count, axes.get());
    } else {
      Vector others;
      for (const Vector& v : found) others.insert(others.end(), v.begin(), v.end());
      FindGradientAxes(others.data(), static_cast<uint32_t>(found.size()), axes.get());
    }
    places.resize(size_t{count} * kGradientAxes);
    for (uint32_t e = 0; e < count; ++e) {
      ProjectGradient(*axes, &vectors[size_t{e} * kGradientFeatures], &places[e * kGradientAxes]);
    }
  }
  int32_t Nearest(const Vector& a, int32_t limit) const {
    float place[kGradientAxes];
    ProjectGradient(*axes, a.data(), place);
    return NearestGradientDistance(a.data(), place, vectors.data(), places.data(), count, limit);
  }
  int32_t Plain(const Vector& a, int32_t limit) const {
    int32_t best = limit;
    for (uint32_t e = 0; e < count; ++e) {
      best = std::min(best, GradientDistance(a.data(), &vectors[size_t{e} * kGradientFeatures]));
    }
    return best;
  }
};

std::vector<Vector> RandomVectors(std::mt19937& random, int count, int spread) {
  std::vector<Vector> out;
  const Vector centre = Filled(128);
  for (int e = 0; e < count; ++e) {
    Vector v = centre;
    for (uint8_t& x : v)
      x = static_cast<uint8_t>(x + static_cast<int>(random() % (2 * spread + 1)) - spread);
    out.push_back(v);
  }
  return out;
}

TEST(GradientFeatures, TheNearestPassingOverByTheAxesIsThePlainNearest) {
  const Vector a = Filled(100);
  // Near along the widest spread values and far in the rest, and the
  // reverse; two at one distance; one differing only in the last values.
  const Vector frontNear = Raised(Filled(100), kGradientLimitStep, kGradientFeatures, 9);
  const Vector frontFar = Raised(Filled(100), 0, kGradientLimitStep, 20);
  const Vector tieA = Raised(Filled(100), 0, 64, 7);
  const Vector tieB = Raised(Filled(100), 64, 128, 7);
  const Vector tailOnly = Raised(Filled(100), 400, 512, 3);
  const int32_t tie = GradientDistance(a.data(), tieA.data());
  ASSERT_EQ(tie, GradientDistance(a.data(), tieB.data()));
  std::mt19937 random(71);
  std::vector<Vector> noisy = RandomVectors(random, 300, 120);
  Vector near = a;  // a little off `a`, among the noisy ones
  for (uint8_t& x : near) x = static_cast<uint8_t>(x + random() % 5);
  noisy.insert(noisy.begin() + 150, near);
  const int32_t nearest = GradientDistance(a.data(), near.data());
  struct Case {
    const char* what;
    std::vector<Vector> list;
    int32_t limit;
    std::vector<Vector> found;  // the vectors the axes are found on, when others
  };
  const Case cases[] = {
      {"none", {}, 5000, {}},
      {"front near first", {frontNear, frontFar}, INT32_MAX, {}},
      {"front near last", {frontFar, frontNear}, INT32_MAX, {}},
      {"a tie", {tieA, tieB}, INT32_MAX, {}},
      {"a tie, the limit at it", {tieA, tieB}, tie, {}},
      {"a tie, the limit past it", {tieA, tieB}, tie + 1, {}},
      {"the limit below all", {tieA, tailOnly, frontFar}, 10, {}},
      {"differing in the last values", {frontFar, tailOnly}, INT32_MAX, {}},
      {"the same vector", {noisy[0], a, tailOnly}, INT32_MAX, {}},
      {"random, one near", noisy, INT32_MAX, {}},
      {"random, limited", noisy, nearest + 1, {}},
      {"random, limit at the nearest", noisy, nearest, {}},
      {"axes of one vector", noisy, INT32_MAX, {tailOnly}},
      {"axes of other vectors", noisy, INT32_MAX, RandomVectors(random, 40, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Search search(c.list, c.found);
    EXPECT_EQ(search.Nearest(a, c.limit), search.Plain(a, c.limit));
  }
  // Each random vector sought, itself and one step off every value.
  const Search search(noisy);
  for (size_t e = 0; e < noisy.size(); e += 20) {
    EXPECT_EQ(search.Nearest(noisy[e], INT32_MAX), 0) << e;
    const Vector off = Raised(noisy[e], 0, kGradientFeatures, 1);
    EXPECT_EQ(search.Nearest(off, INT32_MAX), search.Plain(off, INT32_MAX)) << e;
  }
}

TEST(GradientFeatures, TheAxesAreOrthonormalAndFollowTheSpread) {
  // Vectors that differ along one direction only: the first axis is it.
  std::vector<uint8_t> vectors;
  for (int e = 0; e < 50; ++e) {
    for (int k = 0; k < kGradientFeatures; ++k) {
      vectors.push_back(static_cast<uint8_t>(k % 3 == 0 ? 2 * e : 60));
    }
  }
  auto axes = std::make_unique<GradientAxes>();
  FindGradientAxes(vectors.data(), 50, axes.get());
  for (int c = 0; c < kGradientAxes; ++c) {
    for (int d = 0; d <= c; ++d) {
      double dot = 0;
      for (int k = 0; k < kGradientFeatures; ++k)
        dot += double(axes->axes[c][k]) * axes->axes[d][k];
      // The rest are zero: the vectors spread along one direction alone.
      const double expected = c == d && c == 0 ? 1 : 0;
      EXPECT_NEAR(dot, expected, 1e-5) << c << " " << d;
    }
  }
  const int spread = (kGradientFeatures + 2) / 3;  // values that spread, all alike
  const double along = std::abs(axes->axes[0][0]) * std::sqrt(double(spread));
  EXPECT_NEAR(along, 1, 1e-5);
}

}  // namespace
