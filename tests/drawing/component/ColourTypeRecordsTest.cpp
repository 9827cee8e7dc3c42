// The records of the "Couleur" and "Palette" types as the machine reads
// them through InfoComposante, and the routines they name: creators with
// one count, assignment, release of the contents, the kept type handles
// and the colour's property setters; the palette's element access, a list
// of colours that the machine indexes and edits through its face.
#include <gtest/gtest.h>

#include <cstring>

#include "common/component/ListCollectionFace.h"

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

// Query 29 answers the address of a table of record pointers, indexed from 0: 0 is the colour, 1
// the palette. The index is not checked, so it must stay below the 2 that query 30 gives.
const STypeRecord& Record(uint32_t type) {
  return *reinterpret_cast<const STypeRecord* const*>(nDrawingInfo(29, 0))[type];
}

// Runs the record's first creator through its handler, which must match the Creator signature. The
// new object carries one count that belongs to the caller, so each object made here needs a
// Release of its own.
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
    // An ASSERT, because the lines below read the first creator entry without a further check.
    ASSERT_EQ(r.creatorCount, 1u);
    const auto* creator = reinterpret_cast<const SOverloadEntry*>(r.creators);
    EXPECT_EQ(creator->flags, 0x200u);
    // The signature begins with 0, in keeping with pCreate, which calls the handler without
    // arguments.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(creator->signature)[0], 0u);
    EXPECT_NE(r.assign, 0u);
    EXPECT_NE(r.release, 0u);
  }
  // The eight members are named 81 to 88, straight after the type's own name 80. Their order
  // matters beyond this check: the setters are found by position.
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
  // Two different handles, both read only after the second call, so a routine that stored into the
  // other type's place would show.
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
  // Property numbers count from 1, so number n is entry n - 1. The value goes in by address, and
  // the target is a each time.
  const auto set = [&](uint32_t order, int32_t value) {
    return reinterpret_cast<Setter>(properties[order - 1].setter)(a, &value, 0, nullptr);
  };
  // Only the low eight bits of a component are kept: 300 - 256 = 44. Red is the lowest byte of the
  // colour, so the whole colour reads 44, and alpha is kept outside it.
  EXPECT_TRUE(set(kPropertyRed, 300));
  EXPECT_TRUE(set(kPropertyAlpha, 100));
  EXPECT_EQ(CColourObject::pFrom(a)->nColour(), 44u);
  // A null value is refused with false, and the 44 set before survives, as the copy below shows.
  EXPECT_FALSE(reinterpret_cast<Setter>(properties[0].setter)(a, nullptr, 0, nullptr));
  // The target comes first and the source second. Colour and alpha are both copied.
  EXPECT_TRUE(reinterpret_cast<Assign>(Record(0).assign)(b, a, nullptr, nullptr));
  EXPECT_EQ(CColourObject::pFrom(b)->nColour(), 44u);
  EXPECT_EQ(CColourObject::pFrom(b)->nAlpha(), 100);
  // Release of the contents is not the end of the object: b goes back to colour 0 and alpha 255,
  // stays readable, and still needs its own Release below.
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
  // pAt hands out the colour without a count, so the test adds one before the palette is emptied;
  // otherwise held would dangle.
  CColourObject* held = from.pAt(0);
  held->AddRef();
  // The copy is deep: the target gets a colour object of its own with the same value, not a second
  // count on the source's.
  EXPECT_TRUE(reinterpret_cast<Assign>(Record(1).assign)(target, source, nullptr, nullptr));
  ASSERT_EQ(CPaletteObject::pFrom(target)->nCount(), 1u);
  EXPECT_EQ(CPaletteObject::pFrom(target)->pAt(0)->nColour(), 0x123456u);
  EXPECT_NE(CPaletteObject::pFrom(target)->pAt(0), held);
  // Emptying gives back the palette's count on the colour, taking it from 2 to 1. That is why held
  // can still be read and its Release answers 0.
  reinterpret_cast<Release>(Record(1).release)(source);
  EXPECT_EQ(from.nCount(), 0u);
  EXPECT_EQ(held->nColour(), 0x123456u);  // still held by its other count
  EXPECT_EQ(held->Release(), 0);
  EXPECT_EQ(from.Release(), 0);
  EXPECT_EQ(CPaletteObject::pFrom(target)->Release(), 0);
  CColourObject::EmptyPool();
}

