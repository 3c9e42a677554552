// Gradient direction features (gradient_features.h).
#include "ocrlib/frame/gradient_features.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

constexpr int kPlane = 32;    // the normalised character's side
constexpr int kContent = 28;  // what its longer side fills, inside a margin
constexpr int kZoneStep = kPlane / kGradientZones;
constexpr int kPoolReach = 6;  // pixels either side of a zone's centre
constexpr int kMaxSubsamples = 4;
constexpr float kQuantScale = 768.0f;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr float kRoot2 = 1.41421356f;

struct InkMoments {
  double count = 0, sumX = 0, sumY = 0, sumXX = 0, sumYY = 0;
};

InkMoments MomentsOf(const RunImage& image, const MupaRect& r) {
  InkMoments m;
  for (int y = r.top; y <= r.bottom; ++y) {
    const uint8_t* row = image.bits + static_cast<ptrdiff_t>(y) * image.bytesPerLine;
    double n = 0, sx = 0, sxx = 0;
    for (int x = r.left; x <= r.right; ++x) {
      if ((x & 7) == 0 && x + 7 <= r.right && row[x >> 3] == 0) {
        x += 7;  // a white byte
        continue;
      }
      if (!PixelIsBlack(image, x, y)) continue;
      n += 1;
      sx += x;
      sxx += double(x) * x;
    }
    m.count += n;
    m.sumX += sx;
    m.sumXX += sxx;
    m.sumY += n * y;
    m.sumYY += n * double(y) * y;
  }
  return m;
}

// Pooling: zone i takes pixels first[i] .. first[i] + kPoolTaps - 1 with
// the weights of a Gaussian of their distance from its centre.
constexpr int kPoolTaps = 2 * kPoolReach;

struct PoolWeights {
  int first[kGradientZones];
  float weight[kGradientZones][kPoolTaps];
};

const PoolWeights& ZoneWeights() {
  static const PoolWeights weights = [] {
    PoolWeights w{};
    const double sigma = kZoneStep / 2.0;
    for (int i = 0; i < kGradientZones; ++i) {
      const int centre = kZoneStep * i + kZoneStep / 2;  // between two pixels
      w.first[i] = centre - kPoolReach;
      for (int t = 0; t < kPoolTaps; ++t) {
        const int p = w.first[i] + t;
        const double d = p + 0.5 - centre;
        w.weight[i][t] = p < 0 || p >= kPlane
                             ? 0.0f
                             : static_cast<float>(std::exp(-d * d / (2 * sigma * sigma)));
      }
    }
    return w;
  }();
  return weights;
}

// The character sampled into the plane: each pixel the share of its
// sub-samples that fall on ink.
void SampleCharacter(const RunImage& image, const MupaRect& r, const InkMoments& m,
                     float plane[kPlane][kPlane]) {
  const double cx = m.sumX / m.count + 0.5, cy = m.sumY / m.count + 0.5;
  const double varX = std::max(m.sumXX / m.count - (cx - 0.5) * (cx - 0.5), 0.0);
  const double varY = std::max(m.sumYY / m.count - (cy - 0.5) * (cy - 0.5), 0.0);
  // Four standard deviations span a character; a single stroke keeps some
  // width. The shorter side keeps part of its aspect (a "1" stays narrow
  // without becoming a line).
  const double spanX = std::max(4 * std::sqrt(varX), 2.0);
  const double spanY = std::max(4 * std::sqrt(varY), 2.0);
  const double ratio = std::min(spanX, spanY) / std::max(spanX, spanY);
  const double kept = std::sqrt(std::sin(kHalfPi * ratio));
  const double outX = spanX >= spanY ? kContent : kContent * kept;
  const double outY = spanY >= spanX ? kContent : kContent * kept;
  const double stepX = spanX / outX, stepY = spanY / outY;  // image pixels a plane pixel
  const int subX = std::clamp(static_cast<int>(std::ceil(stepX)), 1, kMaxSubsamples);
  const int subY = std::clamp(static_cast<int>(std::ceil(stepY)), 1, kMaxSubsamples);
  const float share = 1.0f / static_cast<float>(subX * subY);
  // The image column and row of every sub-sample, -1 outside the rectangle.
  int columns[kPlane * kMaxSubsamples], rows[kPlane * kMaxSubsamples];
  auto place = [](double at, int first, int last) {
    const int p = static_cast<int>(std::floor(at));
    return p < first || p > last ? -1 : p;
  };
  for (int u = 0; u < kPlane; ++u) {
    for (int i = 0; i < subX; ++i) {
      columns[u * subX + i] =
          place((u + (i + 0.5) / subX - kPlane / 2.0) * stepX + cx, r.left, r.right);
    }
  }
  for (int v = 0; v < kPlane; ++v) {
    for (int j = 0; j < subY; ++j) {
      rows[v * subY + j] =
          place((v + (j + 0.5) / subY - kPlane / 2.0) * stepY + cy, r.top, r.bottom);
    }
  }
  for (int v = 0; v < kPlane; ++v) {
    for (int u = 0; u < kPlane; ++u) {
      int hits = 0;
      for (int j = 0; j < subY; ++j) {
        const int y = rows[v * subY + j];
        if (y < 0) continue;
        for (int i = 0; i < subX; ++i) {
          const int x = columns[u * subX + i];
          if (x >= 0) hits += PixelIsBlack(image, x, y);
        }
      }
      plane[v][u] = hits * share;
    }
  }
}

