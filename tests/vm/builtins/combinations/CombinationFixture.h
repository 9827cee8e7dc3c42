/*
 * Builds two small combination types and a resolved type reference for the tests, and plays the
 * library they belong to. The types get the fixture itself as their library, so number lookups,
 * name lookups and the description stream are answered from its own members. SetUp has an order to
 * keep: the style comes before the type linking to it, and the names are written before the
 * reference is resolved. TearDown undoes this in reverse, with the reference first.
 */
#pragma once
// A library of two combination types: "Style" {Gras, Italique, Souligné, and
// the composite GrasItalique}, where Gras and Souligné are incompatible, and
// "Ext", which links Style and adds Barré. Type reference 0 names Style with
// the names {Gras, Italique, Souligné, Fantôme}.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "vm/builtins/combinations/CombinationDescriptions.h"
#include "vm/builtins/combinations/CombinationTypeRefs.h"
#include "vm/builtins/combinations/CombinationValues.h"

namespace combinations {

class CCombinationTest : public ::testing::Test, public ICombinationLibrary, public ICombinationTypeFinder {
 protected:
  void SetUp() override {
    style = new CCombinationType(u"Style", this);
    AddItem(*style, u"Gras", 1, 1);
    AddItem(*style, u"Italique", 1, 2);
    AddItem(*style, u"Souligné", 1, 4);
    // The reference stays valid when more components are added, because each item lives in its own
    // allocation and only the pointer to it moves.
    CCombinationItemDesc& both = AddItem(*style, u"GrasItalique", 0, 0);
    // Each pair ends in a member index counted from 0, so these are Gras and Italique.
    both.composition = {{0, 0}, {0, 1}};
    // Two pairs of owner and member id: member 1 (Gras) against member 3 (Souligné), both of owner
    // 1. Unlike the composition, rules use ids, which count from 1.
    style->Rules().push_back({1, 1, 1, 3});
    ext = new CCombinationType(u"Ext", this);
    SCombinationComponent link;
    link.nKind = kCombinationComponentLink;
    // The number that pTypeByNumber answers with the style.
    link.nLinkedType = 0;
    ext->Components().push_back(std::move(link));
    AddItem(*ext, u"Barré", 0, 0);
    ASSERT_TRUE(bResolveMembers(*ext));
    // One name more than the style has members, so the reference also covers a name without a
    // counterpart. The list starts at position 0 of the stream, the offset given to the reference
    // below.
    WriteCombinationNameList(names, {u"Gras", u"Italique", u"Souligné", u"Fantôme"});
    ref = std::make_unique<CCombinationTypeRef>(u"Style", u"LIB", 0);
    ASSERT_TRUE(ref->bEnsureResolved(*this, 0, nullptr));
  }
  void TearDown() override {
    ref.reset();
    // The kept sets are dropped while both types still exist, before the types themselves are
    // released.
    style->ClearCachedSets();
    ext->ClearCachedSets();
    style->Release();
    ext->Release();
  }
  // Knows only the numbers 0 and 1; any other gives null.
  CCombinationType* pTypeByNumber(int32_t n) noexcept override { return n == 0 ? style : n == 1 ? ext : nullptr; }
  CCombinationTypeRef* pTypeRefByNumber(int32_t n) noexcept override { return n == 0 ? ref.get() : nullptr; }
  // Both names must match exactly. Ext cannot be found this way, only by its number.
  CCombinationType* pFindCombinationType(const std::u16string& library, const std::u16string& name) noexcept override {
    return library == u"LIB" && name == u"Style" ? style : nullptr;
  }
  CBinaryStream& DescriptionStream() noexcept override { return names; }

  static CCombinationItemDesc& AddItem(CCombinationType& type, const char16_t* name, int32_t nOwner, int32_t nValue) {
    SCombinationComponent component;
    component.pItem = std::make_unique<CCombinationItemDesc>();
    component.pItem->name = name;
    component.pItem->nOwnerId = nOwner;
    // Ids follow the position, starting at 1: the third item, Souligné, gets 3. A linked type
    // takes a position too, so Barré gets 2 in Ext.
    component.pItem->nMemberId = int32_t(type.Components().size()) + 1;
    // A value of 0 leaves the associated value unset, as for the composite and Barré.
    if (nValue)
      component.pItem->associated.SetInt32(nValue);
    type.Components().push_back(std::move(component));
    return *type.Components().back().pItem;
  }
  // A value of the type read from a text (unknown names refused).
  CCombinationValue Value(CCombinationType& type, const char16_t* text) {
    // The parts of the text are separated by "+", as in "Gras+Italique".
    CCombinationValue value(pCombinationFromText(type, text, u"+", 0, nullptr));
    EXPECT_NE(value.pSet(), nullptr) << "no value from the text";
    return value;
  }
  static std::u16string Text(const CCombinationValue& value) {
    std::u16string text;
    // Uses the same separator as Value, so a text can be compared after a round trip. The empty
    // combination gives an empty text.
    nCombinationToText(value, &text, u"+", u"");
    return text;
  }

  CCombinationType* style = nullptr;
  CCombinationType* ext = nullptr;
  CBinaryStream names;
  std::unique_ptr<CCombinationTypeRef> ref;
};

}  // namespace combinations
