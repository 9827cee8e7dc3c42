#include <gtest/gtest.h>

#include <string>

#include "common/component/ProtocolRecords.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "vm/startup/messages/VmMessages.h"

namespace {

class VmMessages : public ::testing::Test {
 protected:
  void SetUp() override { InstallVmMessages(); }
  void TearDown() override {
    ReleaseVmMessages();
    SetVmModuleInfo(nullptr);
  }
  uint32_t Query(uint32_t number, char16_t* buffer, uint32_t length) {
    MessageTextRequest request{sizeof request, number, buffer, length, 0};
    int32_t answer = nVmComponentCommand(kCommandGetMessageText, reinterpret_cast<uintptr_t>(&request));
    EXPECT_EQ(uint32_t(answer), request.result);
    return request.result;
  }
};

TEST_F(VmMessages, AnswersTheTextQueryCutToTheBuffer) {
  char16_t buffer[64];
  EXPECT_GT(Query(33005, buffer, 64), 0u);
  EXPECT_EQ(std::u16string(buffer).substr(0, 13), u"Le composant ");
  char16_t one[1] = {u'x'};
  EXPECT_EQ(Query(33005, one, 1), 0u);
  EXPECT_EQ(one[0], 0) << "a buffer of one character receives only the terminator";
  EXPECT_EQ(Query(1, buffer, 64), 0u) << "an unknown number";
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(VmMessages, AnswersKindsAndRefusesTheCallbackCommand) {
  EXPECT_EQ(nVmComponentCommand(kCommandGetMessageKind, 33005), 0);
  EXPECT_EQ(nVmComponentCommand(kCommandGetMessageKind, 1), -1);
  EXPECT_EQ(nVmComponentCommand(kCommandMessageCallback, 1234), 0) << "the machine keeps no callback of its own";
  EXPECT_EQ(nVmComponentCommand(99, 0), 0);
}

TEST_F(VmMessages, TheTranslationPathIsSetAndCleared) {
  EXPECT_EQ(nVmComponentCommand(kCommandManagerText, reinterpret_cast<uintptr_t>(u"/no/such.kmf")), 1);
  EXPECT_EQ(VmTranslationPath(), u"/no/such.kmf");
  char16_t buffer[64];
  EXPECT_GT(Query(33005, buffer, 64), 0u) << "an unreadable file falls back to the table";
  EXPECT_EQ(nVmComponentCommand(kCommandManagerText, reinterpret_cast<uintptr_t>(u"")), 1);
  EXPECT_TRUE(VmTranslationPath().empty());
}

TEST_F(VmMessages, FormatsMessagesWithNumberedInserts) {
  std::u16string text = u"old";
  ASSERT_TRUE(bFormatVmMessage(33013, &text, u"kv200zrm", u"Kelvara Windows CE ARM"));
  EXPECT_EQ(text, u"Le composant <kv200zrm> n'est pas disponible sur la plateforme Kelvara Windows CE ARM.");
  EXPECT_FALSE(bFormatVmMessage(1, &text));
  EXPECT_TRUE(text.empty());
  CRefString shared;
  ASSERT_TRUE(bVmMessageText(33007, &shared));
  EXPECT_EQ(std::u16string(shared.pszGet()), u"La liste des biblioth\u00E8ques est invalide.");
  EXPECT_FALSE(bVmMessageText(1, &shared));
  EXPECT_TRUE(shared.bIsNull());
}

TEST_F(VmMessages, ErrorsOfTheMachineCarryTheirTexts) {
  CXError error;
  error.SetError(VmModuleInfo(), 3005, 23);
  EXPECT_EQ(std::u16string(error.pszMessage), u"Le composant num\u00E9ro 23 est inconnu.");
  // A component asked for by name has its own number and text.
  CXError byName;
  byName.SetError(VmModuleInfo(), 3103, u"Compta");
  EXPECT_EQ(std::u16string(byName.pszMessage), u"Le composant <Compta> est introuvable.");
}

}  // namespace