// Sobel gradients split between the two nearest of eight directions (east,
// south-east, south, ... north-east, y downwards).
void SplitGradients(const float plane[kPlane][kPlane],
                    float directions[kGradientDirections][kPlane][kPlane]) {
  auto at = [&](int v, int u) {
    return v < 0 || u < 0 || v >= kPlane || u >= kPlane ? 0.0f : plane[v][u];
  };
  for (int d = 0; d < kGradientDirections; ++d) {
    for (auto& row : directions[d]) std::fill(std::begin(row), std::end(row), 0.0f);
  }
  for (int v = 0; v < kPlane; ++v) {
    for (int u = 0; u < kPlane; ++u) {
      const float gx = at(v - 1, u + 1) + 2 * at(v, u + 1) + at(v + 1, u + 1) - at(v - 1, u - 1) -
                       2 * at(v, u - 1) - at(v + 1, u - 1);
      const float gy = at(v + 1, u - 1) + 2 * at(v + 1, u) + at(v + 1, u + 1) - at(v - 1, u - 1) -
                       2 * at(v - 1, u) - at(v - 1, u + 1);
      if (gx == 0 && gy == 0) continue;
      const float ax = std::abs(gx), ay = std::abs(gy);
      const int diagonal = gx >= 0 ? (gy >= 0 ? 1 : 7) : (gy >= 0 ? 3 : 5);
      int axis;
      float onAxis, onDiagonal;
      if (ax >= ay) {
        axis = gx >= 0 ? 0 : 4;
        onAxis = ax - ay;
        onDiagonal = ay * kRoot2;
      } else {
        axis = gy >= 0 ? 2 : 6;
        onAxis = ay - ax;
        onDiagonal = ax * kRoot2;
      }
      directions[axis][v][u] += onAxis;
      directions[diagonal][v][u] += onDiagonal;
    }
  }
}

}  // namespace

int MeasureGradientFeatures(const RunImage& image, const MupaRect& rect,
                            GradientFeatureVector* out) {
  MupaRect r = rect;
  r.left = static_cast<int16_t>(std::max<int>(r.left, 0));
  r.top = static_cast<int16_t>(std::max<int>(r.top, 0));
  r.right = static_cast<int16_t>(std::min<int>(r.right, image.width - 1));
  r.bottom = static_cast<int16_t>(std::min<int>(r.bottom, image.height - 1));
  if (r.left > r.right || r.top > r.bottom) return -1;
  const InkMoments m = MomentsOf(image, r);
  if (m.count == 0) return -1;
  float plane[kPlane][kPlane];
  SampleCharacter(image, r, m, plane);
  float directions[kGradientDirections][kPlane][kPlane];
  SplitGradients(plane, directions);
  const PoolWeights& w = ZoneWeights();
  float pooled[kGradientFeatures];
  double length = 0;
  for (int d = 0; d < kGradientDirections; ++d) {
    float rows[kPlane][kGradientZones];  // each row pooled across
    for (int v = 0; v < kPlane; ++v) {
      for (int i = 0; i < kGradientZones; ++i) {
        float s = 0;
        for (int t = 0; t < kPoolTaps; ++t) {
          const int u = w.first[i] + t;
          if (u >= 0 && u < kPlane) s += w.weight[i][t] * directions[d][v][u];
        }
        rows[v][i] = s;
      }
    }
    for (int j = 0; j < kGradientZones; ++j) {
      for (int i = 0; i < kGradientZones; ++i) {
        float s = 0;
        for (int t = 0; t < kPoolTaps; ++t) {
          const int v = w.first[j] + t;
          if (v >= 0 && v < kPlane) s += w.weight[j][t] * rows[v][i];
        }
        const float f = std::sqrt(s);
        pooled[(d * kGradientZones + j) * kGradientZones + i] = f;
        length += double(f) * f;
      }
    }
  }
  const float scale = length > 0 ? kQuantScale / static_cast<float>(std::sqrt(length)) : 0.0f;
  for (int k = 0; k < kGradientFeatures; ++k) {
    out->values[k] = static_cast<uint8_t>(std::min(255.0f, std::round(pooled[k] * scale)));
  }
  return 0;
}

