// Names found nowhere: the message an unknown name gets (a name the
// language no longer has, a reserved word, an unknown identifier), and what
// the end of a designator makes of a lone unfinished reading where names
// are, or are not, declared implicitly.
#include <gtest/gtest.h>

#include <string>

#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/NameResolver.h"
#include "compiler/designators/UnknownNames.h"
#include "compiler/messages/CompileMessage.h"
#include "tests/compiler/codegen/GeneratorFixture.h"

namespace {

// Holds a made message for the test's duration.
struct Held {
  ICompileMessage* message;
  // A reference is taken here and given back in the destructor, so a failed ASSERT that leaves the
  // test early still releases the message. Null is accepted, which lets the tests check the
  // pointer after it is wrapped.
  explicit Held(ICompileMessage* made) : message(made) {
    if (message) message->AddRef();
  }
  ~Held() {
    if (message) message->Release();
  }
};

// An empty part is found in any text, so for the row with the empty name this check always holds
// and the message number is what tells.
bool bHas(ICompileMessage* message, const char16_t* part) {
  return std::u16string(message->pszText()).find(part) != std::u16string::npos;
}

class UnknownNamesTest : public GeneratorFixture {};

TEST_F(UnknownNamesTest, ObsoleteNamesGetTheirOwnMessageWhateverTheirCaseAndAccents) {
  struct Case {
    const char16_t* name;
    int32_t number;
    const char16_t* named;  // the table's spelling, which the message quotes
  } cases[] = {
      {u"CallDLL", kErrRemovedLibraryCall, u"CallDLL"},
      {u"calldll", kErrRemovedLibraryCall, u"CallDLL"},
      {u"AppelDllLong", kErrRemovedLibraryCall, u"AppelDllLong"},
      {u"TrameImage", kErrRemovedName, u"TrameImage"},
      {u"ODVALLINE", kErrRemovedName, u"odValLine"},
      {u"VBXEvenement", kErrRemovedName, u"VBXEvénement"},
      {u"OLEExecute", kErrRemovedName, u"OLEExécute"},  // the first row that matches
      {u"InfoObjet", kErrRemovedObjectInfo, u"InfoObjet"},
      {u"HOLEDBConnect", kErrRenamedName, u"HOLEDBConnect"},
      {u"Inconnu", kErrUnknownIdentifier, u"Inconnu"},
      {u"CallDL", kErrUnknownIdentifier, u"CallDL"},
      {u"", kErrUnknownIdentifier, u""},
  };
  const CSourceSpan span{3, 4, 3, 10};
  for (const Case& c : cases) {
    // The names are copied unit by unit into a narrow string for the trace. This loses nothing
    // because the searched names are plain ASCII; the accented spellings stand in the column of
    // expected quotes.
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    Held made(MakeUnknownIdentifierDiagnostic(environment, c.name, span));
    ASSERT_NE(made.message, nullptr);
    EXPECT_EQ(made.message->nNumber(), c.number);
    EXPECT_TRUE(bHas(made.message, c.named));
    EXPECT_TRUE(made.message->bIsError());
  }
}

TEST_F(UnknownNamesTest, ARenamedNameNamesItsReplacement) {
  Held made(MakeUnknownIdentifierDiagnostic(environment, u"HConnecteOLEDB", {1, 1, 1, 5}));
  ASSERT_NE(made.message, nullptr);
  EXPECT_TRUE(bHas(made.message, u"HConnect"));
}

TEST_F(UnknownNamesTest, AReservedWordIsReportedAsSuchBeforeTheTable) {
  // CallDLL also has a row in the table of removed names, so the same name shows which test comes
  // first: with the flag set it is reserved, without it the table's message is given.
  Held reserved(MakeUnknownNameDiagnostic(environment, true, u"CallDLL", {1, 1, 1, 5}));
  ASSERT_NE(reserved.message, nullptr);
  EXPECT_EQ(reserved.message->nNumber(), kErrReservedName);
  Held plain(MakeUnknownNameDiagnostic(environment, false, u"CallDLL", {1, 1, 1, 5}));
  ASSERT_NE(plain.message, nullptr);
  EXPECT_EQ(plain.message->nNumber(), kErrRemovedLibraryCall);
  // The generator's own entry point is asked here, with a name that is neither reserved nor in the
  // table, so it falls through to the unknown identifier.
  Held generated(generator.pUnknownNameDiagnostic(u"Nowhere", {1, 1, 1, 5}));
  ASSERT_NE(generated.message, nullptr);
  EXPECT_EQ(generated.message->nNumber(), kErrUnknownIdentifier);
}

// A compilation whose names are never declared implicitly; its unknown-name
// message has the category word it is given.
class StrictResolver final : public CNameResolver {
 public:
  explicit StrictResolver(int32_t categoryWord) : m_categoryWord(categoryWord) {}
  // Both resolving methods leave the set untouched, so the readings in it are the ones a test put
  // there itself.
  void ResolveIdentifier(CCandidateSet&, const CLeaf&, uint32_t) noexcept override {}
  void ResolveDeclaredName(CCandidateSet&, const CLeaf&, int32_t, const CLeaf&) noexcept override {}
  ICompileMessage* pUnknownNameDiagnostic(const char16_t* name, const CSourceSpan&) noexcept override {
    auto* message = new CCompileMessage;
    message->SetNumber(kErrUnknownIdentifier);
    // The category word decides how the end of the designator treats the message: 0 makes it an
    // error, which drops the reading, and kCategoryWordNotice4 a notice, which keeps it.
    message->SetCategoryWord(m_categoryWord, 0);
    message->SetSubject(name);
    return message;
  }
  ICompileMessage* pFunctionDiagnostic(int32_t, const CInstrList&) noexcept override { return nullptr; }
  // This answer sends a lone prefix to pUnknownNameDiagnostic instead of turning it silently into
  // an implicit name.
  bool bImplicitDeclarationAllowed() const noexcept override { return false; }
  bool bNameReserved(const char16_t*) const noexcept override { return false; }
  bool bEightBitTexts() const noexcept override { return false; }

