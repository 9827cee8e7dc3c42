// The records of the "Couleur" and "Palette" types as the machine reads
// them through InfoComposante, and the routines they name: creators with
// one count, assignment, release of the contents, the kept type handles
// and the colour's property setters.
#include <gtest/gtest.h>

#include <cstring>

#include "drawing/colour/ColourObject.h"
#include "drawing/colour/PaletteObject.h"
#include "drawing/elements/ColourTypeRecords.h"
#include "drawing/elements/ElementTables.h"
#include "vm/types/dictionary/ComponentType.h"

namespace {

using Creator = void* (*)();
using Assign = bool (*)(void*, const void*, void*, void*);
using Release = void (*)(void*);
using Setter = bool (*)(void*, const void*, uintptr_t, void*);
using KeepHandle = uintptr_t (*)(uintptr_t);

const STypeRecord& Record(uint32_t type) {
  return *reinterpret_cast<const STypeRecord* const*>(nDrawingInfo(29, 0))[type];
}

void* pCreate(uint32_t type) {
  const auto* creator = reinterpret_cast<const SOverloadEntry*>(Record(type).creators);
  return reinterpret_cast<Creator>(creator->handler)();
}

TEST(ColourTypeRecordsTest, TheTwoRecordsCarryTheirNamesDescriptorsFlagsAndRoutines) {
  ASSERT_EQ(nDrawingInfo(30, 0), 2u);
  struct Row {
    uintptr_t name;
    const char* descriptor;
    uint32_t flags, typeIndex, properties;
  };
  const Row rows[] = {{80, "+:061:1:PNT:Couleur", 0x21000210, 0, 8}, {99, "+:061:4:PNT:Palette", 0xE1000210, 1, 0}};
  for (uint32_t t = 0; t < 2; ++t) {
    const STypeRecord& r = Record(t);
    EXPECT_EQ(r.name, rows[t].name);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.descriptor), rows[t].descriptor);
    EXPECT_EQ(r.flags, rows[t].flags);
    EXPECT_EQ(r.flags2, rows[t].typeIndex);
    EXPECT_EQ(r.reserved24[0], 2u);
    EXPECT_EQ(r.propertyCount, rows[t].properties);
    ASSERT_EQ(r.creatorCount, 1u);
    const auto* creator = reinterpret_cast<const SOverloadEntry*>(r.creators);
    EXPECT_EQ(creator->flags, 0x200u);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(creator->signature)[0], 0u);
    EXPECT_NE(r.assign, 0u);
    EXPECT_NE(r.release, 0u);
  }
  const auto* properties = reinterpret_cast<const SPropertyMemberRecord*>(Record(0).properties);
  const uint32_t flags[] = {0x202, 0x202, 0x202, 0x202, 0x002, 0x002, 0x002, 0x102};
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(properties[i].name, 81 + i);
    EXPECT_EQ(properties[i].flags, flags[i]);
    EXPECT_EQ(properties[i].valueType, 8u);
    EXPECT_NE(properties[i].getter, 0u);
    EXPECT_NE(properties[i].setter, 0u);
  }
}

TEST(ColourTypeRecordsTest, TheMachineHandsTheTypeHandlesToTheRecordsThatKeepThem) {
  reinterpret_cast<KeepHandle>(Record(0).registered)(0x1234);
  reinterpret_cast<KeepHandle>(Record(1).registered)(0x5678);
  EXPECT_EQ(nColourTypeHandle(), 0x1234u);
  EXPECT_EQ(nPaletteTypeHandle(), 0x5678u);
}

TEST(ColourTypeRecordsTest, AColourIsSetAssignedAndReleasedThroughItsRecord) {
  void* a = pCreate(0);
  void* b = pCreate(0);
  ASSERT_TRUE(a && b);
  const auto* properties = reinterpret_cast<const SPropertyMemberRecord*>(Record(0).properties);
  const auto set = [&](uint32_t order, int32_t value) {
    return reinterpret_cast<Setter>(properties[order - 1].setter)(a, &value, 0, nullptr);
  };
  EXPECT_TRUE(set(kPropertyRed, 300));
  EXPECT_TRUE(set(kPropertyAlpha, 100));
  EXPECT_EQ(CColourObject::pFrom(a)->nColour(), 44u);
  EXPECT_FALSE(reinterpret_cast<Setter>(properties[0].setter)(a, nullptr, 0, nullptr));
  EXPECT_TRUE(reinterpret_cast<Assign>(Record(0).assign)(b, a, nullptr, nullptr));
  EXPECT_EQ(CColourObject::pFrom(b)->nColour(), 44u);
  EXPECT_EQ(CColourObject::pFrom(b)->nAlpha(), 100);
  reinterpret_cast<Release>(Record(0).release)(b);
  EXPECT_EQ(CColourObject::pFrom(b)->nColour(), 0u);
  EXPECT_EQ(CColourObject::pFrom(b)->nAlpha(), 255);
  EXPECT_EQ(CColourObject::pFrom(a)->Release(), 0);
  EXPECT_EQ(CColourObject::pFrom(b)->Release(), 0);
  CColourObject::EmptyPool();
}

TEST(ColourTypeRecordsTest, APaletteIsCopiedAndEmptiedThroughItsRecordAndHoldsItsColoursByCount) {
  void* source = pCreate(1);
  void* target = pCreate(1);
  ASSERT_TRUE(source && target);
  CPaletteObject& from = *CPaletteObject::pFrom(source);
  ASSERT_EQ(from.Add(0), kPaletteDone);
  from.pAt(0)->Set(kPropertyColour, 0x123456);
  CColourObject* held = from.pAt(0);
  held->AddRef();
  EXPECT_TRUE(reinterpret_cast<Assign>(Record(1).assign)(target, source, nullptr, nullptr));
  ASSERT_EQ(CPaletteObject::pFrom(target)->nCount(), 1u);
  EXPECT_EQ(CPaletteObject::pFrom(target)->pAt(0)->nColour(), 0x123456u);
  EXPECT_NE(CPaletteObject::pFrom(target)->pAt(0), held);
  reinterpret_cast<Release>(Record(1).release)(source);
  EXPECT_EQ(from.nCount(), 0u);
  EXPECT_EQ(held->nColour(), 0x123456u);  // still held by its other count
  EXPECT_EQ(held->Release(), 0);
  EXPECT_EQ(from.Release(), 0);
  EXPECT_EQ(CPaletteObject::pFrom(target)->Release(), 0);
  CColourObject::EmptyPool();
}

}  // namespace
