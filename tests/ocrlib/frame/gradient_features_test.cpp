// The nearest-vector search over the exemplars' compact heads against the
// plain minimum of every full distance: the answer must be the same number
// whatever the heads let it skip.
#include <gtest/gtest.h>

#include <algorithm>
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
  Vector vectors, heads;
  uint32_t count = 0;

  explicit Search(const std::vector<Vector>& list) {
    for (const Vector& v : list) {
      vectors.insert(vectors.end(), v.begin(), v.end());
      heads.insert(heads.end(), v.begin(), v.begin() + kGradientHeadValues);
      ++count;
    }
  }
  int32_t Nearest(const Vector& a, int32_t limit) const {
    return NearestGradientDistance(a.data(), vectors.data(), heads.data(), count, limit);
  }
  int32_t Plain(const Vector& a, int32_t limit) const {
    int32_t best = limit;
    for (uint32_t e = 0; e < count; ++e) {
      best = std::min(best, GradientDistance(a.data(), &vectors[size_t{e} * kGradientFeatures]));
    }
    return best;
  }
};

TEST(GradientFeatures, TheNearestThroughTheHeadsIsThePlainNearest) {
  const Vector a = Filled(100);
  // Nearest in its head yet far in its tail, and the reverse; two at one
  // distance; one that differs only after the head.
  const Vector headNearTailFar = Raised(Filled(100), kGradientHeadValues, kGradientFeatures, 9);
  const Vector headFarTailNear = Raised(Filled(100), 0, kGradientHeadValues, 20);
  const Vector tieA = Raised(Filled(100), 0, 64, 7);
  const Vector tieB = Raised(Filled(100), 64, 128, 7);
  const Vector tailOnly = Raised(Filled(100), 400, 512, 3);
  const int32_t tie = GradientDistance(a.data(), tieA.data());
  ASSERT_EQ(tie, GradientDistance(a.data(), tieB.data()));
  std::mt19937 random(71);
  std::vector<Vector> noisy;
  for (int e = 0; e < 200; ++e) {
    Vector v(kGradientFeatures);
    for (uint8_t& x : v) x = static_cast<uint8_t>(random() % 256);
    noisy.push_back(v);
  }
  Vector near = a;  // a random vector a little off `a`, among the noisy ones
  for (uint8_t& x : near) x = static_cast<uint8_t>(x + random() % 5);
  noisy.insert(noisy.begin() + 150, near);
  struct Case {
    const char* what;
    std::vector<Vector> list;
    int32_t limit;
  };
  const Case cases[] = {
      {"none", {}, 5000},
      {"head nearer first", {headNearTailFar, headFarTailNear}, INT32_MAX},
      {"head nearer last", {headFarTailNear, headNearTailFar}, INT32_MAX},
      {"a tie", {tieA, tieB}, INT32_MAX},
      {"a tie, the limit at it", {tieA, tieB}, tie},
      {"a tie, the limit past it", {tieA, tieB}, tie + 1},
      {"the limit below all", {tieA, tailOnly, headFarTailNear}, 10},
      {"differing after the head", {headFarTailNear, tailOnly}, INT32_MAX},
      {"the same vector", {noisy[0], a, tailOnly}, INT32_MAX},
      {"random, one near", noisy, INT32_MAX},
      {"random, limited", noisy, GradientDistance(a.data(), near.data()) + 1},
      {"random, limit at the nearest", noisy, GradientDistance(a.data(), near.data())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Search search(c.list);
    EXPECT_EQ(search.Nearest(a, c.limit), search.Plain(a, c.limit));
  }
  // The random vectors searched from each of them: the nearest is itself.
  const Search search(noisy);
  for (size_t e = 0; e < noisy.size(); e += 20) {
    EXPECT_EQ(search.Nearest(noisy[e], INT32_MAX), 0) << e;
    const Vector off = Raised(noisy[e], 0, kGradientFeatures, 1);
    EXPECT_EQ(search.Nearest(off, INT32_MAX), search.Plain(off, INT32_MAX)) << e;
  }
}

}  // namespace
