// The image component's language tables as the machine reads them through
// InfoComposante: 17 functions with their ids, flags and syntax counts, 40
// constants with their values, and a names block; the functions that
// stand for the drawing component's send the call on to its element.
#include <gtest/gtest.h>

#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "images/language/ImageElementTables.h"
#include "images/language/ImageNames.h"
#include "vm/interpreter/elements/ElementCallRecords.h"

namespace {

// Reads the tables through nImageLanguageInfo, which answers a request number with either a plain
// count or an address cast to an integer. Table records are then compared field by field with
// expected numbers, and handlers are reached through the syntax list of a record. The last test
// calls those handlers with a hand-made call record and checks how they rewrite it. Function and
// constant names share one numbering that starts at 1.
TEST(ImageLanguageTables, FunctionsCarryTheirNumberIdFlagsAndSyntaxes) {
  const uint32_t counts[kImageFunctionCount] = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 4, 3, 1, 2};
  const SElementRecord* table = reinterpret_cast<const SElementRecord*>(nImageLanguageInfo(kInfoFunctions, 0));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(nImageLanguageInfo(kInfoFunctionCount, 0), kImageFunctionCount);
  for (uint32_t i = 0; i < kImageFunctionCount; ++i) {
    SCOPED_TRACE(i);
    // Three groups differ only in their flags: elements 0 to 4, 8 to 11, and the remaining ones.
    const uint32_t flags = i <= 4 ? 0xC3228401 : (i >= 8 && i <= 11) ? 0xC3228601 : 0xC3228600;
    EXPECT_EQ(table[i].name, i + 1);
    EXPECT_EQ(table[i].flags, flags);
    EXPECT_EQ(table[i].flags2, 1u);
    // The id packs the syntax count into the top byte, 25 into the next and the index into the low
    // word. Element 8 with two syntaxes gives 0x02190008.
    EXPECT_EQ(table[i].id, counts[i] << 24 | 25u << 16 | i);
    const SOverloadEntry* syntaxes = pElementSyntaxes(table[i]);
    for (uint32_t s = 0; s < counts[i]; ++s) EXPECT_NE(syntaxes[s].handler, 0u);
  }
}

TEST(ImageLanguageTables, ConstantsCarryTagNumbersThenValues) {
  const SElementRecord* table = reinterpret_cast<const SElementRecord*>(nImageLanguageInfo(kInfoConstants, 0));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(nImageLanguageInfo(kInfoConstantCount, 0), kImageConstantCount);
  const struct {
    uint32_t index, value, flags;
  } rows[] = {{0, 0x10000, 0x03200010}, {1, 0x8298, 0x03200010}, {14, 0x9201, 0x03200010},
              {26, 0xA003, 0x03200010}, {27, 0x0131, 0x03200210}, {29, 0x927C, 0x03200210},
              {30, 1, 0x03200210},      {37, 7, 0x03200210},      {38, 8, 0x01200210},
              {39, 16, 0x01200410}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    // Numbering goes on after the 17 functions, so constant 0 has name 18 and constant 39 has name
    // 57.
    EXPECT_EQ(table[row.index].name, 18 + row.index);
    EXPECT_EQ(table[row.index].id, row.value);
    EXPECT_EQ(table[row.index].flags, row.flags);
    EXPECT_EQ(table[row.index].word28, 0x819u);
  }
}

TEST(ImageLanguageTables, TheNamesBlockIsSealedAndSized) {
  const auto block = ImageNamesBlock();
  ASSERT_GT(block.size(), 16u);
  EXPECT_EQ(nImageLanguageInfo(kInfoNamesBlock, 0), reinterpret_cast<uintptr_t>(block.data()));
  EXPECT_EQ(nImageLanguageInfo(kInfoNamesBlockSize, 0), block.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()), 7), "KPNAMES");
  // A request number the component does not know is answered with 0.
  EXPECT_EQ(nImageLanguageInfo(42, 0), 0u);
}

using Handler = void (*)(CElementCallRecord*, CComponentBase*, void**);

TEST(ImageLanguageTables, ImageOperationsAreSentOnToTheDrawingElement) {
  const struct {
    uint32_t element, target;
  } rows[] = {{0, 30}, {1, 31}, {2, 32}, {3, 33}, {4, 29}, {8, 28}, {9, 34}, {10, 35}, {11, 36}};
  const SElementRecord* table = reinterpret_cast<const SElementRecord*>(nImageLanguageInfo(kInfoFunctions, 0));
  ASSERT_NE(table, nullptr);
  CComponentBase* library = CComponentBase::Create();
  ASSERT_NE(library, nullptr);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.element);
    const SOverloadEntry* syntaxes = pElementSyntaxes(table[row.element]);
    // All syntaxes of an element must lead to the same target, so the count is taken from the id
    // and each handler is called.
    for (uint32_t s = 0; s < nElementOverloadCount(table[row.element].id); ++s) {
      // The record starts out naming component 25 and the element itself; the handler has to
      // replace both.
      CElementCallRecord call{nullptr, 25, row.element, s, 2, 0, 0};
      reinterpret_cast<Handler>(syntaxes[s].handler)(&call, library, nullptr);
      EXPECT_EQ(call.nComponent, 61u);
      EXPECT_EQ(call.nElement, row.target);
      // The handler does not do the work: it leaves this level in the error to have the call
      // looked up again under its new numbers.
      EXPECT_EQ(library->pGetError()->nLevel, kLevelLookUpAgain);
      // Without the reset, the level left by this handler would satisfy the check for the next
      // one.
      library->pGetError()->Reset();
    }
  }
  library->Release();
}

}  // namespace
