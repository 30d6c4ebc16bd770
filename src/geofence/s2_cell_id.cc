#include "geofence/s2_cell_id.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace sitewalk {
namespace {

constexpr int kLimitIJ = 1 << S2CellId::kMaxLevel;
constexpr double kMaxSiTi = 2.0 * kLimitIJ;
constexpr double kDegreesToRadians = std::numbers::pi / 180;
constexpr double kRadiansToDegrees = 180 / std::numbers::pi;
constexpr uint64_t kPosMask = (uint64_t{1} << (2 * S2CellId::kMaxLevel)) - 1;

// The Hilbert curve of a face is built from one shape, the canonical order of the four
// sub-squares (i, j) = (0,0), (0,1), (1,1), (1,0), seen under four orientations: axes swapped or
// not, both axes inverted or not. Each sub-square passes its own orientation on to its children.
constexpr int kSwapMask = 1;
constexpr int kInvertMask = 2;
constexpr std::array<int, 4> kCanonicalPos = {0, 1, 3, 2};  // by (i << 1) | j
constexpr std::array<int, 4> kPosToOrientation = {kSwapMask, 0, 0, kSwapMask | kInvertMask};

constexpr int QuadrantPos(int orientation, int ij) {
  if (orientation & kSwapMask) ij = ((ij & 1) << 1) | (ij >> 1);
  if (orientation & kInvertMask) ij ^= 3;
  return kCanonicalPos[ij];
}

// Four levels of the curve at a time. The walk down the curve is serial only through the
// orientation that each step hands to the next, so ijToPos[(i4 << 4) | j4] holds the answer for
// all four starting orientations at once, leaving the serial part a shift and a mask: for the
// orientation o, bits 16 * o + 8 up hold the 8-bit position of the 4-bit coordinates i4, j4, and
// bits 16 * o + 4 and 5 the orientation the next four levels start with (so the field, masked,
// is already 16 times it). posToIj[(orientation << 8) | pos8] is the inverse walk, one
// orientation per lookup: (i4 << 6) | (j4 << 2) | next orientation.
struct HilbertTables {
  std::array<uint64_t, 256> ijToPos{};
  std::array<uint16_t, 1024> posToIj{};
};

constexpr int kOrientationField = 0x30;

constexpr HilbertTables MakeHilbertTables() {
  HilbertTables tables;
  for (int start = 0; start < 4; ++start) {
    for (int i4 = 0; i4 < 16; ++i4) {
      for (int j4 = 0; j4 < 16; ++j4) {
        int orientation = start;
        int pos8 = 0;
        for (int bit = 3; bit >= 0; --bit) {
          const int pos = QuadrantPos(orientation, (((i4 >> bit) & 1) << 1) | ((j4 >> bit) & 1));
          pos8 = (pos8 << 2) | pos;
          orientation ^= kPosToOrientation[pos];
        }
        tables.ijToPos[static_cast<size_t>((i4 << 4) | j4)] |=
            static_cast<uint64_t>((pos8 << 8) | (orientation << 4)) << (16 * start);
        tables.posToIj[static_cast<size_t>((start << 8) | pos8)] =
            static_cast<uint16_t>((i4 << 6) | (j4 << 2) | orientation);
      }
    }
  }
  return tables;
}

constexpr HilbertTables kHilbert = MakeHilbertTables();

// The Hilbert position of the first kSteps * 4 levels of i and j (30 bits each), from the face's
// starting orientation. The walk also covers two leading levels of zeros, which add nothing to the
// position and hand the starting orientation (0 or 1) back unchanged. The lookups depend on i and
// j alone, so they all proceed at once; a constant number of steps lets the compiler unroll them,
// and with every shift but the orientation's a constant, each step is a handful of instructions.
template <int kSteps>
uint64_t HilbertPos(uint32_t orientation, uint32_t i, uint32_t j) {
  uint64_t pos = 0;
  uint32_t field = orientation << 4;
  for (int step = 0; step < kSteps; ++step) {
    const int shift = 28 - 4 * step;
    const uint64_t entry =
        kHilbert.ijToPos[(((i >> shift) & 15) << 4) | ((j >> shift) & 15)] >> field;
    pos |= ((entry >> 8) & 255) << (56 - 8 * step);
    field = static_cast<uint32_t>(entry) & kOrientationField;
  }
  return pos;
}

constexpr std::array<uint64_t (*)(uint32_t, uint32_t, uint32_t), 8> kHilbertPosOfSteps = {
    HilbertPos<1>, HilbertPos<2>, HilbertPos<3>, HilbertPos<4>,
    HilbertPos<5>, HilbertPos<6>, HilbertPos<7>, HilbertPos<8>};

// One lookup step covers four levels, so a cell of `level` needs only the first (level + 5) / 4
// steps; the levels below it are left 0 and the cell's level bit is set.
uint64_t FromFaceIJ(int face, uint32_t i, uint32_t j, int level = S2CellId::kMaxLevel) {
  const uint32_t start = static_cast<uint32_t>(face) & kSwapMask;
  const uint64_t pos = kHilbertPosOfSteps[static_cast<size_t>((level + 5) / 4 - 1)](start, i, j);
  const uint64_t lsb = uint64_t{1} << (2 * (S2CellId::kMaxLevel - level));
  const uint64_t id = (static_cast<uint64_t>(face) << 61) | (pos << 1);
  return (id & ~(lsb - 1)) | lsb;
}

// The leaf coordinates that the id's position bits spell; for a cell above level 30 they fall
// inside the cell, so masking off the low bits gives its lower corner.
void ToIJ(uint64_t id, uint32_t& i, uint32_t& j) {
  const uint64_t pos = (id >> 1) & kPosMask;
  uint32_t orientation = static_cast<uint32_t>(id >> 61) & kSwapMask;
  i = 0;
  j = 0;
  for (int shift = 56; shift >= 0; shift -= 8) {
    const uint32_t entry = kHilbert.posToIj[(orientation << 8) | ((pos >> shift) & 255)];
    i = (i << 4) | (entry >> 6);
    j = (j << 4) | ((entry >> 2) & 15);
    orientation = entry & 3;
  }
}

// The quadratic projection from the cell-space coordinate s in [0, 1] back to the face
// coordinate u in [-1, 1], in the operation order that the published ids are made with.
double STtoUV(double s) {
  return s >= 0.5 ? (1 / 3.) * (4 * s * s - 1) : (1 / 3.) * (1 - 4 * (1 - s) * (1 - s));
}

// The leaf coordinate of the face coordinate u in [-1, 1], bit for bit as the published ids make
// it: the projection s = 0.5 * sqrt(1 + 3u), or 1 - 0.5 * sqrt(1 - 3u) below 0, then kLimitIJ * s
// - 0.5 rounded to nearest with ties to even. Scaling by a power of two is exact and commutes with
// rounding, so kLimitIJ * s is taken in one operation instead of two, which shortens the chain of
// dependent operations that every position waits for. The conversion rounds in the current
// (default) mode. s in [0, 1] leaves it in 0..kLimitIJ, and only kLimitIJ itself needs clamping.
int UVtoIJ(double u) {
  constexpr double kHalfLimit = kLimitIJ / 2;
  const double scaled =
      u >= 0 ? kHalfLimit * std::sqrt(1 + 3 * u) : kLimitIJ - kHalfLimit * std::sqrt(1 - 3 * u);
  return static_cast<int>(std::min(std::lrint(scaled - 0.5), long{kLimitIJ - 1}));
}

struct Point {
  double x;
  double y;
  double z;
};

Point FaceUVtoXYZ(int face, double u, double v) {
  switch (face) {
    case 0:
      return {1, u, v};
    case 1:
      return {-u, 1, v};
    case 2:
      return {-u, -v, 1};
    case 3:
      return {-1, -v, -u};
    case 4:
      return {v, -1, -u};
    default:
      return {v, u, -1};
  }
}

// The "+ 0.0" turns -0.0 into +0.0, so that both signs of zero give the same angles.
S2CellId::LatLon ToLatLon(const Point& p) {
  const double lat = std::atan2(p.z + 0.0, std::sqrt(p.x * p.x + p.y * p.y));
  const double lon = std::atan2(p.y + 0.0, p.x + 0.0);
  return {kRadiansToDegrees * lat, kRadiansToDegrees * lon};
}

// The two lowercase hexadecimal digits of every byte, so that a token takes one lookup per byte.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
  constexpr char kHexDigits[] = "0123456789abcdef";
  std::array<std::array<char, 2>, 256> pairs{};
  for (size_t byte = 0; byte < pairs.size(); ++byte) {
    pairs[byte] = {kHexDigits[byte >> 4], kHexDigits[byte & 15]};
  }
  return pairs;
}();

