// WITH compiled by the run-time compiler as the body of a procedure and
// read back by the machine's module reader: a subject the code pushes is
// written once (103) and dropped at the block's end and by every exit that
// leaves the block (110); a member ":Nom" is read by name from the subject
// (104); what cannot be a subject, and a member outside WITH, are refused
// where they stand. Their runs are in the language suite.
#include <algorithm>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class WithBlockTest : public CompiledModuleFixture {
 protected:
  CCodeModule* pCompileBody(const std::u16string& source, std::u16string& message) {
    return CompiledModuleFixture::pCompileBody(u"PROC_With", source, message);
  }
  std::vector<uint8_t> Code(const std::u16string& source) { return BodyCode(u"PROC_With", source); }
};

bool bHas(const std::vector<uint8_t>& code, const std::vector<uint8_t>& part) {
  return std::search(code.begin(), code.end(), part.begin(), part.end()) != code.end();
}

const std::u16string kSubject = u"v est un variant\r\n";

TEST_F(WithBlockTest, APushedSubjectIsWrittenOnceAndDroppedByEachExit) {
  struct Row {
    const char16_t* source;
    std::vector<uint8_t> code;  // after the declaration of v (84 1 0 0)
  };
  const Row rows[] = {
      // v's value, 103, the empty block, 110, STOP.
      {u"AVEC v\r\nFIN\r\nSTOP", {157, 0, 0, 103, 110, 240, 0, 0}},
      // BREAK drops the subject (110) before its jump, which passes over
      // the block's own 110 and the loop's jump back.
      {u"BOUCLE\r\nWITH v\r\nBREAK\r\nEND\r\nFIN\r\nSTOP",
       {157, 0, 0, 103, 110, 20, 6, 0, 0, 0, 110, 20, 240, 255, 255, 255, 20, 0, 0, 0, 0, 240, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const std::vector<uint8_t> code = Code(kSubject + row.source);
    ASSERT_GE(code.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(code.begin() + 4, code.end()), row.code);
  }
}

// ":Nom" in the block: the subject (104) made the current object (58),
// then its member by name, read (82), written (99 ... 37) or called as a
// method (105); after the block the member has no subject.
TEST_F(WithBlockTest, AMemberIsReadByNameFromTheSubject) {
  const struct {
    const char16_t* source;
    std::vector<uint8_t> member;
  } rows[] = {
      {u"v est un variant\r\nAVEC v\r\nx est un variant = :Nom\r\nFIN\r\nSTOP", {104, 58, 82}},
      {u"v est un variant\r\nAVEC v\r\n:Nom = 2\r\nFIN\r\nSTOP", {104, 58, 99}},
      {u"v est un variant\r\nAVEC v\r\n:Nom += 2\r\nFIN\r\nSTOP", {104, 58, 99}},
      {u"v est un variant\r\nAVEC v\r\n:Range(1)\r\nFIN\r\nSTOP", {104, 58, 105}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    EXPECT_TRUE(bHas(Code(row.source), row.member));
  }
  EXPECT_TRUE(bHas(Code(kSubject + u"AVEC v\r\nx est un variant = :Nom\r\nFIN\r\nSTOP"), {158, 1, 0, 110}));
}

TEST_F(WithBlockTest, WhatCannotBeASubjectIsRefusedWhereItStands) {
  const struct {
    const char16_t* source;
    const char16_t* message;
  } rows[] = {
      {u"n est un entier\r\nAVEC n\r\nFIN", u"Cette valeur ne peut pas être le sujet de AVEC (3,6)"},
      {u"AVEC v\r\nFIN\r\nx est un variant = :Nom", u"Aucun sujet de AVEC ne donne ce membre (4,21)"},
      // A GOTO may leave a subject pushed, never enter one.
      {u"GOTO dedans\r\nAVEC v\r\ndedans:\r\nFIN", u"l'étiquette dedans (2,6)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileBody(kSubject + row.source, message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_NE(message.find(row.message), std::u16string::npos) << Utf16ToUtf8(message);
  }
}

}  // namespace
