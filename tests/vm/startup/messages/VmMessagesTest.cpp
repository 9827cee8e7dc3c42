#include <gtest/gtest.h>

#include <string>

#include "common/component/ProtocolRecords.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/VmErrorTable.h"
#include "common/strings/CRefString.h"
#include "vm/startup/messages/VmMessageTexts.h"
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

TEST(VmMessageTexts, AreSortedByNumberWithoutRepeats) {
  const auto texts = VmMessageTexts();
  for (size_t i = 1; i < texts.size(); ++i)
    EXPECT_LT(texts[i - 1].number, texts[i].number) << "row " << i << ": the table is searched by halving";
}

TEST_F(VmMessages, EveryErrorOfTheMachineHasAText) {
  for (uint32_t i = 0; i < gnVmErrorDefCount; ++i) {
    std::u16string text;
    EXPECT_TRUE(bVmMessageText(gstVmErrorDef[i].message, text) && !text.empty())
        << "error " << gstVmErrorDef[i].id << " lacks message " << gstVmErrorDef[i].message;
  }
}

// Errors raised with the argument words their raisers pass: the message
// names the thing concerned and no insert is left unfilled.
uintptr_t Word(const char16_t* text) { return reinterpret_cast<uintptr_t>(text); }
uintptr_t Word(int32_t number) { return uintptr_t(uint32_t(number)); }

struct SRaised {
  uint32_t id;
  uintptr_t words[4];
  const char16_t* expected;
};

TEST_F(VmMessages, ErrorsShowTheirInserts) {
  const SRaised cases[] = {
      {1027, {Word(u"Calcule")}, u"La procédure <Calcule> est inconnue."},
      {1059, {Word(u"Client.Nom")}, u"Le nom <Client.Nom> ne désigne aucun élément connu."},
      {1125, {Word(7)}, u"Le chronomètre 7 est inconnu."},
      {1199, {Word(4), Word(3)}, u"L'indice 4 est hors des limites (de 1 à 3)."},
      {2304, {Word(1), Word(2), Word(5)},
       u"L'indice de la dimension 1 doit être compris entre 1 et 2 (indice donné : 5)."},
      {1095, {Word(u"Largeur"), Word(-4), Word(0), Word(100)},
       u"La valeur -4 de <Largeur> est hors de la plage autorisée (de 0 à 100)."},
      {3006, {Word(u"kp200a"), Word(u"kp200b"), Word(12)},
       u"Le composant <kp200b> ne peut pas prendre la place 12 déjà occupée par <kp200a>."},
      {1003, {Word(u"Somme"), Word(2), Word(3)}, u"La procédure <Somme> attend 2 paramètres, 3 ont été passés."},
      {1085, {}, u"Division par zéro."},
  };
  for (const SRaised& c : cases) {
    CXError error;
    error.SetError(VmModuleInfo(), c.id, c.words[0], c.words[1], c.words[2], c.words[3]);
    EXPECT_EQ(std::u16string(error.pszMessage), c.expected) << "error " << c.id;
    EXPECT_EQ(error.nShownCode, int32_t(c.id));
    EXPECT_EQ(error.pszDebug, nullptr) << "error " << c.id << ": its message is found";
  }
}

}  // namespace
