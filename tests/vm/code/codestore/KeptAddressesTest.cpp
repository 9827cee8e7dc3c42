// The bytes a rewritten call instruction covers come back once a code entry
// is destroyed: the opcode and exactly the operand bytes kept.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/KeptAddresses.h"

namespace {

constexpr uint8_t kUnresolved = 226;
constexpr uint8_t kWritten = 0xEE;

TEST(KeptAddressesTest, ARewriteIsKeptUpToItsLongestFormAndPutBackByteForByte) {
  const struct {
    uint32_t nLength;
    bool bKept;
  } rows[] = {{0, false}, {1, true}, {8, true}, {CKeptAddresses::kMaxRewrite, true},
              {CKeptAddresses::kMaxRewrite + 1, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nLength);
    std::array<uint8_t, 40> code{};
    for (size_t i = 0; i < code.size(); ++i) code[i] = uint8_t(i);
    code[0] = kUnresolved;
    CKeptAddresses kept;
    EXPECT_EQ(kept.bKeepRewrite(code.data(), row.nLength), row.bKept);
    code.fill(kWritten);  // the rewrite
    { CCodeEntry gone(nullptr); }
    EXPECT_FALSE(kept.bCurrent());
    kept.ForgetIfStale();
    EXPECT_TRUE(kept.bCurrent());
    const uint32_t nBack = row.bKept ? row.nLength : 0;
    EXPECT_EQ(code[0], row.bKept ? kUnresolved : kWritten);
    for (size_t i = 1; i < code.size(); ++i)
      EXPECT_EQ(code[i], i <= nBack ? uint8_t(i) : kWritten) << "byte " << i;
  }
}

}  // namespace
