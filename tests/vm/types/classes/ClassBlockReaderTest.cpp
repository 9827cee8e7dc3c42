/*
 * Turns class blocks, hand-written or assembled from a fixture, into bytes, reads them into
 * descriptions and compares the result with what was stored. A block goes through
 * fixture::ClassBlockBytes and bReadBlock, while the test context supplies the layout variant and
 * resolves base classes by name, so both must be set before the read. The valid cases cover
 * versions 81 to 95, whose stored parts and offset slots differ. The others edit a block or its
 * bytes and expect the read to fail, or check what a read does to a name, a serial or an answer
 * the description already had.
 */
#include <gtest/gtest.h>

#include "common/bytebuffer/LittleEndian.h"
#include "tests/tools/classblocks/ClassBlockGolden.h"
#include "tests/vm/types/classes/ClassTestSupport.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/Instance.h"

namespace {

using fixture::Bytes;

TEST(ClassBlockReader, ReadsHandWrittenBlocks) {
  CTestReaderContext context;
  {
    DescriptionHolder d(&context);
    ASSERT_TRUE(bReadBlock(*d.p, golden::kVersion81));
    EXPECT_EQ(d->Name(), u"A");
    EXPECT_EQ(d->m_nCodeId, 0x0102u);
    ASSERT_EQ(d->m_variables.size(), 1u);
    EXPECT_EQ(d->m_variables[0]->name, u"x");
    EXPECT_EQ(d->m_variables[0]->nOffset, 4u);
    // The member x starts at 4 and takes 4 bytes, which gives 8.
    EXPECT_EQ(d->m_nInstanceSize, 8u);  // grown to hold the member at its offset
  }
  for (uint32_t variant : {0u, 1u, 3u, 6u, 7u}) {
    // The variant is taken from the context during the read, so it has to be set before
    // bReadBlock.
    context.variant = variant;
    DescriptionHolder d(&context);
    ASSERT_TRUE(bReadBlock(*d.p, golden::Version95())) << variant;
    EXPECT_EQ(d->m_nInstanceSize, 12u);
    EXPECT_EQ(d->m_nBasePartSize, 0u);
    EXPECT_TRUE(d->Name().empty());
  }
}

// Distinct values per stored variant, so a wrong variant shows.
fixture::ClassLayout Layout(uint32_t base) { return {base, base + 1, 0, base + 3, 0, 0, base + 6, base + 7}; }

// A block with one base, an instance and a static variable, a method with overloads, a
// constructor, a destructor, a constant and a property, so that a single read passes through the
// different sub-blocks.
fixture::ClassBlock Typical(uint16_t version) {
  fixture::ClassBlock b;
  b.version = version;
  b.requiredReader = 81;
  b.name = u"Derived";
  b.codeId = 0x1122334455667788ull;
  // Layout(100) stores 100, 101, 0, 103, 0, 0, 106, 107. Variants 0, 3 and 6 should therefore read
  // 100, 103 and 106, and a slot mixed up with another gives a different number.
  b.instanceSizes = Layout(100);
  b.baseSizes = Layout(40);
  b.bases = {{u"Base", 4}};
  // Bit 0x40 in the flags marks gShared as static, so its offset counts towards the static size
  // and not towards the instance size.
  b.variables = {{u"nCount", 0x02, {8, 0}, Layout(10), {}}, {u"gShared", 0x42, {8, 0}, Layout(20), {}}};
  b.methods = {{u"Run", 0x10, 0x00010000, 0x82, {}, {{0x20, 0x00010000}, {0x21, 0x00010001}}},
               {u"Constructeur", 0x30, 0x00090000, 0x02, {}, {}},
               {u"Destructeur", 0x31, 0x000A0000, 0x02, {}, {}}};
  b.constants = {{u"MAX", 0x02, fixture::TypedValueInt32(-7)}};
  b.properties = {{u"Size", 0x40, {8, 0}, 2, 8, 0xABCD, {}}};
  // From version 82 on, three extra bytes stand before the ends, which the reader has to skip by
  // the stored end offsets.
  b.paddingBeforeEnds = version >= 82 ? 3 : 0;
  return b;
}

// Tells which stored slot a member offset comes from. Slot 1 stands in wherever the version has no
// slot of its own for the variant: with Layout(10), variant 6 gives 11 in version 85 and 16 in
// version 86. Variant 0 falls back to slot 1 not just in versions 81 and 82 but again in 93 and
// 94.
uint32_t nExpectedOffset(uint16_t v, uint32_t variant, const fixture::ClassLayout& o) {
  if (variant == 6) return v < 86 ? o[1] : o[6];
  if (variant == 3) return v < 84 ? o[1] : o[3];
  if (variant == 0) return (v < 83 || v == 93 || v == 94) ? o[1] : o[0];
  return o[1];
}

// Called from version 85 on, where blocks state their sizes. The switch-over differs from that of
// the offsets: in version 86 variant 6 reads slot 6 for both, but in version 85 both still use
// slot 1, while variant 3 already has its own slot.
uint32_t nExpectedSize(uint16_t v, uint32_t variant, const fixture::ClassLayout& a) {
  if (variant == 6) return v == 85 ? a[1] : a[6];
  if (variant == 0) return (v == 93 || v == 94) ? a[1] : a[0];
  return a[variant];
}

TEST(ClassBlockReader, ReadsEveryVersionInTheRunningVariant) {
  for (uint16_t v = 81; v <= 95; ++v) {
    for (uint32_t variant : {0u, 3u, 6u}) {
      SCOPED_TRACE(testing::Message() << "version " << v << " variant " << variant);
      // A new context for each combination keeps classes and variants of one run out of the next.
      // It is declared before the descriptions because they hold its address and must be destroyed
      // first.
      CTestReaderContext context;
      context.variant = variant;
      DescriptionHolder base(&context);
      base->SetName(u"Base");
      base->m_nInstanceSize = 16;
      // The base must be known by name before the derived block is read, because the read resolves
      // it and fails on an unknown name.
      context.classes[u"Base"] = base.p;
      DescriptionHolder d(&context);
      const fixture::ClassBlock block = Typical(v);
      ASSERT_TRUE(bReadBlock(*d.p, fixture::ClassBlockBytes(block)));

      EXPECT_EQ(d->Name(), u"Derived");
      EXPECT_EQ(d->m_nCodeId, block.codeId);
      ASSERT_EQ(d->m_bases.size(), 1u);
      EXPECT_EQ(d->m_bases[0].pBase, base.p);
      EXPECT_EQ(d->m_bases[0].nAccess, 4);
      EXPECT_EQ(d->m_bases[0].nOffset, 0u);

      ASSERT_EQ(d->m_variables.size(), 2u);
      EXPECT_EQ(d->m_variables[0]->nOffset, nExpectedOffset(v, variant, block.variables[0].offsets));
      EXPECT_EQ(d->m_variables[1]->nOffset, nExpectedOffset(v, variant, block.variables[1].offsets));
      EXPECT_EQ(d->m_variables[0]->type.nCode(), 8);
      // The lookup name is the upper-case form, which is what makes later searches independent of
      // case.
      EXPECT_EQ(d->m_variables[0]->lookupName, u"NCOUNT");
      // Summed sizes grow to the furthest member; stated ones are kept.
      const uint32_t ownEnd = nExpectedOffset(v, variant, block.variables[0].offsets) + 4;
      // Version 81 in variant 0 uses slot 1 of Layout(20), so gShared lies at 21 and the static
      // block ends at 25.
      EXPECT_EQ(d->m_nStaticSize, nExpectedOffset(v, variant, block.variables[1].offsets) + 4);
      // From version 85 the sizes are the stored ones. Before that they are summed: in version 81,
      // variant 3, nCount lies at 11 and ends at 15, and with the 16 bytes of the base the
      // instance has 31.
      if (v >= 85) {
        EXPECT_EQ(d->m_nInstanceSize, nExpectedSize(v, variant, block.instanceSizes));
        EXPECT_EQ(d->m_nBasePartSize, nExpectedSize(v, variant, block.baseSizes));
      } else {
        EXPECT_EQ(d->m_nInstanceSize, 16u + ownEnd);
        EXPECT_EQ(d->m_nBasePartSize, 16u);
      }

      ASSERT_EQ(d->m_methods.size(), 3u);
      EXPECT_EQ(d->m_methods[0]->nCodeId, 0x10u);
      EXPECT_EQ(d->m_methods[0]->nFlags, 0x82);
      // Overload lists are present from version 92, method attributes from 90 and properties from
      // 87. Older versions must leave these parts empty and still read the parts that follow.
      EXPECT_EQ(d->m_methods[0]->overloads.size(), v >= 92 ? 2u : 0u);
      EXPECT_EQ(d->m_methods[0]->pAttributes != nullptr, v >= 90);
      // The constructor and destructor are pointers to entries of the method list, not entries of
      // their own.
      EXPECT_EQ(d->m_pConstructor, d->m_methods[1]);
      EXPECT_EQ(d->m_pDestructor, d->m_methods[2]);

      ASSERT_EQ(d->m_constants.size(), 1u);
      int32_t value = 0;
      // A result of 0 means that the conversion succeeded.
      EXPECT_EQ(d->m_constants[0]->value.nGetInt32(&value), 0);
      EXPECT_EQ(value, -7);

      ASSERT_EQ(d->m_properties.size(), v >= 87 ? 1u : 0u);
      if (v >= 87) {
        const CPropertyEntry* p = d->m_properties[0];
        EXPECT_EQ(p->nCodeId, 0x40u);
        EXPECT_EQ(p->nExtra, 0xABCDu);
        EXPECT_EQ(p->nFlags, 2);  // the wider of getter 2 and setter 8
      }
      // The read itself built the member table, with one child node for the one base.
      EXPECT_EQ(d->MemberTable().pDescription(), d.p);
      EXPECT_EQ(d->MemberTable().nChildCount(), 1u);
    }
  }
}

// Add and ADD are the same name without regard to case. The entry keeps code 1 from the first
// method, while the overload list of the second replaces that of the first.
TEST(ClassBlockReader, OverloadsShareOneEntryAndTheLastListWins) {
  CTestReaderContext context;
  DescriptionHolder d(&context);
  fixture::ClassBlock b;
  b.name = u"C";
  b.methods = {{u"Add", 1, 0x10000, 2, {}, {{0x11, 1}}}, {u"ADD", 2, 0x10000, 2, {}, {{0x21, 1}, {0x22, 2}}}};
  ASSERT_TRUE(bReadBlock(*d.p, fixture::ClassBlockBytes(b)));
  ASSERT_EQ(d->m_methods.size(), 1u);
  EXPECT_EQ(d->m_methods[0]->nCodeId, 1u);
  ASSERT_EQ(d->m_methods[0]->overloads.size(), 2u);
  EXPECT_EQ(d->m_methods[0]->overloads[1].nCodeId, 0x22u);
}

// A block read into a description read before builds its member table
// anew: the layout serial changes, so nothing kept for the old table (a
// member binding, a method found at a call site) still holds.
TEST(ClassBlockReader, ReadingAgainRenewsTheLayoutSerial) {
  CTestReaderContext context;
  DescriptionHolder d(&context);
  fixture::ClassBlock b;
  b.name = u"C";
  b.methods = {{u"Add", 1, 0x10000, 2, {}, {}}};
  ASSERT_TRUE(bReadBlock(*d.p, fixture::ClassBlockBytes(b)));
  // Kept as a number before the second read, since the description changes in place.
  const uint32_t nSerial = d->nLayoutSerial();
  b.methods = {{u"Sub", 2, 0x10000, 2, {}, {}}};
  ASSERT_TRUE(bReadBlock(*d.p, fixture::ClassBlockBytes(b)));
  EXPECT_NE(d->nLayoutSerial(), nSerial);
  // The second read adds Sub to the Add that is already there; it does not empty the description
  // first.
  EXPECT_EQ(d->m_methods.size(), 2u);
  EXPECT_EQ(d->MemberTable().pDescription(), d.p);
}

// A name set before the read wins over the one stored in the block.
TEST(ClassBlockReader, KeepsANameGivenBeforeReading) {
  CTestReaderContext context;
  DescriptionHolder d(&context);
  d->SetName(u"Registered");
  fixture::ClassBlock b;
  b.name = u"InBlock";
  ASSERT_TRUE(bReadBlock(*d.p, fixture::ClassBlockBytes(b)));
  EXPECT_EQ(d->Name(), u"Registered");
}

TEST(ClassBlockReader, RefusesMalformedBlocks) {
  // A case changes the block before it is turned into bytes or the bytes afterwards, and a null
  // function skips that step. Lambdas without captures convert to these plain function pointers.
  struct Case {
    const char* what;
    void (*editBlock)(fixture::ClassBlock&);
    void (*editBytes)(Bytes&);
  };
  const Case cases[] = {
      {"version below 81", [](fixture::ClassBlock& b) { b.version = 80; }, nullptr},
      {"reader too new", [](fixture::ClassBlock& b) { b.requiredReader = 96; }, nullptr},
      {"unknown base", [](fixture::ClassBlock& b) { b.bases = {{u"Nowhere", 2}}; }, nullptr},
      {"itself as base", [](fixture::ClassBlock& b) { b.bases = {{u"Self", 2}}; }, nullptr},
      {"bad value type", [](fixture::ClassBlock& b) { b.variables = {{u"v", 2, {0x34, 0x12}, {}, {}}}; }, nullptr},
      {"bad attributes", [](fixture::ClassBlock& b) { b.methods = {{u"m", 1, 0, 2, {0xFF, 0xFF, 0, 0}, {}}}; },
       nullptr},
      {"member outside the instance",
       [](fixture::ClassBlock& b) {
         // The member starts at 6 and needs 4 bytes, so it ends at 10 in an instance of 8.
         b.instanceSizes = fixture::SameLayout(8);
         b.variables = {{u"v", 2, {8, 0}, fixture::SameLayout(6), {}}};
       },
       nullptr},
      {"base parts beyond the instance",
       [](fixture::ClassBlock& b) {
         // The base parts take 12 bytes, more than the 8 of the whole instance.
         b.instanceSizes = fixture::SameLayout(8);
         b.baseSizes = fixture::SameLayout(12);
       },
       nullptr},
      {"instance size that wraps the instance block",
       [](fixture::ClassBlock& b) { b.instanceSizes = fixture::SameLayout(0xFFFFFFF0); }, nullptr},
      {"instance size one past the largest block",
       [](fixture::ClassBlock& b) { b.instanceSizes = fixture::SameLayout(kMaxInstanceDataSize + 1); }, nullptr},
      {"base parts that wrap when summed",
       [](fixture::ClassBlock& b) {
         // Version 84 states no sizes, so the reader has to sum them from the bases, and Big and
         // Large together pass the largest 32-bit value.
         b.version = 84;
         b.bases = {{u"Big", 2}, {u"Large", 2}};
       },
       nullptr},
      {"members that take the instance past the largest block",
       [](fixture::ClassBlock& b) {
         // Big leaves 4 bytes below the limit. The member v at 0 fills them exactly, and w at 4
         // takes the instance 4 bytes past the limit.
         b.version = 84;
         b.bases = {{u"Big", 2}};
         b.variables = {{u"v", 2, {8, 0}, fixture::SameLayout(0), {}},
                        {u"w", 2, {8, 0}, fixture::SameLayout(4), {}}};
       },
       nullptr},
      {"class tag", nullptr, [](Bytes& bytes) { bytes[0] ^= 1; }},
      {"end tag", nullptr, [](Bytes& bytes) { bytes.back() ^= 1; }},
      {"end offset behind its part", nullptr, [](Bytes& bytes) { bytes[6] = 1; }},
      {"end offset one byte before the end of its last part", nullptr,
       [](Bytes& bytes) { StoreU32(bytes.data() + 6, LoadU32(bytes.data() + 6) - 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestReaderContext context;
    DescriptionHolder self(&context);
    // Registered under the name the block is read into, so the case with itself as base finds a
    // class and must be refused for being the same one.
    context.classes[u"Self"] = self.p;
    // Bases of the largest sizes an instance block can hold.
    DescriptionHolder big(&context), large(&context);
    big->m_nInstanceSize = kMaxInstanceDataSize - 4;
    large->m_nInstanceSize = 0x80000000;
    context.classes[u"Big"] = big.p;
    context.classes[u"Large"] = large.p;
    fixture::ClassBlock b;
    b.name = u"Self";
    if (c.editBlock) c.editBlock(b);
    Bytes bytes = fixture::ClassBlockBytes(b);
    if (c.editBytes) c.editBytes(bytes);
    // Any true result here means that a damaged block was accepted.
    EXPECT_FALSE(bReadBlock(*self.p, bytes));
  }
}

// Each sub-block tag in turn is broken; every prefix of a valid block is refused.
TEST(ClassBlockReader, RefusesBrokenTagsAndEveryTruncation) {
  CTestReaderContext context;
  DescriptionHolder base(&context);
  base->SetName(u"Base");
  context.classes[u"Base"] = base.p;
  for (uint16_t v : {81, 88, 95}) {
    const Bytes bytes = fixture::ClassBlockBytes(Typical(v));
    for (uint16_t tag : {0xA2C1, 0xA3C1, 0xA4C1, 0xA5C1, 0xA6C1, 0xA7C1}) {
      for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        // Tags are stored low byte first, so 0xA2C1 appears as C1 A2. If a version's block has no
        // such pair, the search ends without a check.
        if (bytes[i] != (tag & 0xFF) || bytes[i + 1] != (tag >> 8)) continue;
        Bytes broken = bytes;
        // Clearing the high byte turns C1 A2 into C1 00. One broken copy per tag is enough, so the
        // search stops at the first match.
        broken[i + 1] = 0x00;
        DescriptionHolder d(&context);
        EXPECT_FALSE(bReadBlock(*d.p, broken)) << "version " << v << " tag " << std::hex << tag;
        break;
      }
    }
    // The lengths run from 0 to one byte short of the full block, so the complete, valid block is
    // not among them.
    for (size_t n = 0; n < bytes.size(); ++n) {
      DescriptionHolder d(&context);
      EXPECT_FALSE(bReadBlock(*d.p, Bytes(bytes.begin(), bytes.begin() + n))) << "version " << v << " length " << n;
    }
  }
}

// A description whose plainness was asked while it was still empty is asked
// again once read: a text member read, or a base with one, makes it not plain.
TEST(ClassBlockReader, ReadingMembersOrBasesRenewsThePlainAnswer) {
  // Type codes are stored low byte first: 8 is the integer and 16 the text.
  const Bytes kInt = {8, 0};
  const Bytes kText = {16, 0};
  struct Case {
    const char* what;
    Bytes ownType;  // empty: no own member
    bool textBase;
    bool plain;
  } const cases[] = {
      {"an integer member", kInt, false, true},
      {"a text member", kText, false, false},
      {"a base with a text member, no own member", {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestReaderContext context;
    DescriptionHolder base(&context);
    fixture::ClassBlock baseBlock;
    baseBlock.name = u"Base";
    baseBlock.instanceSizes = fixture::SameLayout(4);
    baseBlock.variables = {{u"t", 2, kText, fixture::SameLayout(0), {}}};
    // The base has to be read before the derived block so that its text member is known when
    // plainness is asked.
    ASSERT_TRUE(bReadBlock(*base.p, fixture::ClassBlockBytes(baseBlock)));
    context.classes[u"Base"] = base.p;

    DescriptionHolder d(&context);
    // This call matters beyond its result: it makes the description answer while empty, so an
    // answer kept from here would be wrong for the two cases with text.
    ASSERT_TRUE(d->bAllMembersPlain()) << "nothing read yet";
    fixture::ClassBlock b;
    b.name = u"C";
    b.instanceSizes = fixture::SameLayout(4);
    if (c.textBase) {
      b.bases = {{u"Base", 4}};
      // The base part fills the whole instance of 4 bytes, so the text can come from nowhere but
      // the base.
      b.baseSizes = fixture::SameLayout(4);
    }
    if (!c.ownType.empty()) b.variables = {{u"m", 2, c.ownType, fixture::SameLayout(0), {}}};
    ASSERT_TRUE(bReadBlock(*d.p, fixture::ClassBlockBytes(b)));
    EXPECT_EQ(d->bAllMembersPlain(), c.plain);
  }
}

TEST(ClassBlockReader, DeferredDescriptionLoadsItsBlockOnce) {
  CTestReaderContext context;
  // Created without a DescriptionHolder, so the test has to call Clear and Release itself at the
  // end.
  auto* d = new CDeferredClassDescription(nullptr, &context, u"Later", 0, kLoadedByNameDisplacement);
  fixture::ClassBlock b;
  b.name = u"Later";
  b.instanceSizes = fixture::SameLayout(4);
  b.variables = {{u"n", 2, {8, 0}, fixture::SameLayout(0), {}}};
  const Bytes bytes = fixture::ClassBlockBytes(b);
  ASSERT_TRUE(d->Block().WriteBytes(bytes.data(), uint32_t(bytes.size())));
  ASSERT_TRUE(d->bLoad());
  // Loading uses up the stored bytes, so the block is empty afterwards while the members remain.
  EXPECT_EQ(d->Block().nSize(), 0u);
  EXPECT_EQ(d->m_variables.size(), 1u);
  // The displacement given to the constructor must reach the member table that the load builds.
  EXPECT_EQ(d->MemberTable().nDataOffsetWithDisplacement(), kLoadedByNameDisplacement);
  d->Clear();
  d->Release();
}

}  // namespace

namespace {

// Version 81 reads value types with flag 2: an automation type carries no
// name there, so the bytes after it are the variable's own.
TEST(ClassBlockReader, OldBlocksReadAutomationTypesWithoutName) {
  CTestReaderContext context;
  DescriptionHolder d(&context);
  fixture::ClassBlock b;
  b.version = 81;
  b.variables = {{u"o", 2, {72, 0}, fixture::SameLayout(8), {}}};
  ASSERT_TRUE(bReadBlock(*d.p, fixture::ClassBlockBytes(b)));
  ASSERT_EQ(d->m_variables.size(), 1u);
  EXPECT_EQ(d->m_variables[0]->type.nCode(), 72);
  // Had the reader looked for a name after type 72, it would have consumed the bytes of the
  // offset, and 8 would not come out.
  EXPECT_EQ(d->m_variables[0]->nOffset, 8u);
}

}  // namespace