 private:
  int32_t m_categoryWord;
};

enum : int32_t { kUnfinishedVariablePrefix = 92, kCategoryWordNotice4 = 0x2000000 };

// Makes the set hold one candidate whose single instruction is an unfinished variable prefix named
// Foo. A failed ASSERT leaves this helper but not the test that called it.
void AddLonePrefix(CCandidateSet& set) {
  CInstrList* list = set.NewCandidate();
  ASSERT_NE(list, nullptr);
  AppendInstruction(*list, kUnfinishedVariablePrefix, u"Foo", nullptr).Span = {2, 1, 2, 4};
}

TEST_F(UnknownNamesTest, ALonePrefixIsImplicitlyDeclaredByTheRunTimeCompiler) {
  CCandidateSet set;
  AddLonePrefix(set);
  // The fixture's generator allows implicit declaration, so the prefix is rewritten in place to
  // IK_IMPLICIT_NAME and no message is made.
  ChooseFinalCandidates(generator, set);
  ASSERT_EQ(set.Candidates().size(), 1u);
  EXPECT_EQ(nCurrentKind(*set.Candidates().front()), IK_IMPLICIT_NAME);
  EXPECT_EQ(set.pError(), nullptr);
}

TEST_F(UnknownNamesTest, WithoutImplicitDeclarationAnErrorDropsTheReadingAndANoticeKeepsIt) {
  StrictResolver error(0);
  CCandidateSet refused;
  AddLonePrefix(refused);
  // With an error the candidate is removed, and the message survives on the set, where the caller
  // has to look for it once no reading is left.
  ChooseFinalCandidates(error, refused);
  EXPECT_TRUE(refused.Candidates().empty());
  ASSERT_NE(refused.pError(), nullptr);
  EXPECT_EQ(refused.pError()->nNumber(), kErrUnknownIdentifier);

  StrictResolver notice(kCategoryWordNotice4);
  CCandidateSet kept;
  AddLonePrefix(kept);
  ChooseFinalCandidates(notice, kept);
  ASSERT_EQ(kept.Candidates().size(), 1u);
  CInstrList& reading = *kept.Candidates().front();
  // The kept reading gets a kind of its own, distinct from the IK_IMPLICIT_NAME of the silent
  // case, so later steps can tell that this name was warned about. Its name is unchanged.
  EXPECT_EQ(nCurrentKind(reading), IK_IMPLICIT_NAME_WARNED);
  EXPECT_EQ(reading.pCurrentEntry()->pszName, u"Foo");
  ASSERT_NE(reading.pError(), nullptr);
  // Pointers are compared, not numbers: the reading and the set refer to one and the same message
  // object.
  EXPECT_EQ(reading.pError(), kept.pError());
}

}  // namespace