// A token keeps every digit down to the last nonzero one. For a cell that is the digit holding
// its level bit, so the length depends on the level alone: 10 digits at level 17.
int TokenLength(uint64_t id) {
  return 16 - std::countr_zero(id) / 4;
}

// The first `length` hexadecimal digits of `id`, a lookup per byte.
void WriteDigits(uint64_t id, int length, char* out) {
  int written = 0;
  for (; written + 2 <= length; written += 2) {
    std::memcpy(out + written, kHexPairs[(id >> (56 - 4 * written)) & 255].data(), 2);
  }
  if (written < length) out[written] = kHexPairs[(id >> (56 - 4 * written)) & 255][0];
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr S2CellId::LatLon kNoLatLon = {std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::quiet_NaN()};

}  // namespace

S2CellId S2CellId::FromLatLngDegrees(double lat, double lon) {
  return FromLatLngDegrees(lat, lon, kMaxLevel);
}

S2CellId S2CellId::FromLatLngDegrees(double lat, double lon, int level) {
  if (!std::isfinite(lat) || !std::isfinite(lon) || level < 0 || level > kMaxLevel) {
    return S2CellId();
  }
  const double phi = kDegreesToRadians * lat;
  const double theta = kDegreesToRadians * lon;
  const double cosPhi = std::cos(phi);
  const double x = std::cos(theta) * cosPhi;
  const double y = std::sin(theta) * cosPhi;
  const double z = std::sin(phi);

  // The face is that of the largest absolute coordinate; ties go to the later axis.
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  const double az = std::fabs(z);
  const int axis = ax > ay ? (ax > az ? 0 : 2) : (ay > az ? 1 : 2);
  const double along = axis == 0 ? x : axis == 1 ? y : z;
  const int face = along < 0 ? axis + 3 : axis;
  double u;
  double v;
  switch (face) {
    case 0:
      u = y / x;
      v = z / x;
      break;
    case 1:
      u = -x / y;
      v = z / y;
      break;
    case 2:
      u = -x / z;
      v = -y / z;
      break;
    case 3:
      u = z / x;
      v = y / x;
      break;
    case 4:
      u = z / y;
      v = -x / y;
      break;
    default:
      u = -y / z;
      v = -x / z;
      break;
  }
  const auto i = static_cast<uint32_t>(UVtoIJ(u));
  const auto j = static_cast<uint32_t>(UVtoIJ(v));
  return S2CellId(FromFaceIJ(face, i, j, level));
}

