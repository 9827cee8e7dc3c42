// The step of a name after ":" over the readings of a pass: a name the
// code does not know, the placeholder of a pushed WITH subject, a member
// read by name, an array element, a global member, a parameter of the
// routine's list, a computed element and a call make their value the current
// object (75) and read the member from it by name (49); a reading without
// members leaves nothing, and the step reports 508 one column before the
// name.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/ListCode.h"
#include "compiler/designators/NameCalls.h"
#include "compiler/designators/SubscriptSteps.h"
#include "compiler/designators/PathSteps.h"
#include "compiler/messages/CompileMessage.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/statements/With.h"
#include "tests/compiler/codegen/GeneratorFixture.h"

namespace {

class ColonMemberStepTest : public GeneratorFixture {};

std::vector<int32_t> Kinds(const CInstrList& list) {
  std::vector<int32_t> kinds;
  for (int32_t i = 0; i < list.nCount(); ++i) kinds.push_back(list.Entry(i).nKind);
  return kinds;
}

TEST_F(ColonMemberStepTest, TheMemberIsReadByNameFromTheValueMadeCurrent) {
  char16_t text[] = u"Nom";
  const CLeaf name{{4, 6, 4, 9}, text, 0, nullptr};
  const CLeaf at{{4, 5, 4, 9}, text, 0, nullptr};
  const struct {
    const char* what;
    bool pushed;
    int32_t kind;  // of the reading before ":"
    const char16_t* written;
    std::vector<int32_t> kinds;  // the chosen reading's, or none
  } rows[] = {
      {"pushed subject", true, IK_IMPLICIT_NAME, u"", {IK_SKIP_TO, IK_IMPLICIT_NAME, IK_INSTANCE, IK_MEMBER_BY_NAME}},
      {"unknown name", false, IK_IMPLICIT_NAME, u"Fen", {IK_IMPLICIT_NAME, IK_INSTANCE, IK_MEMBER_BY_NAME}},
      {"member by name", false, IK_MEMBER_BY_NAME, u"f", {IK_MEMBER_BY_NAME, IK_INSTANCE, IK_MEMBER_BY_NAME}},
      {"array element", false, IK_ARRAY_ELEMENT, u"t", {IK_ARRAY_ELEMENT, IK_INSTANCE, IK_MEMBER_BY_NAME}},
      {"procedure call", false, IK_NAME_CALL, u"f", {IK_NAME_CALL, IK_INSTANCE, IK_MEMBER_BY_NAME}},
      {"element procedure call", false, IK_INTERNAL_PROCEDURE_CALL, u"f",
       {IK_INTERNAL_PROCEDURE_CALL, IK_INSTANCE, IK_MEMBER_BY_NAME}},
      {"global member", false, IK_NAMED_ELEMENT_239, u"g", {IK_NAMED_ELEMENT_239, IK_INSTANCE, IK_MEMBER_BY_NAME}},
      {"parameter of the list", false, IK_ARGUMENT_REFERENCE, u"MesParam\u00E8tres",
       {IK_ARGUMENT_REFERENCE, IK_INSTANCE, IK_MEMBER_BY_NAME}},
      {"computed element", false, IK_EXPRESSION_PAIR, u"", {IK_EXPRESSION_PAIR, IK_INSTANCE, IK_MEMBER_BY_NAME}},
      {"constant", false, IK_CONSTANT, nullptr, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    CCandidateSet set;
    CInstrList* list = set.NewCandidate();
    ASSERT_NE(list, nullptr);
    if (row.pushed) AppendSkipInstruction(*list, IK_SKIP_TO, 1, nullptr);
    AppendInstruction(*list, row.kind, row.written, nullptr);
    const bool admitted = ResolveColonMemberStep(generator, name, at, set);
    EXPECT_EQ(admitted, !row.kinds.empty());
    if (!admitted) {
      ASSERT_NE(set.pError(), nullptr);
      EXPECT_EQ(set.pError()->nNumber(), kErrUnknownColonMember);
      continue;
    }
    ASSERT_EQ(set.Candidates().size(), 1u);
    const CInstrList& reading = *set.Candidates().front();
    EXPECT_EQ(Kinds(reading), row.kinds);
    EXPECT_EQ(reading.pCurrentEntry()->pszName, u"Nom");
    // A call's result is read as a value for its member.
    if (row.kind == IK_NAME_CALL || row.kind == IK_INTERNAL_PROCEDURE_CALL) {
      EXPECT_NE(reading.Entry(reading.nCount() - 3).nFlags & 0x2, 0u);
    }
  }
}

// A watch's global member before ":" is made the current object (58)
// and its member is read from it (82).
TEST_F(ColonMemberStepTest, AGlobalMembersValueIsMadeCurrentBeforeItsMember) {
  CCandidateSet set;
  CInstrList* list = set.NewCandidate();
  ASSERT_NE(list, nullptr);
  AppendInstruction(*list, IK_NAMED_ELEMENT_239, u"g", nullptr);
  AppendInstruction(*list, IK_INSTANCE, u"", nullptr);
  AppendInstruction(*list, IK_MEMBER_BY_NAME, u"Nom", nullptr);
  EmitValueForm(generator, list, 0);
  const std::vector<uint8_t> code(Code(), Code() + CodeLength());
  ASSERT_GE(code.size(), 2u);
  EXPECT_EQ(code[0], 239);
  EXPECT_EQ(code[1], 0);
  const auto current = std::find(code.begin(), code.end(), uint8_t{58});
  ASSERT_NE(current, code.end());
  ASSERT_NE(current + 1, code.end());
  EXPECT_EQ(current[1], 82);
}

}  // namespace