// The palette's one member record is its element access: a list (kind 4)
// of "Couleur" objects (the type's place 2 in the descriptor table), whose
// accessor hands out the palette's list face with a count. Through the
// face a new colour copies the given one, an element comes with a count of
// its own, and places outside the list give nothing.
TEST(ColourTypeRecordsTest, ThePalettesElementsAreAListOfColoursReachedThroughItsFace) {
  const STypeRecord& record = Record(1);
  ASSERT_EQ(record.operationCount, 1u);
  const auto& member = *reinterpret_cast<const SOperationMemberRecord*>(record.operations);
  EXPECT_EQ(member.name, 100u);
  EXPECT_EQ(member.flags, 0xE1000210u);
  EXPECT_EQ(member.flags2, 1u);
  EXPECT_EQ(member.kind, 4u);
  // The high 16 bits are a place counted from 1 in the descriptor table: 0x2006F >> 16 is 2, so
  // the entry read below is index 1.
  EXPECT_EQ(member.valueType, 0x2006Fu);
  EXPECT_STREQ(TypeDescriptorTable()[(member.valueType >> 16) - 1], "+:061:1:PNT:Couleur");
  EXPECT_EQ(Record(0).operationCount, 0u);

  void* palette = pCreate(1);
  ASSERT_NE(palette, nullptr);
  // The handler's result is cast from void* with no adjustment, so it has to be the address of the
  // list face itself.
  auto* face = static_cast<IListCollectionFace*>(reinterpret_cast<void* (*)(void*)>(member.handler)(palette));
  ASSERT_NE(face, nullptr);
  void* colour = pCreate(0);
  CColourObject::pFrom(colour)->Set(kPropertyColour, 0x0000FF);
  CColourObject::pFrom(colour)->Set(kPropertyAlpha, 9);
  // After the three insertions place 0 holds a copy, place 1 the new colour and place 2 the
  // appended copy, since an insertion at 0 pushes the others back.
  ASSERT_TRUE(face->bInsertNew(0));
  ASSERT_TRUE(face->bInsertCopy(0, colour));
  ASSERT_TRUE(face->bInsertCopy(7, colour));  // past the end appends
  EXPECT_EQ(face->nElementCount(), 3);
  void* first = face->pElement(0);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, colour);
  EXPECT_EQ(CColourObject::pFrom(first)->nColour(), 0x0000FFu);
  EXPECT_EQ(CColourObject::pFrom(first)->nAlpha(), 9);
  // The list holds one count and pElement adds another, so giving back the caller's leaves 1.
  EXPECT_EQ(CColourObject::pFrom(face->pElement(2))->Release(), 1) << "the element came with a count";
  for (int32_t outside : {-1, 3})
    EXPECT_EQ(face->pElement(outside), nullptr) << outside;
  // Removal is stricter than insertion: place 3 of three elements is refused here, whereas an
  // insertion past the end appends. Negative places are refused by both.
  EXPECT_FALSE(face->bRemoveElement(3));
  EXPECT_FALSE(face->bRemoveElement(-1));
  EXPECT_FALSE(face->bInsertNew(-1));
  // Takes away the list's count on first; the one that came with pElement(0) keeps it readable
  // until the Release below.
  EXPECT_TRUE(face->bRemoveElement(0));
  EXPECT_EQ(CColourObject::pFrom(first)->nColour(), 0x0000FFu) << "still held by its other count";
  EXPECT_EQ(CColourObject::pFrom(first)->Release(), 0);
  face->Clear();
  EXPECT_EQ(face->nElementCount(), 0);
  // The face shares its count with the palette: one from the creator and one from the accessor, so
  // 1 is left here and the palette's own Release brings it to 0.
  EXPECT_EQ(face->Release(), 1);
  EXPECT_EQ(CPaletteObject::pFrom(palette)->Release(), 0);
  EXPECT_EQ(CColourObject::pFrom(colour)->Release(), 0);
  CColourObject::EmptyPool();
}

}  // namespace
