#include "vm/startup/messages/TypeCodeNames.h"

#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "vm/startup/messages/VmMessages.h"

namespace {

struct STypeRow {
  uint32_t code;
  uint32_t message;
};

TEST(TypeCodeNames, EachCodeFindsItsRowOrTheUnknownType) {
  const STypeRow rows[] = {
      {0, 28485},      {1, 28467},      {16, 28991},     {110, 28991},  // the owned wide text reads as 16
      {18, 28481},     {19, 28481},     {37, 28503},     {113, 25608},
      {124, 25586},    {8, 28485},      {149, 28485},    {150, 28485},  // no row; the last row; past the table
      {0x110, 28991},  {0x0425, 28503}, {0x196, 28485},  {0x3FF, 28485},  // only the low byte counts
  };
  for (const STypeRow& row : rows) EXPECT_EQ(nTypeCodeMessage(row.code), row.message) << row.code;
}

TEST(TypeCodeNames, TheNameIsTheMessageText) {
  InstallVmMessages();
  CRefString name;
  EXPECT_TRUE(bTypeCodeName(1, &name));
  EXPECT_EQ(std::u16string(name.pszGet()), u"booléen");
  EXPECT_TRUE(bTypeCodeName(200, &name)) << "a code without a row is named too";
  EXPECT_EQ(std::u16string(name.pszGet()), u"type inconnu");
  EXPECT_EQ(name.nRefCount(), 1);
  EXPECT_FALSE(bTypeCodeName(1, nullptr));
  name.Release();
  ReleaseVmMessages();
}

}  // namespace