S2CellId S2CellId::FromToken(std::string_view token) {
  if (token.empty() || token.size() > 16) return S2CellId();
  uint64_t id = 0;
  for (char c : token) {
    const int digit = HexValue(c);
    if (digit < 0) return S2CellId();
    id = (id << 4) | static_cast<uint64_t>(digit);
  }
  return S2CellId(id << (4 * (16 - token.size())));
}

bool S2CellId::is_valid() const {
  const uint64_t lowestBit = id_ & (~id_ + 1);
  return face() < 6 && (lowestBit & 0x1555555555555555ULL) != 0;
}

int S2CellId::level() const {
  if (!is_valid()) return -1;
  return kMaxLevel - (std::countr_zero(id_) >> 1);
}

S2CellId S2CellId::parent(int level) const {
  if (level < 0 || level > this->level()) return S2CellId();
  const uint64_t lsb = uint64_t{1} << (2 * (kMaxLevel - level));
  return S2CellId((id_ & ~(lsb - 1)) | lsb);
}

int S2CellId::WriteToken(char (&out)[16]) const {
  if (id_ == 0) {
    out[0] = 'X';
    return 1;
  }
  const int length = TokenLength(id_);
  WriteDigits(id_, length, out);
  return length;
}

// Written straight into the string: copied from a buffer, the digits just stored two at a time
// would be read back in wider loads, which must wait for those stores to complete. One string for
// both outcomes, so that it is built in place of the result rather than moved there.
std::string S2CellId::ToToken() const {
  std::string token(id_ == 0 ? 1 : static_cast<size_t>(TokenLength(id_)), 'X');
  if (id_ != 0) WriteDigits(id_, static_cast<int>(token.size()), token.data());
  return token;
}

S2CellId::LatLon S2CellId::CenterLatLon() const {
  const int cellLevel = level();
  if (cellLevel < 0) return kNoLatLon;
  const uint32_t size = uint32_t{1} << (kMaxLevel - cellLevel);
  uint32_t i;
  uint32_t j;
  ToIJ(id_, i, j);
  const uint32_t si = 2 * (i & ~(size - 1)) + size;
  const uint32_t ti = 2 * (j & ~(size - 1)) + size;
  return ToLatLon(FaceUVtoXYZ(face(), STtoUV((1 / kMaxSiTi) * si), STtoUV((1 / kMaxSiTi) * ti)));
}

S2CellId::LatLon S2CellId::VertexLatLon(int k) const {
  const int cellLevel = level();
  if (cellLevel < 0) return kNoLatLon;
  const uint32_t size = uint32_t{1} << (kMaxLevel - cellLevel);
  uint32_t i;
  uint32_t j;
  ToIJ(id_, i, j);
  const bool uHigh = ((k >> 1) ^ k) & 1;
  const bool vHigh = (k >> 1) & 1;
  const uint32_t iCorner = (i & ~(size - 1)) + (uHigh ? size : 0);
  const uint32_t jCorner = (j & ~(size - 1)) + (vHigh ? size : 0);
  return ToLatLon(
      FaceUVtoXYZ(face(), STtoUV((1.0 / kLimitIJ) * iCorner), STtoUV((1.0 / kLimitIJ) * jCorner)));
}

}  // namespace sitewalk
