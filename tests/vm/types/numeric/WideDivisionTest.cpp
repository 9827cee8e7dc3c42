/*
 * Compares DivideWide with a simple bit-by-bit division, on both quotient and remainder. Random
 * operands of one to seven words cover the mix of widths, while fixed operands aim at quotient
 * estimates that need correcting. A last table holds results worked out by hand, so it does not
 * depend on the reference division. Words are stored lowest first throughout.
 */
#include <gtest/gtest.h>

#include <random>

#include "vm/types/numeric/WideInteger.h"

namespace {

// Bit-at-a-time division: slow but plainly right.
SWide ReferenceDivide(const SWide& a, const SWide& b, SWide* pRemainder) {
  // Long division in base 2: the remainder is doubled, takes the next bit of the dividend, and
  // gives up the divisor whenever it is large enough, which sets that quotient bit. For 7 / 2 the
  // remainder runs 1, 3 - 2 = 1, 3 - 2 = 1, giving quotient 3 and remainder 1.
  SWide q, r;
  for (int32_t nBit = SWide::kWords * 32 - 1; nBit >= 0; --nBit) {
    // The shift runs from the top word down because each word needs the old top bit of the word
    // below it.
    for (int32_t i = SWide::kWords - 1; i > 0; --i) r.w[i] = (r.w[i] << 1) | (r.w[i - 1] >> 31);
    r.w[0] = (r.w[0] << 1) | ((a.w[nBit / 32] >> (nBit % 32)) & 1);
    if (nCompareWide(r, b) >= 0 || r.bIsNegative() != b.bIsNegative()) {
      SWide negated = b;
      negated.Negate();
      r.nAdd(negated);
      q.w[nBit / 32] |= 1u << (nBit % 32);
    }
  }
  *pRemainder = r;
  return q;
}

// Fills the lowest nWords words and leaves the rest as SWide sets them up. About a quarter of the
// words come from the patterns, since carries and borrows at all-ones or top-bit words would
// seldom turn up by pure chance.
SWide Random(std::mt19937& random, int32_t nWords) {
  SWide v;
  const uint32_t patterns[] = {0, 1, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu};
  for (int32_t i = 0; i < nWords; ++i)
    v.w[i] = (random() % 4 == 0) ? patterns[random() % 5] : uint32_t(random());
  return v;
}

bool bSame(const SWide& x, const SWide& y) {
  for (int32_t i = 0; i < SWide::kWords; ++i)
    if (x.w[i] != y.w[i]) return false;
  return true;
}

TEST(WideDivision, AgreesWithBitDivisionOverEveryWidth) {
  // The fixed seed makes a failing width and round repeat on the next run.
  std::mt19937 random(7);
  for (int32_t nA = 1; nA <= 7; ++nA)
    for (int32_t nB = 1; nB <= nA; ++nB)
      for (int round = 0; round < 60; ++round) {
        const SWide a = Random(random, nA);
        SWide b = Random(random, nB);
        // A random divisor can come out as zero, which neither division is asked to handle here.
        if (b.bIsZero()) b.w[0] = 1;
        SWide r1, r2;
        const SWide q1 = DivideWide(a, b, &r1), q2 = ReferenceDivide(a, b, &r2);
        ASSERT_TRUE(bSame(q1, q2)) << nA << "/" << nB << " round " << round;
        ASSERT_TRUE(bSame(r1, r2)) << nA << "/" << nB << " round " << round;
      }
}

// Estimates of the quotient digit that the multiply-and-subtract step must
// correct by adding the divisor back.
TEST(WideDivision, AddBackCasesAgreeWithBitDivision) {
  const uint32_t pairs[][2][4] = {
      {{0, 0, 0x80000000u, 0x7FFFFFFFu}, {1, 0, 0x80000000u, 0}},
      {{3, 0, 0x80000000u, 0}, {1, 0, 0x20000000u, 0}},
      {{0, 0xFFFFFFFEu, 0, 0x80000000u}, {0xFFFFFFFFu, 0, 0x80000000u, 0}},
  };
  for (const auto& pair : pairs) {
    SWide a, b, r1, r2;
    for (int i = 0; i < 4; ++i) a.w[i] = pair[0][i], b.w[i] = pair[1][i];
    const SWide q1 = DivideWide(a, b, &r1), q2 = ReferenceDivide(a, b, &r2);
    EXPECT_TRUE(bSame(q1, q2));
    EXPECT_TRUE(bSame(r1, r2));
  }
}

TEST(WideDivision, EdgeRows) {
  struct Row {
    uint32_t a[4], b[4], q[4], r[4];
  };
  // In the fourth row 2^96 - 1 is divided by 2^64 - 1: the quotient is 2^32, so word 1 is 1, and
  // 2^32 - 1 remains. In the last row 2^95 / (2^63 + 1) looks like 2^32 but is one less, and 2^63
  // - 2^32 + 1 remains.
  const Row rows[] = {
      {{7, 0, 0, 0}, {9, 0, 0, 0}, {0, 0, 0, 0}, {7, 0, 0, 0}},                          // smaller dividend
      {{0, 0, 1, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}},                          // equal
      {{0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}},                          // exact power
      {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0}, {0, 1, 0, 0}, {0xFFFFFFFFu, 0, 0, 0}},
      {{0, 0, 0x80000000u, 0}, {1, 0x80000000u, 0, 0}, {0xFFFFFFFFu, 0, 0, 0}, {1, 0x7FFFFFFFu, 0, 0}},  // a corrected estimate
  };
  for (const Row& row : rows) {
    SWide a, b, r;
    for (int i = 0; i < 4; ++i) a.w[i] = row.a[i], b.w[i] = row.b[i];
    const SWide q = DivideWide(a, b, &r);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(q.w[i], row.q[i]) << i;
      EXPECT_EQ(r.w[i], row.r[i]) << i;
    }
  }
}

}  // namespace
