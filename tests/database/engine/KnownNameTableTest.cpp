// The known names of a core: uses counted per name with a use of the
// description behind each, kinds 1 and 3, names resolved through aliases.
#include <gtest/gtest.h>

#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/tables/KnownNameTable.h"
#include "database/foundation/EngineError.h"

namespace {

// The uses of the description: one more and one less.
uint32_t nUsesOf(CFileDescription* description) {
  // Release answers the count it leaves, so the pair reads the count without changing it: 1 goes
  // to 2 and back, and the answer is 1.
  description->AddRef();
  return description->Release();
}

TEST(KnownNameTable, NamesInUseAndDeclaredNamesCountTheirUses) {
  auto* description = new CFileDescription();
  // Alias resolves to Customer and other names to themselves, so uses added under either name meet
  // in one entry.
  CKnownNameTable table([](const std::u16string& name) { return name == u"Alias" ? u"Customer" : name; });

  table.AddUse(description, u"Customer", CKnownNameTable::kFromAnalysis);
  EXPECT_EQ(table.nKind(u"CUSTOMER"), CKnownNameTable::kInUse) << "kind 2 is kept as 1";
  EXPECT_EQ(table.nKind1Count(), 1u);
  table.AddUse(description, u"Alias", CKnownNameTable::kInUse);
  EXPECT_EQ(table.nUses(u"Customer"), 2u) << "one entry for the resolved name";
  // One reference belongs to the test and one to each of the two counted uses; releasing both uses
  // brings it back to 1.
  EXPECT_EQ(nUsesOf(description), 3u);
  EXPECT_TRUE(table.ReleaseUse(nullptr, u"Customer", false));
  EXPECT_TRUE(table.ReleaseUse(nullptr, u"Customer", false));
  EXPECT_EQ(table.nKind(u"Customer"), 0);
  EXPECT_EQ(table.nKind1Count(), 0u);
  EXPECT_EQ(nUsesOf(description), 1u);

  auto* other = new CFileDescription();
  table.AddUse(description, u"Memo", CKnownNameTable::kDeclared);
  table.AddUse(description, u"Memo", CKnownNameTable::kDeclared);
  EXPECT_FALSE(table.ReleaseUse(other, u"Memo", false)) << "another object leaves a declaration alone";
  CXError refused;
  try {
    // Two uses are still counted, so the removal raises an error and the declaration stays in
    // place.
    table.RemoveDeclared(u"Memo");
  } catch (_CXErrorModule7& error) {
    refused.CopyFrom(error.Error());
  }
  EXPECT_EQ(refused.nCode, int32_t(kErrDeclaredNameInUse));
  EXPECT_TRUE(table.ReleaseUse(description, u"Memo", true));
  // The first release took the uses from 2 to 1. This one also answers true but leaves 1, so a
  // declaration ends through RemoveDeclared and not through its last release.
  EXPECT_TRUE(table.ReleaseUse(description, u"Memo", true)) << "the last use is kept";
  EXPECT_EQ(table.nUses(u"Memo"), 1u);
  table.RemoveDeclared(u"memo");
  EXPECT_EQ(table.nKind3Count(), 0u);
  EXPECT_EQ(nUsesOf(description), 1u);
  other->Release();
  description->Release();
}

}  // namespace