int32_t GradientDistance(const uint8_t* a, const uint8_t* b, int32_t limit) {
  int32_t sum = 0;
  for (int from = 0; from < kGradientFeatures && sum < limit; from += kGradientLimitStep) {
    for (int k = from; k < from + kGradientLimitStep; ++k) {
      const int32_t d = a[k] - b[k];
      sum += d * d;
    }
  }
  return sum;
}

namespace {

constexpr int kAxisIterations = 8;
constexpr size_t kRow = kGradientFeatures;  // a vector's or an axis's values, as an offset

// A dot product of two kGradientFeatures-long rows, summed in eight
// lanes (which the compiler keeps in vector registers).
float RowDot(const float* a, const float* b) {
  constexpr int kLanes = 8;
  float lanes[kLanes] = {};
  for (int k = 0; k < kGradientFeatures; k += kLanes) {
    for (int l = 0; l < kLanes; ++l) lanes[l] += a[k + l] * b[k + l];
  }
  return std::accumulate(lanes, lanes + kLanes, 0.0f);
}

// Makes `columns` (kGradientAxes of kGradientFeatures) orthonormal in turn;
// a column that lies in the span of those before it becomes zero, which
// leaves the distance along the axes a bound of the whole.
void Orthonormalise(std::vector<double>& columns) {
  for (int c = 0; c < kGradientAxes; ++c) {
    double* v = &columns[c * kRow];
    const double before = std::sqrt(std::inner_product(v, v + kGradientFeatures, v, 0.0));
    for (int pass = 0; pass < 2; ++pass) {  // twice: what the first leaves of earlier axes
      for (int b = 0; b < c; ++b) {
        const double* u = &columns[b * kRow];
        const double along = std::inner_product(v, v + kGradientFeatures, u, 0.0);
        for (int k = 0; k < kGradientFeatures; ++k) v[k] -= along * u[k];
      }
    }
    const double length = std::sqrt(std::inner_product(v, v + kGradientFeatures, v, 0.0));
    const double scale = length > 1e-9 * before && length > 0 ? 1 / length : 0;
    for (int k = 0; k < kGradientFeatures; ++k) v[k] *= scale;
  }
}

}  // namespace

void FindGradientAxes(const uint8_t* vectors, uint32_t count, GradientAxes* out) {
  const uint32_t step =
      std::max<uint32_t>(1, (count + kGradientAxisSamples - 1) / kGradientAxisSamples);
  double mean[kGradientFeatures] = {};
  uint32_t n = 0;
  for (uint32_t e = 0; e < count; e += step, ++n) {
    const uint8_t* v = vectors + size_t{e} * kGradientFeatures;
    for (int k = 0; k < kGradientFeatures; ++k) mean[k] += v[k];
  }
  for (int k = 0; k < kGradientFeatures; ++k) {
    out->mean[k] = n == 0 ? 0.0f : static_cast<float>(mean[k] / n);
  }
  // The samples' scatter about their mean, the upper triangle summed.
  std::vector<float> scatter(kRow * kRow, 0.0f);
  for (uint32_t e = 0; e < count; e += step) {
    const uint8_t* v = vectors + size_t{e} * kGradientFeatures;
    float y[kGradientFeatures];
    for (int k = 0; k < kGradientFeatures; ++k) y[k] = v[k] - out->mean[k];
    for (int i = 0; i < kGradientFeatures; ++i) {
      float* row = &scatter[i * kRow];
      for (int j = i; j < kGradientFeatures; ++j) row[j] += y[i] * y[j];
    }
  }
  for (int i = 0; i < kGradientFeatures; ++i) {
    for (int j = 0; j < i; ++j) scatter[i * kRow + j] = scatter[j * kRow + i];
  }
  // Subspace iteration from the first axes of the values, which the loader
  // has put in the order of their spread.
  std::vector<double> axes(kGradientAxes * kRow, 0.0);
  for (int c = 0; c < kGradientAxes; ++c) axes[c * kRow + c] = 1;
  auto store = [&] {
    for (int c = 0; c < kGradientAxes; ++c) {
      for (int k = 0; k < kGradientFeatures; ++k) {
        out->axes[c][k] = static_cast<float>(axes[c * kRow + k]);
      }
    }
  };
  for (int round = 0; round < kAxisIterations; ++round) {
    store();
    for (int c = 0; c < kGradientAxes; ++c) {
      for (int i = 0; i < kGradientFeatures; ++i) {
        axes[c * kRow + i] = RowDot(&scatter[i * kRow], out->axes[c]);
      }
    }
    Orthonormalise(axes);
  }
  store();
}

