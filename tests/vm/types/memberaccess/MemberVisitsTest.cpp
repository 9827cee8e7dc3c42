// Walks that hand members to visitors, the binary instance form, and
// members bound in place without a variable object.
#include "vm/types/memberaccess/MemberVisits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/text/NameKey.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/memberaccess/MemberLookup.h"

using namespace testclasses;

namespace {

// Records each call as one line: what, class, offset of the address from the data base.
class CRecorder final : public IMemberVisitor, public ILayoutVisitor {
 public:
  // Addresses are logged relative to this pointer, which makes the lines independent of where the
  // instance lies in memory.
  explicit CRecorder(uint8_t* base) : m_pBase(base) {}
  bool bBeginInstance(CMemberScope* s, uint8_t* d, uint32_t) noexcept override { return Log(u"instance", s, d); }
  bool bEndInstance(CMemberScope* s) noexcept override { return Log(u"end instance", s, m_pBase); }
  bool bBeginPart(CMemberScope* s, uint8_t* d, uint32_t) noexcept override { return Log(u"part", s, d); }
  // The instance walk hands over a base but does not enter it; the visitor starts the walk of the
  // base's part itself. Its result is passed on, so a stop inside a base ends the outer walk too.
  bool bBase(CMemberScope* b, uint8_t* d, uint32_t mode) noexcept override {
    return Log(u"base", b, d) && bWalkClassPart(b, *this, d, mode);
  }
  // One override serves both interfaces, as both walks announce the members with this call. It
  // gets no address, so the base pointer is logged and shows as @0.
  bool bBeginMembers(CMemberScope* s) noexcept override { return Log(u"members", s, m_pBase); }
  bool bMember(CMemberScope* s, uint32_t i, uint8_t* a) noexcept override {
    // The member is logged before it is compared with stopAt, so the one that ends the walk is
    // still the last line.
    return Log(s->m_variables[i]->name.c_str(), s, a) && stopAt != s->m_variables[i]->name;
  }
  bool bEndPart(CMemberScope* s) noexcept override { return Log(u"end", s, m_pBase); }

  bool bBegin(CMemberScope* s, uint32_t offset) noexcept override { return Log(u"layout", s, m_pBase + offset); }
  // The layout walk's base is noted without entering it, so Base's own member Id is missing from
  // the expected layout lines.
  bool bBase(uint32_t, CMemberScope* b, uint32_t offset) noexcept override { return Log(u"base", b, m_pBase + offset); }
  bool bMember(uint32_t i, uint32_t offset) noexcept override {
    return Log(u"member " + std::u16string(1, char16_t(u'0' + i)), nullptr, m_pBase + offset);
  }

  std::vector<std::u16string> lines;
  std::u16string stopAt;

