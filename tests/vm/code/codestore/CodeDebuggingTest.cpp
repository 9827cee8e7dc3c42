// Breakpoints of code not loaded yet, clearing breakpoints, and the
// debugger's code replacement from the file of a code source.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/vm/code/codeinstances/CodeInstanceTestSupport.h"
#include "tests/vm/code/containers/ContainerTestSupport.h"
#include "tools/fixturekit/CodeDirectoryWriter.h"
#include "vm/code/codestore/CodeStore.h"

namespace {

constexpr uint64_t kObjectId = 0x1122334455667788ull;
constexpr uint32_t kCodeId = 0x00010001;
const SCodeLocation kLine12{uint32_t(kObjectId), uint32_t(kObjectId >> 32), kCodeId, 12};

fixture::CodeModuleSpec Procedure(std::vector<uint8_t> byteCode) {
  fixture::CodeModuleSpec module;
  module.objectId = kObjectId;
  module.codeId = kCodeId;
  module.byteCode = std::move(byteCode);
  module.lines = {{10, 0}, {12, 2}, {14, 4}};
  module.locals = {Var(u"nTmp")};
  return module;
}

// A directory of one procedure behind a gap; a second entry of another
// element comes first when bOther.
fixture::Bytes Directory(const fixture::CodeModuleSpec& module, bool bOther = false) {
  fixture::CodeDirectorySpec spec;
  spec.codeData = {0xAA, 0xBB};
  const fixture::Bytes block = fixture::WriteCodeModule(module);
  spec.codeData.insert(spec.codeData.end(), block.begin(), block.end());
  fixture::DirectoryEntry entry;
  if (bOther) {
    entry.objectId = 99;
    spec.entries.push_back(entry);
  }
  entry.objectId = module.objectId;
  entry.codeId = module.codeId;
  entry.name = u"Go";
  entry.codeOffset = 2;
  entry.codeSize = uint32_t(block.size());
  spec.entries.push_back(entry);
  return fixture::WriteCodeDirectory(spec);
}

bool Read(CCodeStore& store, const fixture::Bytes& bytes, std::shared_ptr<CCodeSource> source) {
  CBinaryStream stream;
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  stream.nRewind();
  return store.bReadDirectory(stream, std::move(source), false, nullptr);
}

CCodeModule* Module(CCodeStore& store) {
  CCodeModule* pModule = nullptr;
  EXPECT_EQ(store.nGetModule(store.pFindEntry(kLine12.nObjectLow, kLine12.nObjectHigh, kCodeId), &pModule, false,
                             nullptr),
            kModuleReady);
  return pModule;
}

TEST(CodeBreakpoints, WaitForTheModuleAndClearAtEitherSide) {
  CCodeStore store;
  ASSERT_TRUE(Read(store, Directory(Procedure({1, 2, 3, 4, 5, 6})), std::make_shared<CCodeSource>()));
  // Before the module exists the request waits, once per place and flags.
  EXPECT_EQ(store.nSetBreakpoint(1, kLine12, 7), 12);
  EXPECT_EQ(store.nSetBreakpoint(1, kLine12, 7), 12);
  SCodeLocation line14 = kLine12;
  line14.nLine = 14;
  EXPECT_EQ(store.nSetBreakpoint(2, line14, 0), 14);
  EXPECT_EQ(store.nPendingBreakpoints(), 2u);
  // Clearing a waiting request removes it.
  EXPECT_EQ(store.pClearBreakpoint(2, line14).pPatch, nullptr);
  EXPECT_EQ(store.nPendingBreakpoints(), 1u);

  CCodeModule* pModule = Module(store);
  ASSERT_NE(pModule, nullptr);
  EXPECT_EQ(store.nPendingBreakpoints(), 0u);
  EXPECT_EQ(pModule->pByteCode()[2], 0x4C);
  EXPECT_EQ(pModule->pByteCode()[4], 5);
  SCodePatch* pPatch = pModule->pFindPatch(2);
  ASSERT_NE(pPatch, nullptr);
  EXPECT_EQ(pPatch->nValue, 7u);

  // A loaded module takes further flags; the byte comes back with the last.
  EXPECT_EQ(store.nSetBreakpoint(4, kLine12, 7), 12);
  SBreakpointClear cleared = store.pClearBreakpoint(1, kLine12);
  EXPECT_EQ(cleared.pPatch, pPatch);
  EXPECT_EQ(pPatch->nRequestedFlags, 4u);
  EXPECT_EQ(pModule->pByteCode()[2], 0x4C);
  store.pClearBreakpoint(4, kLine12);
  EXPECT_EQ(pModule->pByteCode()[2], 3);
  SCodeLocation noCode = kLine12;
  noCode.nLine = 99;
  cleared = store.pClearBreakpoint(1, noCode);
  EXPECT_FALSE(cleared.bLineHasCode);
  EXPECT_EQ(cleared.pPatch, nullptr);
}

class CodeReload : public containertest::DeviceRootTest {
 protected:
  // A store that read the first code and a source whose file holds the
  // replacement, behind a 20-byte file header.
  void Load(const fixture::Bytes& replacement) {
    source = std::make_shared<CCodeSource>();
    fixture::Bytes file(20, 0);
    file.insert(file.end(), replacement.begin(), replacement.end());
    source->filePath = Put("code.wdl", file);
    ASSERT_TRUE(Read(store, Directory(Procedure({1, 2, 3, 4, 5, 6})), source));
  }
  std::shared_ptr<CCodeSource> source;
  CCodeStore store;
};

TEST_F(CodeReload, ReplacesTheBlockAndMovesTheRunningInstance) {
  fixture::CodeModuleSpec newer = Procedure({9, 8, 7, 6, 5, 4, 3, 2});
  newer.lines = {{10, 0}, {12, 6}};
  newer.locals = {Var(u"nTmp"), Var(u"nAdded")};
  Load(Directory(newer, true));
  const struct {
    uint32_t nKind;
    size_t nLocals;  // the tables are read again for kind 2 only
    bool bInstanceMoves;
  } cases[] = {{2, 2, false}, {1, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nKind);
    CCodeStore fresh;
    ASSERT_TRUE(Read(fresh, Directory(Procedure({1, 2, 3, 4, 5, 6})), source));
    FakeHost host;
    CCodeInstance* pInstance = nullptr;
    ASSERT_EQ(fresh.nGetInstance(fresh.pFindEntry(kLine12.nObjectLow, kLine12.nObjectHigh, kCodeId), &pInstance,
                                 &host, nullptr),
              kModuleReady);
    InstancePtr instance(pInstance);
    instance->SetPosition(3);
    const uint8_t* pOldCode = instance->pCodeStart();
    CCodeModule* pModule = instance->pModule();
    EXPECT_EQ(pModule->pRunningInstance(), pInstance);

    ASSERT_TRUE(fresh.bReloadCode(SReloadRequest{c.nKind, kLine12}));
    EXPECT_EQ(pModule->nCodeLength(), 8u);
    EXPECT_EQ(pModule->pByteCode()[0], 9);
    EXPECT_EQ(pModule->Locals().size(), c.nLocals);
    EXPECT_EQ(pModule->nLineToOffset(12), 6);  // lines read again
    EXPECT_EQ(instance->pCodeStart(), c.bInstanceMoves ? pModule->pByteCode() : pOldCode);
    EXPECT_EQ(instance->nPosition(), c.bInstanceMoves ? 6u : 3u);
    // The old bytes stay readable for an instance still on them.
    EXPECT_EQ(pOldCode[0], 1);
  }
}

// A new line table whose offset for the line lies outside the new code
// (8 bytes) leaves the running instance where it was, on the old code.
TEST_F(CodeReload, ALineOffsetOutsideTheNewCodeLeavesTheInstance) {
  const struct {
    uint32_t nOffset;
    bool bMoves;
  } cases[] = {{7, true}, {8, false}, {9, false}, {0xFFFF, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nOffset);
    fixture::CodeModuleSpec newer = Procedure({9, 8, 7, 6, 5, 4, 3, 2});
    newer.lines = {{10, 0}, {12, c.nOffset}};
    Load(Directory(newer, true));
    CCodeStore fresh;
    ASSERT_TRUE(Read(fresh, Directory(Procedure({1, 2, 3, 4, 5, 6})), source));
    FakeHost host;
    CCodeInstance* pInstance = nullptr;
    ASSERT_EQ(fresh.nGetInstance(fresh.pFindEntry(kLine12.nObjectLow, kLine12.nObjectHigh, kCodeId), &pInstance,
                                 &host, nullptr),
              kModuleReady);
    InstancePtr instance(pInstance);
    instance->SetPosition(3);
    const uint8_t* pOldCode = instance->pCodeStart();
    EXPECT_EQ(fresh.bReloadCode(SReloadRequest{1, kLine12}), c.bMoves);
    EXPECT_EQ(instance->pCodeStart(), c.bMoves ? instance->pModule()->pByteCode() : pOldCode);
    EXPECT_EQ(instance->nPosition(), c.bMoves ? c.nOffset : 3u);
  }
}

TEST_F(CodeReload, RefusesWhatItCannotReplace) {
  fixture::CodeModuleSpec otherCode = Procedure({1});
  otherCode.codeId = kCodeId + 1;
  Load(Directory(otherCode));
  // No module yet, then a file without the module's code.
  EXPECT_FALSE(store.bReloadCode(SReloadRequest{1, kLine12}));
  CCodeModule* pModule = Module(store);
  ASSERT_NE(pModule, nullptr);
  EXPECT_FALSE(store.bReloadCode(SReloadRequest{1, kLine12}));
  source->filePath = u"\\missing.wdl";
  EXPECT_FALSE(store.bReloadCode(SReloadRequest{1, kLine12}));
  EXPECT_EQ(pModule->pByteCode()[0], 1);

  // An entry whose code lies outside the directory's data.
  fixture::Bytes bad = Directory(Procedure({1, 2}));
  bad.resize(bad.size() - 8);
  CBinaryStream stream;
  stream.WriteBytes(bad.data(), uint32_t(bad.size()));
  stream.nRewind();
  EXPECT_FALSE(store.bReplaceCode(stream, *pModule, true));
  EXPECT_EQ(pModule->pByteCode()[0], 1);
}

// A replacement block is checked before it takes the module's place: one
// that fails leaves the module whole, its lines, names and tables read from
// the old block (a smaller block behind the old offsets would be read
// outside of).
TEST_F(CodeReload, AFailedReplacementKeepsTheOldBlockWhole) {
  Load(Directory(Procedure({1, 2, 3, 4, 5, 6})));
  CCodeModule* pModule = Module(store);
  ASSERT_NE(pModule, nullptr);
  fixture::CodeModuleSpec small = Procedure({7});
  small.lines = {};
  small.withNames = false;
  const fixture::Bytes good = fixture::WriteCodeModule(small);
  auto damaged = [&](void (*damage)(fixture::Bytes&)) {
    fixture::Bytes block = good;
    damage(block);
    fixture::CodeDirectorySpec spec;
    spec.codeData = block;
    fixture::DirectoryEntry entry;
    entry.objectId = kObjectId;
    entry.codeId = kCodeId;
    entry.codeSize = uint32_t(block.size());
    spec.entries.push_back(entry);
    return fixture::WriteCodeDirectory(spec);
  };
  const struct {
    const char* what;
    void (*damage)(fixture::Bytes&);
    bool bTablesOnly;  // only a replacement that reads the tables again meets it
  } damages[] = {
      {"wrong magic", [](fixture::Bytes& b) { b[0] = 0; }, false},
      {"end marker missing", [](fixture::Bytes& b) { b[b.size() - 2] = 0; }, false},
      {"one byte short", [](fixture::Bytes& b) { b.pop_back(); }, false},
      {"declaration unreadable",
       [](fixture::Bytes& b) {
         // The local's declaration (size 15, a zero word, flags 0, type 8)
         // names a class that nothing resolves.
         const uint8_t declaration[] = {15, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0};
         auto at = std::search(b.begin(), b.end(), std::begin(declaration), std::end(declaration));
         ASSERT_NE(at, b.end());
         at[9] = 37;
       },
       true},
  };
  for (bool bKeepVariables : {true, false}) {
    for (const auto& d : damages) {
      if (d.bTablesOnly && bKeepVariables) continue;
      SCOPED_TRACE(d.what);
      const fixture::Bytes directory = damaged(d.damage);
      CBinaryStream stream;
      stream.WriteBytes(directory.data(), uint32_t(directory.size()));
      stream.nRewind();
      EXPECT_FALSE(store.bReplaceCode(stream, *pModule, bKeepVariables));
      EXPECT_EQ(pModule->nCodeLength(), 6u);
      EXPECT_EQ(pModule->pByteCode()[0], 1);
      EXPECT_EQ(pModule->nLineToOffset(12), 2);
      EXPECT_EQ(pModule->ElementName(), u"FEN_Main");
      ASSERT_EQ(pModule->Locals().size(), 1u);
      EXPECT_EQ(std::u16string(pModule->Locals()[0].pszName), u"nTmp");
    }
  }
  // The good block still replaces it.
  CBinaryStream stream;
  const fixture::Bytes directory = damaged([](fixture::Bytes&) {});
  stream.WriteBytes(directory.data(), uint32_t(directory.size()));
  stream.nRewind();
  ASSERT_TRUE(store.bReplaceCode(stream, *pModule, false));
  EXPECT_EQ(pModule->nCodeLength(), 1u);
  EXPECT_EQ(pModule->nLineToOffset(12), -1);
}

}  // namespace
