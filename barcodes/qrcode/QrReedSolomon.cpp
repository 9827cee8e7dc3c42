/*
 * Corrects a codeword block in place by turning its errors into polynomial arithmetic over
 * GF(256). CorrectErrors checks the arguments and hands over to Correct, which computes the
 * syndromes and stops early when all are zero. Otherwise RunEuclid derives a locator and an
 * evaluator from them, FindLocations turns the locator's roots into error locations, and Correct
 * works out each magnitude and XORs it into the block. The steps share the constant table kField
 * and the CPoly value type, and hold no state between calls.
 */
#include "barcodes/qrcode/QrReedSolomon.h"

#include <array>
#include <new>
#include <utility>

namespace {

// Powers of alpha (2) and their logarithms, built at compile time. exp has 256 entries because
// Inverse(1) reads exp[255], which wraps round to 1; the log loop stops at 254 so that log[1]
// stays 0.
struct GaloisField {
  std::array<uint8_t, 256> exp{};
  std::array<uint8_t, 256> log{};
  constexpr GaloisField() {
    int32_t x = 1;
    for (int32_t i = 0; i < 256; ++i) {
      exp[size_t(i)] = uint8_t(x);
      x <<= 1;
      if (x >= 256) x ^= 0x11D;
    }
    for (int32_t i = 0; i < 255; ++i) log[exp[size_t(i)]] = uint8_t(i);
  }
};

constexpr GaloisField kField;

// Adds logarithms modulo 255, the order of the field: 128 times 2 has logs 7 + 1 = 8, and exp[8]
// is 29. Zero has no logarithm, so it is handled first.
int32_t Multiply(int32_t a, int32_t b) noexcept {
  if (a == 0 || b == 0) return 0;
  return kField.exp[size_t((kField.log[size_t(a)] + kField.log[size_t(b)]) % 255)];
}
// The argument must not be zero: log[0] holds a plain 0, so the result would be 1 and no error
// would show.
int32_t Inverse(int32_t a) noexcept { return kField.exp[size_t(255 - kField.log[size_t(a)])]; }

// Coefficients highest degree first, no leading zeros; zero is {0}.
class CPoly {
 public:
  CPoly() : m_c{0} {}
  explicit CPoly(std::vector<int32_t> c) : m_c(std::move(c)) { Normalise(); }
  static CPoly Monomial(int32_t degree, int32_t coefficient) {
    if (coefficient == 0) return CPoly();
    std::vector<int32_t> c(size_t(degree) + 1, 0);
    c[0] = coefficient;
    return CPoly(std::move(c));
  }

  int32_t nDegree() const noexcept { return int32_t(m_c.size()) - 1; }
  bool bZero() const noexcept { return m_c[0] == 0; }
  // The degree must lie between 0 and nDegree(); degree 0 is the last element.
  int32_t nCoefficient(int32_t degree) const noexcept { return m_c[m_c.size() - 1 - size_t(degree)]; }
  int32_t nEvaluate(int32_t x) const noexcept {
    int32_t result = 0;
    for (int32_t c : m_c) result = Multiply(result, x) ^ c;
    return result;
  }
  // Addition is XOR, so this serves as subtraction too. The offset lines up the constant terms,
  // and equal leading terms cancel and are trimmed by the constructor.
  CPoly Plus(const CPoly& other) const {
    const std::vector<int32_t>& longer = m_c.size() >= other.m_c.size() ? m_c : other.m_c;
    const std::vector<int32_t>& shorter = m_c.size() >= other.m_c.size() ? other.m_c : m_c;
    std::vector<int32_t> sum(longer);
    const size_t offset = longer.size() - shorter.size();
    for (size_t i = 0; i < shorter.size(); ++i) sum[offset + i] ^= shorter[i];
    return CPoly(std::move(sum));
  }
  CPoly Times(const CPoly& other) const {
    if (bZero() || other.bZero()) return CPoly();
    std::vector<int32_t> product(m_c.size() + other.m_c.size() - 1, 0);
    for (size_t i = 0; i < m_c.size(); ++i)
      for (size_t j = 0; j < other.m_c.size(); ++j) product[i + j] ^= Multiply(m_c[i], other.m_c[j]);
    return CPoly(std::move(product));
  }
  CPoly Times(int32_t scalar) const { return Times(Monomial(0, scalar)); }
  CPoly TimesMonomial(int32_t degree, int32_t coefficient) const { return Times(Monomial(degree, coefficient)); }

