/*
 * Writes a code module from a spec into a binary block, loads it and checks what the module then
 * answers: names, variables, frame layout, texts, return type and identity. Typical gives the
 * well-formed spec that many tests start from; a test then alters a field of it, or patches bytes
 * of the written block at offsets that the block itself holds. The format depends on the version,
 * which is why versions are often tried in pairs on both sides of a change. Blocks that are
 * damaged or of a version out of range must be refused with a given error code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/bytebuffer/LittleEndian.h"
#include "tests/common/errors/TestMessages.h"
#include "tests/vm/code/codemodules/CodeModuleTestSupport.h"

namespace {

// The tests rely on the order of these variables: local 0 is an integer, local 1 a text, local 2 a
// plain local behind the two declared parameters. Changing the order or the counts shifts the
// indexes used throughout the tests below.
fixture::CodeModuleSpec Typical(uint16_t version) {
  fixture::CodeModuleSpec spec;
  spec.version = version;
  spec.headerName = u"Owner.Go";
  spec.headerValue = 0x0102030405060708ull;
  spec.mandatory = 1;
  spec.declared = 2;
  spec.locals = {Variable(u"nFirst", 0), Variable(u"sSecond", 1), Variable(u"Tmp")};
  spec.locals[1].valueType = {16, 0};
  spec.globals = {Variable(u"gCount")};
  spec.lines = {{10, 0}, {12, 2}};
  return spec;
}

TEST(CodeModuleLoad, LoadsEveryVersionBoundary) {
  // The versions lie on both sides of each format change, such as 399 and 400 or 520 and 521, with
  // the lowest and highest accepted ones at the ends.
  for (uint16_t version : {100, 399, 400, 509, 510, 511, 512, 520, 521, 599, 600}) {
    SCOPED_TRACE(version);
    CXError error;
    ModulePtr module = Load(fixture::WriteCodeModule(Typical(version)), &error);
    ASSERT_TRUE(module) << std::string(DebugLines(error).begin(), DebugLines(error).end());
    EXPECT_EQ(module->nVersion(), version);
    EXPECT_EQ(module->HeaderName(), u"Owner.Go");
    // The stem is the part of the header name before the dot.
    EXPECT_EQ(module->HeaderNameStem(), u"Owner");
    EXPECT_EQ(module->nHeaderValue(), 0x0102030405060708ull);
    EXPECT_EQ(module->ElementName(), u"FEN_Main");
    EXPECT_EQ(module->FullName(), u"FEN_Main.PROCEDURE.Go");
    EXPECT_EQ(module->ShortFullName(), u"FEN_Main.Go");
    EXPECT_EQ(module->nObjectId(), 0x1122334455667788ull);
    EXPECT_EQ(module->nCodeLength(), 4u);
    EXPECT_EQ(module->pByteCode()[3], 0x04);

    ASSERT_EQ(module->Locals().size(), 3u);
    EXPECT_EQ(std::u16string(module->Locals()[1].pszName), u"sSecond");
    EXPECT_EQ(std::u16string(module->Locals()[1].pszFoldedName()), u"SSECOND");
    // Two of the three locals are declared parameters, so index 1 answers sSecond and index 2
    // answers null although Locals() has an entry there.
    ASSERT_NE(module->pParameter(1), nullptr);
    EXPECT_EQ(std::u16string(module->pParameter(1)->pszName), u"sSecond");
    EXPECT_EQ(module->pParameter(2), nullptr);
    ASSERT_EQ(module->Globals().size(), 1u);
    EXPECT_EQ(std::u16string(module->Globals()[0].pszName), u"gCount");
    EXPECT_TRUE(module->bHasOptional());
    EXPECT_TRUE(module->bNeedsFrame());

    const std::vector<SLinePair>& lines = module->Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].nLine, 0u);
    EXPECT_EQ(lines[2].nLine, 12u);
    EXPECT_EQ(lines[2].nOffset, 2u);
  }
}

TEST(CodeModuleLoad, SlotWidthMovesTheHeaderValue) {
  // The 64-bit value lies at 44 below 400 and at 48 from 400: a reader
  // using the wrong position reads the code identifier into it.
  for (uint16_t version : {399, 400}) {
    ModulePtr module = Load(fixture::WriteCodeModule(Typical(version)));
    ASSERT_TRUE(module);
    // The eight bytes of the value all differ, so a read that is four bytes off cannot give the
    // same number.
    EXPECT_EQ(module->nHeaderValue(), 0x0102030405060708ull) << version;
  }
}

// Locals are laid out one behind the other: the integer starts at 0 and the text starts where the
// integer's storage ends. The storage size is a multiple of 4, which keeps the next offset
// aligned.
TEST(CodeModuleLoad, ComputesFrameLayoutFromTheDeclarations) {
  ModulePtr module = Load(fixture::WriteCodeModule(Typical(600)));
  ASSERT_TRUE(module);
  const SCodeVariable& integer = module->Locals()[0];
  const SCodeVariable& text = module->Locals()[1];
  EXPECT_EQ(integer.nTypeCode, 8);
  EXPECT_EQ(integer.nStorageSize % 4, 0u);
  EXPECT_EQ(integer.nFrameOffset, 0u);
  EXPECT_EQ(text.nFrameOffset, integer.nStorageSize);
  EXPECT_EQ(text.nFlags & 0x40000000u, 0x40000000u);  // a text is held through a storage object
  EXPECT_EQ(integer.nFlags & 0x40000000u, 0u);
  EXPECT_EQ(module->nLocalsSize(), module->nFrameLocalsSize());
}

TEST(CodeModuleLoad, IdenticalTextsShareOneStoredString) {
  for (uint16_t version : {509, 510, 600}) {
    fixture::CodeModuleSpec spec = Typical(version);
    // The third local takes the name of the global, so that the same text is used from two
    // different tables.
    spec.locals[2].name = u"gCount";
    ModulePtr module = Load(fixture::WriteCodeModule(spec));
    ASSERT_TRUE(module) << version;
    // This compares the pointers, not the characters: both names must be the very same stored
    // string.
    EXPECT_EQ(module->Locals()[2].pszName, module->Globals()[0].pszName) << version;
  }
}

TEST(CodeModuleLoad, EightBitTextsAreConvertedFromCodePage1252) {
  struct Case {
    uint16_t version;
    bool ansi;
    SStringMode mode;
  } cases[] = {{509, false, {3, 0}}, {512, true, {1, 0}}, {600, true, {2, 0}}};
  for (const Case& c : cases) {
    fixture::CodeModuleSpec spec = Typical(c.version);
    spec.ansiTexts = c.ansi;
    // The euro sign is what tells code page 1252 from Latin-1: it is byte 0x80 there, which
    // Latin-1 reads as a control character. The accented e has the same byte, 0xE9, in both.
    spec.headerName = u"Caf\u00e9\u20ac";
    ModulePtr module = Load(fixture::WriteCodeModule(spec), nullptr, c.mode);
    ASSERT_TRUE(module) << c.version;
    EXPECT_EQ(module->HeaderName(), u"Caf\u00e9\u20ac") << c.version;
  }
}

// From version 512 the UTF-16 string mode uses every text in place: an
// 8-bit record (bit 28) is neither converted nor refused, so the code's
// 8-bit text opcode finds its terminated 8-bit bytes; the names beside it
// stay UTF-16.
TEST(CodeModuleLoad, EightBitTextsAreUsedInPlaceInTheUtf16Mode) {
  for (uint16_t version : {512, 600}) {
    SCOPED_TRACE(version);
    fixture::CodeModuleSpec spec = Typical(version);
    // One opcode, an 8-byte slot and a closing opcode. The slot starts at offset 1, which is the
    // key the text is given under on the next line.
    spec.byteCode = {0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
    spec.ansiCodeTexts = {{1, u"Caf\u00e9"}};
    CXError error;
    ModulePtr module = Load(fixture::WriteCodeModule(spec), &error, {3, 0});
    ASSERT_TRUE(module) << std::string(DebugLines(error).begin(), DebugLines(error).end());
    // After loading, the slot holds the address of the text; its lower four bytes are enough to
    // form the pointer.
    const auto* text = reinterpret_cast<const char*>(uintptr_t(LoadU32(module->pByteCode() + 1)));
    EXPECT_STREQ(text, "Caf\xe9");
    EXPECT_EQ(module->pszCodeText(1), nullptr);  // not a UTF-16 text
    EXPECT_EQ(module->HeaderName(), u"Owner.Go");
    EXPECT_EQ(std::u16string(module->Locals()[1].pszName), u"sSecond");
  }
  // An 8-bit record without its terminator is still refused.
  fixture::CodeModuleSpec spec = Typical(600);
  spec.byteCode = {0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
  spec.ansiCodeTexts = {{1, u"abc"}};
  fixture::CodeBytes block = fixture::WriteCodeModule(spec);
  const uint8_t stored[] = {'a', 'b', 'c', 0};
  // The bytes are searched for in the block, which spares the test from knowing where the writer
  // puts the text.
  auto at = std::search(block.begin(), block.end(), std::begin(stored), std::end(stored));
  ASSERT_NE(at, block.end());
  // Overwriting the zero takes the terminator away but leaves the recorded length as it was, so
  // only a check of the last byte can notice.
  at[3] = 'd';
  CXError error;
  EXPECT_FALSE(Load(block, &error));
  EXPECT_EQ(error.nCode, 1004);
}

// The module's text ranges hold every text its loading wrote into the
// code, terminator included: UTF-16 texts and 8-bit ones used in place lie
// in the block's string section, converted ones in their own range; the
// code itself lies in neither.
TEST(CodeModuleLoad, TheTextRangesHoldEveryTextOfTheCode) {
  // Here nRange is the index of the range expected to hold the text, 0 for the string section and
  // 1 for converted texts, and nUnit is the number of bytes per character.
  const struct {
    const char* pszName;
    bool bAnsi;
    SStringMode mode;
    size_t nRange;
    uint32_t nUnit;
  } kRows[] = {
      {"a UTF-16 text", false, {3, 0}, 0, 2},
      {"an 8-bit text used in place", true, {3, 0}, 0, 1},
      {"an 8-bit text converted", true, {1, 0}, 1, 2},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.pszName);
    fixture::CodeModuleSpec spec = Typical(600);
    spec.byteCode = {0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
    (row.bAnsi ? spec.ansiCodeTexts : spec.codeTexts) = {{1, u"Autre"}};
    CXError error;
    ModulePtr module = Load(fixture::WriteCodeModule(spec), &error, row.mode);
    ASSERT_TRUE(module);
    const CTextRanges ranges = module->TextRanges();
    const uintptr_t nAddress = LoadU32(module->pByteCode() + 1);
    const STextRange& range = ranges[row.nRange];
    const uintptr_t nStart = uintptr_t(range.pStart);
    EXPECT_GE(nAddress, nStart);
    // The word has five letters and a terminator, six units: 12 bytes as UTF-16 and 6 bytes as
    // 8-bit text. All of them must end within the range.
    EXPECT_LE(nAddress + 6 * row.nUnit, nStart + range.nSize);
    // The subtraction is unsigned, so code lying before a range wraps to a huge number. The single
    // comparison thus covers both sides, and an empty range passes as well.
    for (const STextRange& each : ranges)
      EXPECT_GE(uintptr_t(module->pByteCode()) - uintptr_t(each.pStart), each.nSize);
  }
}

// Text operands of the byte code are slots of the string chains: loading
// makes each the address of its text (8-byte slots with the sign extension
// in their upper half), also for texts converted from 8-bit records.
TEST(CodeModuleLoad, TextOperandsOfTheByteCodeBecomeTextAddresses) {
  // Builds three opcodes, each followed by a slot, and a closing opcode. With 4-byte slots the
  // operands are at 1, 6 and 11; with 8-byte slots at 1, 10 and 19.
  for (uint16_t version : {399, 400, 509, 600}) {
    fixture::CodeModuleSpec spec = Typical(version);
    const uint32_t nSlot = version < 400 ? 4 : 8;
    spec.byteCode.clear();
    std::vector<uint32_t> operands;
    for (int i = 0; i < 3; ++i) {
      spec.byteCode.push_back(0xE0);
      // The offset is noted after the opcode and before the slot is added, so it is that of the
      // slot's first byte.
      operands.push_back(uint32_t(spec.byteCode.size()));
      spec.byteCode.insert(spec.byteCode.end(), nSlot, 0);
    }
    spec.byteCode.push_back(0x01);
    // The first and third texts are equal on purpose: they must end up as one stored string.
    spec.codeTexts = {{operands[0], u"Bonjour \u00e0 tous"}, {operands[1], u"Autre"}, {operands[2], u"Bonjour \u00e0 tous"}};
    ModulePtr module = Load(fixture::WriteCodeModule(spec));
    ASSERT_TRUE(module) << version;
    const uint8_t* pCode = module->pByteCode();
    const std::u16string expected[] = {u"Bonjour \u00e0 tous", u"Autre", u"Bonjour \u00e0 tous"};
    for (size_t i = 0; i < operands.size(); ++i) {
      const uint32_t nAddress = LoadU32(pCode + operands[i]);
      // The address written into the code and the one the module answers for that operand must be
      // the same pointer, not just equal text.
      EXPECT_EQ(reinterpret_cast<const char16_t*>(uintptr_t(nAddress)), module->pszCodeText(operands[i])) << version;
      ASSERT_NE(module->pszCodeText(operands[i]), nullptr) << version;
      EXPECT_EQ(std::u16string(module->pszCodeText(operands[i])), expected[i]) << version;
      // An address from 0x80000000 up has its top bit set, so the upper half must be all ones;
      // below that it must be zero.
      if (nSlot == 8) EXPECT_EQ(LoadU32(pCode + operands[i] + 4), (nAddress & 0x80000000u) ? 0xFFFFFFFFu : 0u);
    }
    // One stored text for both references; the opcodes around stay intact.
    EXPECT_EQ(LoadU32(pCode + operands[0]), LoadU32(pCode + operands[2])) << version;
    EXPECT_EQ(pCode[0], 0xE0);
    EXPECT_EQ(pCode[1 + nSlot], 0xE0);
    EXPECT_EQ(pCode[module->nCodeLength() - 1], 0x01);
    // Offset 0 holds an opcode and not an operand, so there is no text to answer.
    EXPECT_EQ(module->pszCodeText(0), nullptr);
  }
}

TEST(CodeModuleLoad, FoldsNamesItselfBelowVersion521) {
  fixture::CodeModuleSpec spec = Typical(520);
  // Folding takes the capitals and drops the accents, so the name becomes ETE.
  spec.locals[0].name = u"\u00e9t\u00e9";
  ModulePtr old = Load(fixture::WriteCodeModule(spec));
  ASSERT_TRUE(old);
  EXPECT_EQ(std::u16string(old->Locals()[0].pszFoldedName()), u"ETE");

  spec.version = 521;
  // The folded name given here is lower case and unlike the variable's name. Getting it back
  // unchanged shows that from version 521 the stored form is used and nothing is folded on
  // loading.
  spec.locals[0].folded = u"stored";
  ModulePtr stored = Load(fixture::WriteCodeModule(spec));
  ASSERT_TRUE(stored);
  EXPECT_EQ(std::u16string(stored->Locals()[0].pszFoldedName()), u"stored");
}

// The spec claims three globals and writes one. The module loads, keeps the claimed count apart
// and lists only what was read, so code walking the globals must go by Globals().size() and not by
// nGlobalCountStored().
TEST(CodeModuleLoad, GlobalTableMayEndBeforeItsCount) {
  fixture::CodeModuleSpec spec = Typical(600);
  spec.globalCount = 3;
  ModulePtr module = Load(fixture::WriteCodeModule(spec));
  ASSERT_TRUE(module);
  EXPECT_EQ(module->nGlobalCountStored(), 3u);
  EXPECT_EQ(module->Globals().size(), 1u);
}

TEST(CodeModuleLoad, OptionalSectionsMayBeAbsent) {
  fixture::CodeModuleSpec spec;
  spec.withNames = false;
  spec.opaque = false;
  spec.elementRefs = -1;
  spec.callTargets = -1;
  fixture::CodeBytes block = fixture::WriteCodeModule(spec);
  StoreU32(block.data() + 12, 0);  // nothing refers to a string: the section may go
  ModulePtr module = Load(block);
  ASSERT_TRUE(module);
  EXPECT_EQ(module->ElementName(), u"");
  ASSERT_EQ(module->Lines().size(), 1u);
  EXPECT_EQ(module->nLineToOffset(0), 0);
  EXPECT_EQ(module->pOpaqueSection(), nullptr);
}

// Runs plain and list forms of the return type through a full load. A length or count that reaches
// beyond its bounds must make the whole load fail instead of giving a shortened list.
TEST(CodeModuleLoad, ReadsTheReturnTypeOfBothFormats) {
  struct Case {
    const char* what;
    uint32_t format;
    fixture::CodeBytes type;
    bool loads;
    uint16_t code;
    std::vector<uint16_t> list;
  };
  const Case cases[] = {
      {"plain type", 0, {16, 0}, true, 16, {}},
      {"list form, one type", 2, {10, 0, 0, 0, 0, 0, 0, 0, 16, 0}, true, 16, {}},
      {"list form, two types", 2, {18, 0, 0, 0, 0, 0, 0, 0, 139, 0, 2, 0, 0, 0, 8, 0, 16, 0}, true, 139, {8, 16}},
      {"list form, count beyond its block", 2, {18, 0, 0, 0, 0, 0, 0, 0, 139, 0, 200, 0, 0, 0, 8, 0, 16, 0}, false, 0, {}},
      {"list form, block beyond the section", 3, {99, 0, 0, 0, 0, 0, 0, 0, 16, 0}, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::CodeModuleSpec spec = Typical(600);
    spec.returnType = c.type;
    spec.returnTypeFormat = c.format;
    CXError error;
    ModulePtr module = Load(fixture::WriteCodeModule(spec), &error);
    ASSERT_EQ(bool(module), c.loads);
    // A refused block gives no module, so the questions below would have nothing to ask.
    if (!c.loads) continue;
    EXPECT_EQ(module->ReturnType().nCode(), c.code);
    // The form with a list is there for a plain type too; its list is then empty.
    CValueTypeWithList* withList = module->pReturnTypeWithList();
    ASSERT_NE(withList, nullptr);
    ASSERT_EQ(withList->nListCount(), c.list.size());
    for (uint32_t i = 0; i < c.list.size(); ++i) EXPECT_EQ(withList->pListEntry(i)->nCode(), c.list[i]);
    EXPECT_NE(module->pReturnAttributes(), nullptr);
  }
}

// The identity answered is the names section's from the first ask, before
// anything read the names (a thread starting the module's procedure asks
// while another reads them), and the loader's without the section.
TEST(CodeModuleLoad, TheIdentityIsTheSameBeforeAndAfterTheNamesAreRead) {
  // Each row gives the identity expected. The spec carries the same two identifiers in both rows,
  // so the second row shows that they count only when the names section is written.
  const struct {
    const char* label;
    bool withNames;
    uint64_t objectId;
    uint32_t codeId;
  } cases[] = {{"the names section's", true, 0x0A0B0C0D01020304ull, 0x00070002},
               {"the loader's", false, 0x1122334455667788ull, 0x000B0001}};
  for (const auto& c : cases) {
    fixture::CodeModuleSpec spec = Typical(600);
    spec.withNames = c.withNames;
    spec.objectId = 0x0A0B0C0D01020304ull;
    spec.codeId = 0x00070002;
    ModulePtr module = Load(fixture::WriteCodeModule(spec));
    ASSERT_TRUE(module) << c.label;
    // These two questions must come before ElementName(), which reads the names. Asked only
    // afterwards, they could not show an identity that changes at that moment.
    EXPECT_EQ(module->nObjectId(), c.objectId) << c.label << ", asked first";
    EXPECT_EQ(module->nCodeId(), c.codeId) << c.label << ", asked first";
    (void)module->ElementName();
    EXPECT_EQ(module->nObjectId(), c.objectId) << c.label << ", once the names are read";
    EXPECT_EQ(module->nCodeId(), c.codeId) << c.label << ", once the names are read";
  }
}

TEST(CodeModuleLoad, UnreadableDeclarationNamesTheVariable) {
  testmessages::ScopedVmModule vm;
  // The message must be in place before the load, since its text is formed when the load fails;
  // the variable's name goes where the placeholder stands.
  testmessages::Set(7041, "Variable %1!s!");
  fixture::CodeModuleSpec spec = Typical(600);
  spec.locals[1].valueType = {37, 0, 1, 0, 0, 0, 'C'};  // a class that no type context resolves
  CXError error;
  EXPECT_FALSE(Load(fixture::WriteCodeModule(spec), &error));
  // A missing message becomes an empty string, so the test fails on the comparison instead of
  // building a string from null.
  const std::u16string message = error.pszMessage ? error.pszMessage : u"";
  // Position 0 means that the message starts with this text; the name is that of local 1, whose
  // type was made unreadable.
  EXPECT_EQ(message.find(u"Variable sSecond"), 0u);
  const char16_t* source = nullptr;
  // The error also names the element that holds the code, carried as its source file item.
  ASSERT_TRUE(error.bGetInfoItem(EIT_SRCFILE, &source));
  EXPECT_EQ(std::u16string(source), u"FEN_Main");
}

TEST(CodeModuleHeaderCheck, RefusesVersionsOutsideTheEngineRange) {
  struct Case {
    uint16_t version;
    bool accepted;
    int32_t code;
    const char16_t* line;
  } cases[] = {
      {99, false, 1051, u"Code trop ancien"},
      {100, true, 0, nullptr},
      {600, true, 0, nullptr},
      {601, false, 1050, u"Code trop recent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    fixture::CodeBytes block = fixture::WriteCodeModule(Typical(600));
    // Only the version at offset 2 is changed; the rest remains a version 600 block, so the answer
    // depends on the version alone.
    StoreU16(block.data() + 2, c.version);
    CXError error;
    // The identifiers are passed in to be reported: 0x11 and 0x22 appear as the two halves of the
    // object identifier, eight hexadecimal digits each, and the last one as the code identifier.
    EXPECT_EQ(CCodeModule::bCheckHeader(block.data(), uint32_t(block.size()), 0x11, 0x22, 0x000B0001, &error),
              c.accepted);
    if (c.accepted) continue;
    EXPECT_EQ(error.nCode, c.code);
    const std::u16string lines = DebugLines(error);
    EXPECT_NE(lines.find(c.line), std::u16string::npos);
    EXPECT_NE(lines.find(u" - version du code compile a executer : " + std::u16string(c.version == 99 ? u"99" : u"601")),
              std::u16string::npos);
    EXPECT_NE(lines.find(u"Identifiant objet : 0000001100000022"), std::u16string::npos);
    EXPECT_NE(lines.find(u"Identifiant code : 000b0001"), std::u16string::npos);
  }
  const uint8_t notCode[4] = {0xB2, 0x0C, 0x58, 0x02};
  CXError error;
  // With only four bytes given, the header must be refused on what those bytes show.
  EXPECT_FALSE(CCodeModule::bCheckHeader(notCode, 4, 0, 0, 0, &error));
  EXPECT_EQ(error.nCode, 1004);
  EXPECT_NE(DebugLines(error).find(u"En-tete invalide"), std::u16string::npos);
  // The error is optional: with null the answer is the same refusal, without a report.
  EXPECT_FALSE(CCodeModule::bCheckHeader(notCode, 4, 0, 0, 0, nullptr));
}

// Damage done to a well-formed block; every one must give the format error.
struct Damage {
  const char* what;
  // A plain function pointer, so the lambdas below capture nothing and have to find the place to
  // damage from the block itself.
  void (*apply)(fixture::CodeBytes& block);
};

// Several header fields hold offsets into the block, so a nested At first reads where a section
// lies and then a field inside it.
uint32_t At(const fixture::CodeBytes& block, uint32_t field) { return LoadU32(block.data() + field); }
// The chain head of the first string record of a version 600 block.
uint32_t FirstChainHead(const fixture::CodeBytes& block) { return At(block, At(block, 12) + 6); }
// A count of entries that reach one entry past the end marker, for a table
// whose entries start at the given offset.
uint16_t OneEntryPastTheEnd(const fixture::CodeBytes& block, uint32_t entriesAt, uint32_t entrySize) {
  // With 100 bytes before the end marker and entries of 20, five fit and the answer is 6. A
  // remainder is dropped by the division, so the answer is still the first count that does not
  // fit.
  return uint16_t((At(block, 24) - entriesAt) / entrySize + 1);
}

// Each entry gets its own freshly written block, so the damages do not add up. The offsets are
// those of version 600 and hold for no block with another header layout.
const Damage kDamages[] = {
    {"wrong magic", [](fixture::CodeBytes& b) { b[0] = 0; }},
    {"end marker missing", [](fixture::CodeBytes& b) { StoreU32(b.data() + 24, At(b, 24) - 2); }},
    {"end offset past the block", [](fixture::CodeBytes& b) { StoreU32(b.data() + 24, 0xFFFFFFF0u); }},
    {"wrong string section marker", [](fixture::CodeBytes& b) { b[At(b, 12)] ^= 1; }},
    {"string section offset past the block", [](fixture::CodeBytes& b) { StoreU32(b.data() + 12, 0x7FFFFFFFu); }},
    {"string chain loops", [](fixture::CodeBytes& b) {
       // A slot holds the offset of the next slot of its chain. Pointing the first at itself makes
       // a chain without end, which the loader has to notice instead of following it forever.
       const uint32_t head = FirstChainHead(b);
       StoreU32(b.data() + head, head);
     }},
    {"string chain leaves the block", [](fixture::CodeBytes& b) {
       StoreU32(b.data() + FirstChainHead(b), uint32_t(b.size()) + 100);
     }},
    {"chain head inside a text", [](fixture::CodeBytes& b) {
       // The first record starts 2 bytes into the section and has 8 bytes before its text, so
       // section + 10 is the text's first byte. The offset is inside the block, yet no slot of the
       // code lies there.
       StoreU32(b.data() + At(b, 12) + 6, At(b, 12) + 10);
     }},
    {"text length past the end marker", [](fixture::CodeBytes& b) { StoreU32(b.data() + At(b, 12) + 2, 0x20FFFFF0u); }},
    {"text without terminator", [](fixture::CodeBytes& b) {
       // The lower 24 bits of the record's first field are the text's length in bytes, terminator
       // included. The byte changed is the first one of the last UTF-16 unit, which is then no
       // longer zero.
       const uint32_t record = At(b, 12) + 2;
       const uint32_t n = At(b, record) & 0xFFFFFF;
       b[record + 8 + n - 2] = 'x';
     }},
    {"code length past the block", [](fixture::CodeBytes& b) { StoreU32(b.data() + At(b, 4) + 2, 0xFFFFFFF0u); }},
    {"descriptor marker wrong", [](fixture::CodeBytes& b) { b[At(b, 4) + 6 + 4] ^= 1; }},
    {"declaration size past the block", [](fixture::CodeBytes& b) {
       // First local: behind the descriptor (19 bytes from its marker), two slots, 4 skipped bytes, parameter.
       const uint32_t entry = At(b, 4) + 6 + 4 + 19;
       // Guards the arithmetic: 22 is the sum 8 + 8 + 4 + 2 used below. If the writer's layout
       // changes, this fails instead of the damage silently hitting another field.
       EXPECT_EQ(At(b, entry + 22), 15u);  // the declaration size written
       StoreU32(b.data() + entry + 8 + 8 + 4 + 2, 0xFFFFFF00u);
     }},
    {"element reference count past the block", [](fixture::CodeBytes& b) { StoreU16(b.data() + At(b, 20) + 2, 0x7000); }},
    {"call target count past the block", [](fixture::CodeBytes& b) { StoreU16(b.data() + At(b, 56) + 2, 0x7000); }},
    {"exit offset past the code", [](fixture::CodeBytes& b) { StoreU32(b.data() + 60, 5); }},
    {"nested table count past the block", [](fixture::CodeBytes& b) { StoreU32(b.data() + At(b, 76) + 2, 0x00FFFFFFu); }},
    {"block shorter than its header", [](fixture::CodeBytes& b) { b.resize(40); }},
    // Off by one (version 600: an 84-byte header, 8-byte slots, element
    // references of 20 bytes and call targets of 40).
    {"block one byte shorter than its header", [](fixture::CodeBytes& b) { b.resize(83); }},
    {"end marker one byte short", [](fixture::CodeBytes& b) { b.resize(At(b, 24) + 1); }},
    {"string slot one byte over the end marker", [](fixture::CodeBytes& b) {
       // An 8-byte slot may start at the end marker minus 8 at the latest; one byte later its last
       // byte falls on the marker.
       StoreU32(b.data() + At(b, 12) + 6, At(b, 24) - 8 + 1);
     }},
    {"element references one entry past the end marker", [](fixture::CodeBytes& b) {
       // The entries start 4 bytes into the section, behind a 2-byte marker and a 2-byte count.
       StoreU16(b.data() + At(b, 20) + 2, OneEntryPastTheEnd(b, At(b, 20) + 4, 20));
     }},
    {"call targets one entry past the end marker", [](fixture::CodeBytes& b) {
       StoreU16(b.data() + At(b, 56) + 2, OneEntryPastTheEnd(b, At(b, 56) + 4, 40));
     }},
    {"nested offsets one past the end marker", [](fixture::CodeBytes& b) {
       // The entries start at 6 here because the count takes four bytes. Only its lower two are
       // written; the upper two are zero already, as the spec has a single nested module.
       StoreU16(b.data() + At(b, 76) + 2, OneEntryPastTheEnd(b, At(b, 76) + 6, 4));
     }},
};

TEST(CodeModuleLoad, MalformedBlocksGiveTheFormatError) {
  fixture::CodeModuleSpec spec = Typical(600);
  // One element reference, one call target and one nested module make sure that each table the
  // damages aim at is present in the block.
  spec.elementRefs = 1;
  spec.callTargets = 1;
  spec.nested = {fixture::WriteCodeModule(Typical(600))};
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    fixture::CodeBytes block = fixture::WriteCodeModule(spec);
    // The block must load before it is damaged, so that the failure below can only come from the
    // damage.
    ASSERT_TRUE(Load(block));
    damage.apply(block);
    CXError error;
    EXPECT_FALSE(Load(block, &error));
    EXPECT_EQ(error.nCode, 1004);
    EXPECT_NE(DebugLines(error).find(u"Le module n'a pas le bon format"), std::u16string::npos);
  }
}

}  // namespace
