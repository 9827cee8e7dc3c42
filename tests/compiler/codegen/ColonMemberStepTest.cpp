// The step of a name after ":" over the readings of a pass: a name the
// code does not know, and the placeholder of a pushed WITH subject, make
// their value the current object (75) and read the member from it by name
// (49); a reading without members leaves nothing, and the step reports
// 508 one column before the name.
#include <gtest/gtest.h>

#include <vector>

#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/InstrEdits.h"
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
    const char16_t* written;
    std::vector<int32_t> kinds;  // the chosen reading's, or none
  } rows[] = {
      {"pushed subject", true, u"", {IK_SKIP_TO, IK_IMPLICIT_NAME, IK_INSTANCE, IK_MEMBER_BY_NAME}},
      {"unknown name", false, u"Fen", {IK_IMPLICIT_NAME, IK_INSTANCE, IK_MEMBER_BY_NAME}},
      {"constant", false, nullptr, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    CCandidateSet set;
    CInstrList* list = set.NewCandidate();
    ASSERT_NE(list, nullptr);
    if (row.pushed) AppendSkipInstruction(*list, IK_SKIP_TO, 1, nullptr);
    AppendInstruction(*list, row.written ? IK_IMPLICIT_NAME : IK_CONSTANT, row.written, nullptr);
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
  }
}

}  // namespace