void ProjectGradient(const GradientAxes& axes, const uint8_t* vector, float out[kGradientAxes]) {
  float y[kGradientFeatures];
  for (int k = 0; k < kGradientFeatures; ++k) y[k] = vector[k] - axes.mean[k];
  for (int c = 0; c < kGradientAxes; ++c) out[c] = RowDot(axes.axes[c], y);
}

namespace {

constexpr int kAxisStep = 8;           // axes summed side by side
constexpr uint32_t kPiece = 64;        // vectors placed before the near ones are read
constexpr int kPrefetchedBytes = 192;  // what the sum of a near vector mostly reads

// The distance along the axes from which a vector cannot be nearer than
// `best`. A place is a single-precision sum of 512 products in eight
// lanes, off by less than 0.03 for any vector of bytes (at most 255 from
// the mean in each value, on axes of unit length): a difference of two by
// less than 0.06, and a distance along 32 axes by less than 0.4. The bound
// allows 4, and a ten-thousandth for the axes' own rounding.
float PassedOverFrom(int32_t best) {
  const double root = 1.0001 * std::sqrt(static_cast<double>(best)) + 4;
  return static_cast<float>(root * root);
}

}  // namespace

int32_t NearestGradientDistance(const uint8_t* a, const float place[kGradientAxes],
                                const uint8_t* vectors, const float* places, uint32_t count,
                                int32_t limit) {
  int32_t best = limit;
  float passedOver = PassedOverFrom(best);
  for (uint32_t from = 0; from < count; from += kPiece) {
    const uint32_t n = std::min(kPiece, count - from);
    uint32_t near[kPiece];
    float nearAlong[kPiece];
    uint32_t m = 0;
    for (uint32_t e = from; e < from + n; ++e) {
      const float* p = places + size_t{e} * kGradientAxes;
      float lanes[kAxisStep] = {};
      for (int at = 0; at < kGradientAxes; at += kAxisStep) {
        for (int c = 0; c < kAxisStep; ++c) {
          const float d = place[at + c] - p[at + c];
          lanes[c] += d * d;
        }
      }
      const float along = std::accumulate(lanes, lanes + kAxisStep, 0.0f);
      if (along >= passedOver) continue;
      const uint8_t* v = vectors + size_t{e} * kGradientFeatures;
      for (int line = 0; line < kPrefetchedBytes; line += 64) __builtin_prefetch(v + line);
      near[m] = e;
      nearAlong[m++] = along;
    }
    for (uint32_t i = 0; i < m; ++i) {
      if (nearAlong[i] >= passedOver) continue;
      const int32_t d = GradientDistance(a, vectors + size_t{near[i]} * kGradientFeatures, best);
      if (d < best) {
        best = d;
        passedOver = PassedOverFrom(best);
      }
    }
  }
  return best;
}

void OrderGradientFeaturesBySpread(const uint8_t* vectors, uint32_t count,
                                   uint16_t order[kGradientFeatures]) {
  int64_t sum[kGradientFeatures] = {}, squares[kGradientFeatures] = {};
  for (uint32_t e = 0; e < count; ++e) {
    const uint8_t* v = vectors + size_t{e} * kGradientFeatures;
    for (int k = 0; k < kGradientFeatures; ++k) {
      sum[k] += v[k];
      squares[k] += v[k] * v[k];
    }
  }
  // count times the variance, in whole numbers: the order is the same on
  // every machine.
  int64_t spread[kGradientFeatures];
  for (int k = 0; k < kGradientFeatures; ++k) {
    spread[k] = squares[k] * count - sum[k] * sum[k];
    order[k] = static_cast<uint16_t>(k);
  }
  std::stable_sort(order, order + kGradientFeatures,
                   [&](uint16_t a, uint16_t b) { return spread[a] > spread[b]; });
}

void PermuteGradientFeatures(const uint16_t order[kGradientFeatures], const uint8_t* in,
                             uint8_t* out) {
  uint8_t copy[kGradientFeatures];
  std::copy(in, in + kGradientFeatures, copy);
  for (int k = 0; k < kGradientFeatures; ++k) out[k] = copy[order[k]];
}