 private:
  // The offset becomes one character, '0' plus the offset: 4 shows as 4, 24 as H and 28 as L. The
  // result is true each time, so a visitor method stops a walk just through a condition of its
  // own.
  bool Log(const std::u16string& what, CMemberScope* s, uint8_t* at) {
    std::u16string line = what;
    if (s) line += u" " + s->Name();
    line += u" @" + std::u16string(1, char16_t(u'0' + (at - m_pBase)));
    lines.push_back(line);
    return true;
  }
  uint8_t* m_pBase;
};

class MemberVisits : public ::testing::Test {
 protected:
  void SetUp() override {
    base = NewClass(u"Base");
    AddVariable(base, u"Id", 0);
    Finish(base);
    shape = NewClass(u"Shape", {base});
    AddVariable(shape, u"Side", 0);
    AddVariable(shape, u"Count", 0, 0x42);  // static: never walked
    CVariableEntry* later = AddVariable(shape, u"Later", 4);
    // The attribute takes Later out of mode 0 and puts it into mode 1, which lets the tests tell
    // the two modes apart.
    later->pAttributes = testattributes::MakeList({{kAttrSerialiseMode, u""}});
    Finish(shape);
    instance = CInstance::pNew(shape);
  }
  void TearDown() override {
    CInstance::Release(instance, 0, nullptr, nullptr);
    Free({shape, base});
  }
  CClassDescription* base = nullptr;
  CClassDescription* shape = nullptr;
  CInstance* instance = nullptr;
};

TEST_F(MemberVisits, InstanceWalkVisitsBasesFirstAndOnlyTheMembersOfTheMode) {
  uint8_t* data = instance->pDataBase();
  CRecorder mode0(data);
  ASSERT_TRUE(bWalkInstance(shape, mode0, data, 0));
  // Data displacement 24 (shown as '0' + 24); Side lies after the 4-byte base part.
  const std::vector<std::u16string> expected = {
      u"instance Shape @0", u"part Shape @H",  u"base Base @H",  u"part Base @H",     u"members Base @0",
      u"Id Base @H",        u"end Base @0",    u"members Shape @0", u"Side Shape @L", u"end Shape @0",
      u"end instance Shape @0"};
  EXPECT_EQ(mode0.lines, expected);

  CRecorder mode1(data);
  // The part is walked from the data base itself, without the displacement of 24. Later therefore
  // shows as @8: 4 bytes of the base part plus its own offset 4.
  ASSERT_TRUE(bWalkClassPart(shape, mode1, data, 1));
  EXPECT_NE(std::find(mode1.lines.begin(), mode1.lines.end(), u"Later Shape @8"), mode1.lines.end());
  EXPECT_EQ(std::find(mode1.lines.begin(), mode1.lines.end(), u"Side Shape @4"), mode1.lines.end());

  CRecorder stopped(data);
  // Id lies in the base, so the stop has to travel from the base's walk through bBase to the outer
  // one. No end lines may follow it.
  stopped.stopAt = u"Id";
  EXPECT_FALSE(bWalkInstance(shape, stopped, data, 0));
  EXPECT_EQ(stopped.lines.back(), u"Id Base @H");
}

TEST_F(MemberVisits, LayoutWalkGivesOffsetsOfBasesAndMembers) {
  // This walk gives offsets and touches no data, so one byte is enough as an origin. Starting at 1
  // puts Shape and Base at 1 and member 0, Side, at 1 + 4 + 0 = 5. The static Count and the mode 1
  // member Later are left out.
  uint8_t origin[1] = {};
  CRecorder layout(origin);
  ASSERT_TRUE(bWalkLayout(shape, layout, 1));
  const std::vector<std::u16string> expected = {u"layout Shape @1", u"base Base @1", u"members Shape @0",
                                                u"member 0 @5"};
  EXPECT_EQ(layout.lines, expected);
}

TEST_F(MemberVisits, BinaryFormNamesTheClassAndItsBasesInSizedBlocks) {
  CBinaryStream stream;
  ASSERT_EQ(pWriteInstance(shape, stream, instance->pDataBase()), nullptr);
  CBinaryStream head;  // outer block size, class name, base count, base block size, base name, its base count
  // The block sizes are written as 0 just to hold their place; the comparisons below skip those
  // four bytes in both blocks.
  head.WriteInt32(0);
  head.WriteStringRecord(u"Shape");
  head.WriteInt32(1);
  head.WriteInt32(0);
  // The size written last takes the final four bytes so far, so its position is the current size
  // less 4.
  const uint32_t baseBlockAt = head.nSize() - 4;
  head.WriteStringRecord(u"Base");
  head.WriteInt32(0);
  // The comparisons read up to the head's length from the stream, so a shorter stream must end the
  // test here.
  ASSERT_GT(stream.nSize(), head.nSize());
  const uint8_t* bytes = stream.pData();
  auto u32 = [&](uint32_t at) { return uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24); };
  // The outer size may count its own four bytes or leave them out; either reading is accepted.
  EXPECT_EQ(u32(0) + 4 == stream.nSize() || u32(0) == stream.nSize(), true);
  EXPECT_TRUE(std::equal(head.pData() + 4, head.pData() + baseBlockAt, bytes + 4));
  EXPECT_TRUE(std::equal(head.pData() + baseBlockAt + 4, head.pData() + head.nSize(), bytes + baseBlockAt + 4));
  // Two member blocks ("ID" in the base, "SIDE" in the class) and two empty blocks close the parts.
  const std::string text(reinterpret_cast<const char*>(bytes), stream.nSize());
  // Member names stand in upper case in the stream, unlike the class names. Later is missing
  // because of its serialise mode and Count because it is static.
  EXPECT_NE(text.find("SIDE"), std::string::npos);
  EXPECT_EQ(text.find("LATER"), std::string::npos);
  EXPECT_EQ(text.find("COUNT"), std::string::npos);
}

TEST_F(MemberVisits, TreeGetsEveryInstanceMemberBasesFirstUnderTheParent) {
  struct CTree final : IMemberTree {
    void* pAdd(uint8_t*, const CValueType&, const char16_t* name) noexcept override {
      names.push_back(name);
      return &names.back();
    }
    void Attach(void*, void* parent) noexcept override { attached += parent != nullptr; }
    std::vector<std::u16string> names;
    int attached = 0;
  } tree;
  // The handles that pAdd returns point into this vector. Room for 8 names, with 3 added, keeps it
  // from moving them to new storage.
  tree.names.reserve(8);
  int parent = 0;
  // The function takes the address of the data itself, so the displacement of 24 is added here.
  // Later is included, as this walk does not sort members by mode, while the static Count is not.
  AddMembersToTree(shape, tree, instance->pDataBase() + 24, &parent);
  EXPECT_EQ(tree.names, (std::vector<std::u16string>{u"Id", u"Side", u"Later"}));
  EXPECT_EQ(tree.attached, 3);
}

TEST_F(MemberVisits, BindingGivesTheMemberStorageWithoutAVariable) {
  CObjectRef ref;
  ref.SetInstance(instance, nullptr, kRefModeNone);
  CNameKey key;
  key.source = u"id";
  UpdateNameKey(key);
  SMemberBinding binding;
  ASSERT_TRUE(bBindMemberVariable(ref, key, &binding, nullptr, false));
  // Id has offset 0 in Base, whose part comes first in Shape, so its storage is the very start of
  // the data.
  EXPECT_EQ(binding.pStorage, instance->pDataBase() + 24);
  EXPECT_EQ(binding.pEntry, base->m_variables[0]);
  EXPECT_NE(binding.pOwner, nullptr);

  key.source = u"Count";
  // The key has to be updated after each change of the source text, before the next lookup uses
  // it.
  UpdateNameKey(key);
  CXError error;
  EXPECT_FALSE(bBindMemberVariable(ref, key, &binding, &error, false));
  // The static member gets a code of its own, which sets it apart from a name that does not exist,
  // reported as 2405 below.
  EXPECT_EQ(error.nCode, 2417);
  key.source = u"Nothing";
  UpdateNameKey(key);
  CXError missing;
  EXPECT_FALSE(bBindMemberVariable(ref, key, &binding, &missing, true));
  EXPECT_EQ(missing.nCode, 2405);
}

}  // namespace