 private:
  // Keeps the last element even when it is zero, so m_c is never empty and m_c[0] is zero only for
  // the zero polynomial: {0, 0, 5} becomes {5}, {0, 0} becomes {0}.
  void Normalise() {
    size_t first = 0;
    while (first + 1 < m_c.size() && m_c[first] == 0) ++first;
    if (m_c.empty()) m_c.push_back(0);
    m_c.erase(m_c.begin(), m_c.begin() + std::ptrdiff_t(first));
  }
  std::vector<int32_t> m_c;
};

// The extended Euclidean algorithm on x^2t and the syndromes: the error
// locator and evaluator, false when it breaks down.
bool RunEuclid(CPoly a, CPoly b, int32_t twoT, CPoly* locator, CPoly* evaluator) {
  if (a.nDegree() < b.nDegree()) std::swap(a, b);
  CPoly rLast = a, r = b, tLast, t = CPoly::Monomial(0, 1);
  // Stops once the remainder's degree is below half of twoT: with 10 correction codewords, at
  // degree 4 or less.
  while (2 * r.nDegree() >= twoT) {
    const CPoly rLastLast = rLast, tLastLast = tLast;
    rLast = r;
    tLast = t;
    if (rLast.bZero()) return false;
    r = rLastLast;
    CPoly quotient;
    const int32_t leadInverse = Inverse(rLast.nCoefficient(rLast.nDegree()));
    // Long division: each pass cancels the leading term of r, so its degree falls until it is
    // below that of rLast.
    while (r.nDegree() >= rLast.nDegree() && !r.bZero()) {
      const int32_t shift = r.nDegree() - rLast.nDegree();
      const int32_t scale = Multiply(r.nCoefficient(r.nDegree()), leadInverse);
      quotient = quotient.Plus(CPoly::Monomial(shift, scale));
      r = r.Plus(rLast.TimesMonomial(shift, scale));
    }
    t = quotient.Times(tLast).Plus(tLastLast);
    if (r.nDegree() >= rLast.nDegree()) return false;
  }
  // The locator must have the constant term 1, so both polynomials are scaled by the same inverse;
  // a zero constant cannot be scaled and means failure.
  const int32_t atZero = t.nCoefficient(0);
  if (atZero == 0) return false;
  const int32_t inverse = Inverse(atZero);
  *locator = t.Times(inverse);
  *evaluator = r.Times(inverse);
  return true;
}

bool FindLocations(const CPoly& locator, std::vector<int32_t>* locations) {
  const int32_t count = locator.nDegree();
  // With one error the locator is 1 + Xx, so the location X is its linear coefficient and no
  // search is needed.
  if (count == 1) {
    locations->push_back(locator.nCoefficient(1));
    return true;
  }
  // The roots are the inverses of the locations. Fewer distinct roots than the degree means the
  // locator does not describe a correctable pattern.
  for (int32_t i = 1; i < 256 && int32_t(locations->size()) < count; ++i)
    if (locator.nEvaluate(i) == 0) locations->push_back(Inverse(i));
  return int32_t(locations->size()) == count;
}

bool Correct(std::vector<uint8_t>* block, int32_t twoT) {
  std::vector<int32_t> received(block->begin(), block->end());
  const CPoly poly(received);
  std::vector<int32_t> syndromes(size_t(twoT), 0);
  bool clean = true;
  for (int32_t i = 0; i < twoT; ++i) {
    const int32_t s = poly.nEvaluate(kField.exp[size_t(i)]);
    // Stored from the end because CPoly wants the highest degree first: the syndrome for alpha^0
    // becomes the constant term.
    syndromes[size_t(twoT - 1 - i)] = s;
    if (s != 0) clean = false;
  }
  if (clean) return true;
  CPoly locator, evaluator;
  if (!RunEuclid(CPoly::Monomial(twoT, 1), CPoly(syndromes), twoT, &locator, &evaluator)) return false;
  std::vector<int32_t> locations;
  if (!FindLocations(locator, &locations)) return false;
  for (size_t i = 0; i < locations.size(); ++i) {
    const int32_t xiInverse = Inverse(locations[i]);
    // Forney's formula; since the first root is alpha^0, no extra power of the location enters.
    // The locations are distinct, so no factor is zero and the denominator can be inverted.
    int32_t denominator = 1;
    for (size_t j = 0; j < locations.size(); ++j)
      if (j != i) denominator = Multiply(denominator, Multiply(locations[j], xiInverse) ^ 1);
    const int32_t magnitude = Multiply(evaluator.nEvaluate(xiInverse), Inverse(denominator));
    // The logarithm of a location counts from the last codeword: in a block of 26, alpha^3 is
    // index 22. A location before the block's start fails, and corrections made in earlier passes
    // stay in the block.
    const int32_t position = int32_t(block->size()) - 1 - kField.log[size_t(locations[i])];
    if (position < 0) return false;
    (*block)[size_t(position)] ^= uint8_t(magnitude);
  }
  return true;
}

}  // namespace

// Running out of memory also gives false, so a caller cannot tell it from an uncorrectable block.
bool CorrectErrors(std::vector<uint8_t>* block, int32_t correctionCount) noexcept {
  if (!block || correctionCount <= 0 || size_t(correctionCount) > block->size()) return false;
  try {
    return Correct(block, correctionCount);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
