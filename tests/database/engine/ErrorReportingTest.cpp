// The engine's raising functions and the numbers its errors are published
// under.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"

namespace {

// Checks how engine errors are numbered, raised and graded. An error starts as an internal
// identifier, thrown by ThrowInternalError or filled into a CXError, and is translated to a
// published number when it is read for the outside. Identifiers without a number of their own fall
// back to 70199. The tests also fix which identifiers get level 2 instead of 3 and which count as
// lock errors.
TEST(ErrorReporting, IdentifiersArePublishedUnderTheirNumbers) {
  const struct {
    // With identifier 0 the system error picks the number: 2 gives 70003 and 112 gives 70009. The
    // mapping must be applied once: 73519 becomes 76007, but 76007 mapped again falls to 70199.
    uint32_t identifier, systemError, published;
  } cases[] = {
      {0, 2, 70003},         {0, 5, 70152},         {0, 14, 70151},        {0, 112, 70009},
      {0, 1450, 70150},      {72302, 0, 70501},     {73234, 0, 70407},     {72326, 0, 70199},
      {70117, 0, 70018},     {70001, 0, 70450},     {70003, 0, 70450},     {70004, 0, 70199},
      {71901, 0, 70199},     {71902, 0, 70051},     {71918, 0, 70051},     {71919, 0, 70180},
      {71920, 0, 70051},     {71921, 0, 70401},     {28000002, 0, 70208},  {56000001, 0, 70209},
      {73999, 0, 70199},     {74308, 0, 70407},     {72307, 0, 70802},     {72310, 0, 70803},
      {1, 0, 70199},         {76007, 0, 70199},     {73519, 0, 76007},     {4294967295u, 0, 70199},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nMapInternalErrorCode(c.identifier, c.systemError), c.published) << c.identifier << "/" << c.systemError;
}

TEST(ErrorReporting, RaisedErrorsCarryWhereTheyWereRaised) {
  CXError caught;
  try {
    // The first two arguments come back in the text as "IEKVND=10.7", the third as the identifier.
    ThrowInternalError(10, 7, 72357u);
  } catch (_CXErrorModule7& error) {
    caught.CopyFrom(error.Error());
  }
  char16_t* text = nullptr;
  caught.BuildFullText(&text, 0xFFFFFFFFu);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::u16string(text).find(u"IEKVND=10.7\r\nModule=<KVND>\r\nVersion=<20.0.85.0>"), std::u16string::npos);
  // BuildFullText hands over a heap string that the caller must free with HStrFree.
  HStrFree(&text);
  EXPECT_EQ(nGetPublicErrorCode(caught), 70199u);
  EXPECT_EQ(caught.nCode, 72357) << "reading leaves it";
  EXPECT_EQ(nFixPublicErrorCode(caught), 70199u);
  // The shown code is the published number less 70000: 70199 gives 199.
  EXPECT_EQ(caught.nShownCode, 199);

  CXError foreign;
  foreign.nCode = 3009;
  EXPECT_EQ(nFixPublicErrorCode(foreign), 3009u) << "another library's error keeps its number";
  foreign.nCode = 28000002;
  EXPECT_EQ(nFixPublicErrorCode(foreign), 70208u);

  CXError filled;
  EXPECT_EQ(SetInternalErrorDefault(32, 5, &filled), 0);
  EXPECT_EQ(filled.nCode, 70199);
  // A null error object is accepted and the result is again 0.
  EXPECT_EQ(SetInternalError(nullptr, 32, 5, 72117u), 0);
}

// Duplicates, integrity and password refusals, the Escape key and most
// provider failures are failures a program tests and goes on after (level
// 2); the others stop it (level 3).
TEST(ErrorReporting, RaisedErrorsTakeTheLevelOfTheirIdentifier) {
  // Neighbours can differ: 72807 has level 2 and 72808 level 3, 72815 level 2 and 72816 level 3.
  // The level therefore cannot be read from a simple range of numbers.
  const struct {
    uint32_t identifier;
    int32_t level;
  } cases[] = {
      {70907, 2}, {70901, 2}, {70910, 2}, {70407, 2}, {72323, 2}, {72606, 2}, {74308, 2}, {72802, 2},
      {72807, 2}, {72815, 2}, {72808, 3}, {72816, 3}, {72801, 3}, {72307, 3}, {72326, 3}, {71917, 3},
  };
  for (const auto& c : cases) {
    CXError caught;
    try {
      ThrowInternalError(32, 1, c.identifier, u"x", u"y", u"z", u"w", u"v", u"u");
    } catch (_CXErrorModule7& error) {
      caught.CopyFrom(error.Error());
    }
    EXPECT_EQ(caught.nLevel, c.level) << c.identifier;
  }
}

TEST(ErrorReporting, LockErrorIdentifiers) {
  // 71301 and 71313 are lock errors while 71300 and 71314 below are not, which fixes both ends of
  // that group; 70909, 72802 and 72803 lie outside it.
  for (uint32_t identifier : {70909u, 71301u, 71307u, 71313u, 72802u, 72803u}) EXPECT_TRUE(bIsLockErrorIdentifier(identifier));
  for (uint32_t identifier : {70100u, 72126u, 71300u, 71314u}) EXPECT_FALSE(bIsLockErrorIdentifier(identifier));
}

}  // namespace
