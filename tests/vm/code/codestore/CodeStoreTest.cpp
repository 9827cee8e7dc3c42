/*
 * Builds code directories as bytes in memory, reads them into a CCodeStore and checks the entries,
 * the lookups, the modules loaded from them and the freeing of buffers. A test fills a
 * CodeDirectorySpec, WriteCodeDirectory turns it into bytes, Read passes those to bReadDirectory,
 * and entries found in the store go on to nGetModule. The CCodeSource given to a read is the
 * test's handle on its buffer, through nBufferSlot. Reads into one store add up, so the merge,
 * lookup and free tests depend on the order of their reads.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "tools/fixturekit/CodeDirectoryWriter.h"
#include "tools/fixturekit/CodeModuleWriter.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/codestore/DeclarationsBlock.h"

namespace {

using fixture::Bytes;

// Tests that later free or inspect the buffer must pass their own source, because the slot is read
// from it after the call.
bool Read(CCodeStore& store, const Bytes& bytes, std::shared_ptr<CCodeSource> source = nullptr,
          CXError* pError = nullptr, bool bMerge = false) {
  CBinaryStream stream;
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  // The bytes were just written to this stream, so the position goes back to the start before the
  // directory is read.
  stream.nRewind();
  // Without a source the read gets a fresh one that the test cannot reach afterwards.
  return store.bReadDirectory(stream, source ? source : std::make_shared<CCodeSource>(), bMerge, pError);
}

// The offset counts from the start of the spec's codeData, not of the whole directory. Entries
// left at offset 0 and size 0 serve the lookup tests, which never load a module.
fixture::DirectoryEntry Entry(uint64_t id, uint32_t code, std::u16string name, std::u16string owner,
                              uint32_t offset = 0, uint32_t size = 0) {
  fixture::DirectoryEntry e;
  e.objectId = id;
  e.codeId = code;
  e.name = std::move(name);
  e.secondName = std::move(owner);
  e.codeOffset = offset;
  e.codeSize = size;
  return e;
}

// One element with a real code block behind a 3-byte gap.
fixture::CodeDirectorySpec OneProcedure(uint16_t version = 11) {
  fixture::CodeModuleSpec module;
  // The two halves differ, so a lookup only succeeds with 0x55667788 as the low part and
  // 0x11223344 as the high part.
  module.objectId = 0x1122334455667788ull;
  module.codeId = 0x000B0001;
  fixture::CodeDirectorySpec spec;
  spec.version = version;
  // The gap puts the block at offset 3, so a reader that ignored the entry's offset would start on
  // 0xAA.
  spec.codeData = {0xAA, 0xBB, 0xCC};
  fixture::Bytes block = fixture::WriteCodeModule(module);
  spec.codeData.insert(spec.codeData.end(), block.begin(), block.end());
  // The size is that of the block without the gap, so 3 plus the size is exactly the end of
  // codeData. The out-of-bounds test needs this: one more byte is already too many.
  spec.entries.push_back(Entry(module.objectId, module.codeId, u"Go", u"FEN_Main", 3, uint32_t(block.size())));
  return spec;
}

TEST(CodeStore, DirectoryFillsStoreAndModulesAreMadeOnFirstUse) {
  CCodeStore store;
  ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(OneProcedure())));
  // The low half of the object identifier comes first, then the high half, then the code
  // identifier.
  CCodeEntry* pEntry = store.pFindEntry(0x55667788, 0x11223344, 0x000B0001);
  ASSERT_NE(pEntry, nullptr);
  // The entry was stored as Go and FEN_Main; both the name and the owner are matched without
  // regard to case.
  EXPECT_EQ(store.pFindByName(u"go", u"fen_main"), pEntry);
  // Reading the directory only fills entries. The module appears with the first nGetModule.
  EXPECT_EQ(pEntry->pModule, nullptr);
  CCodeModule* pModule = nullptr;
  CXError error;
  ASSERT_EQ(store.nGetModule(pEntry, &pModule, false, &error), kModuleReady);
  ASSERT_NE(pModule, nullptr);
  EXPECT_EQ(pModule->nCodeId(), 0x000B0001u);
  CCodeModule* pAgain = nullptr;
  // A second request answers the same object, so pointers to a module stay comparable between
  // calls.
  EXPECT_EQ(store.nGetModule(pEntry, &pAgain, false, &error), kModuleReady);
  EXPECT_EQ(pAgain, pModule);
}

TEST(CodeStore, DirectoryVersionsAndHeaderChecks) {
  struct Case {
    uint16_t version, entryVersion;
    bool accepted;
  } cases[] = {{5, 5, false}, {6, 6, true}, {8, 8, true}, {9, 9, true}, {11, 18, true}, {11, 19, false}, {16, 16, true}};
  for (const Case& c : cases) {
    fixture::CodeDirectorySpec spec = OneProcedure(c.version);
    spec.entryVersion = c.entryVersion;
    CCodeStore store;
    EXPECT_EQ(Read(store, fixture::WriteCodeDirectory(spec)), c.accepted) << c.version << "/" << c.entryVersion;
    // A refused directory leaves no entry to look up, so the module check is for accepted ones
    // only.
    if (!c.accepted) continue;
    CCodeModule* pModule = nullptr;
    // Accepting the directory is not enough: the module loads only if the entry's offset and size
    // were read rightly for that layout.
    EXPECT_EQ(store.nGetModule(store.pFindEntry(0x55667788, 0x11223344, 0x000B0001), &pModule, false, nullptr),
              kModuleReady)
        << c.version;
  }
  // The 18-byte header of version 11 one byte short.
  const Bytes bytes = fixture::WriteCodeDirectory(OneProcedure());
  CCodeStore store;
  // Cutting after 17 bytes leaves the header's last field incomplete, and the read must answer
  // false instead of going on with part of it.
  EXPECT_FALSE(Read(store, Bytes(bytes.begin(), bytes.begin() + 17)));
}

TEST(CodeStore, CodeOutsideTheBufferIsAnErrorNotARead) {
  // With offset 3 the range ends one byte late. With 0xFFFFFFF0 a sum held in 32 bits would wrap:
  // adding a size of 0x20 gives 0x10, which looks like a small, valid end.
  for (uint32_t offset : {3u, 0xFFFFFFF0u}) {
    fixture::CodeDirectorySpec spec = OneProcedure();
    spec.entries[0].codeOffset = offset;
    spec.entries[0].codeSize += 1;  // one byte past the end
    CCodeStore store;
    // The directory itself is accepted; the code range is only judged when the module is asked
    // for.
    ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(spec)));
    CCodeModule* pModule = nullptr;
    CXError error;
    EXPECT_EQ(store.nGetModule(store.pEntryAt(0), &pModule, false, &error), kModuleLoadFailed);
    EXPECT_EQ(pModule, nullptr);
  }
}

// Version 11: the entry count at 10, the first entry's end offset at 18,
// the extra part's size right behind that end.
TEST(CodeStore, MalformedEntriesRefuseTheDirectoryWithAnError) {
  const Bytes bytes = fixture::WriteCodeDirectory(OneProcedure());
  // Two bytes of the offset are put together here, which is enough while the directory is smaller
  // than 64 KB.
  const uint32_t end = uint32_t(bytes[18]) | uint32_t(bytes[19]) << 8;
  // Works on a copy, so each case has one change only. The value goes in low byte first:
  // 0x7F0000FF is stored as FF 00 00 7F.
  const auto patched = [&bytes](size_t at, uint32_t value) {
    Bytes b = bytes;
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(value >> (8 * i));
    return b;
  };
  // The last column is a piece of the expected debug text and tells which check refused. A count
  // of 255 fails against the bytes at hand, while a count of 2 passes that check and fails at the
  // missing second entry's end. For the extra part, size minus end minus 4 is what remains behind
  // its own size field, so one more is the smallest wrong value.
  const struct {
    const char* what;
    Bytes bytes;
    const char16_t* line;
  } cases[] = {
      {"entry end far past the stream", patched(18, 0x7F0000FF), u"Fin d'entree de code invalide"},
      {"entry count far above the bytes", patched(10, 0xFF), u"Nombre d'entrees de code invalide"},
      {"entry end one byte past the stream", patched(18, uint32_t(bytes.size()) + 1), u"Fin d'entree de code invalide"},
      {"entry end one byte before its fields", patched(18, end - 1), u"Entree de code invalide"},
      {"entry count one more than the entries", patched(10, 2), u"Fin d'entree de code invalide"},
      {"extra part one byte beyond the stream", patched(end, uint32_t(bytes.size() - end - 4) + 1),
       u"Bloc de declarations invalide"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CCodeStore store;
    CXError error;
    EXPECT_FALSE(Read(store, c.bytes, nullptr, &error));
    // The number is the same for each case, which is why the text has to be compared too.
    EXPECT_EQ(error.nCode, 1004);
    // A null text is searched as an empty one, so a missing message fails the test instead of
    // crashing it.
    EXPECT_NE(std::u16string(error.pszDebug ? error.pszDebug : u"").find(c.line), std::u16string::npos);
    // In the last two cases the first entry is sound, yet it must not stay: a refused directory
    // leaves nothing in the store.
    EXPECT_EQ(store.nEntryCount(), 0u);
  }
}

TEST(CodeStore, NameLookupPrefersTheNearestOwner) {
  fixture::CodeDirectorySpec spec;
  // Same name and code identifier three times, told apart by the object identifiers 1, 2 and 3.
  spec.entries = {Entry(1, 0x000B0001, u"Calc", u"win"), Entry(2, 0x000B0001, u"Calc", u"other")};
  auto collection = std::make_shared<CCodeSource>();
  collection->nKind = 7;
  fixture::CodeDirectorySpec col;
  col.entries = {Entry(3, 0x000B0001, u"Calc", u"")};
  CCodeStore store;
  ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(col), collection));
  // Only the collection's entry is there yet, and it answers for an owner it does not name.
  EXPECT_EQ(store.pFindByName(u"CALC", u"win.tab")->nObjectLow, 3u);
  ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(spec)));
  // The second read adds to the store. No entry is owned by win.tab, but win, the part before the
  // dot, is nearer than the collection.
  EXPECT_EQ(store.pFindByName(u"Calc", u"win.tab")->nObjectLow, 1u);
  // An unknown owner gets neither win's nor other's procedure, only the collection's.
  EXPECT_EQ(store.pFindByName(u"Calc", u"nowhere")->nObjectLow, 3u);
  EXPECT_EQ(store.pFindByName(u"Missing", u"win"), nullptr);
}

TEST(CodeStore, ElementChainAndReplacedEntries) {
  fixture::CodeDirectorySpec spec;
  spec.version = 14;
  spec.entryVersion = 14;
  // Code 2 of element 5 is listed before code 1, so the chain checked below, 1 then 2, is not the
  // order of the directory.
  spec.entries = {Entry(5, 2, u"B", u""), Entry(5, 1, u"A", u""), Entry(6, 1, u"A", u"")};
  spec.entries[2].baseObjectId = 5;  // element 6 takes the place of element 5
  CCodeStore store;
  ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(spec)));
  // Asked with ~0u as the code, the call answers the head of the element's chain; the rest is
  // reached through pNextOfElement.
  CCodeEntry* pFirst = store.pFindElementCode(5, 0, ~0u);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->nCodeId, 1u);
  ASSERT_NE(pFirst->pNextOfElement, nullptr);
  EXPECT_EQ(pFirst->pNextOfElement->nCodeId, 2u);
  EXPECT_EQ(pFirst->pNextOfElement->pNextOfElement, nullptr);
  // A replaced entry is flagged, not removed: it is still found by its element, while the lookup
  // by name passes over it and answers element 6.
  EXPECT_TRUE(pFirst->nFlags & kEntryReplaced);
  EXPECT_EQ(store.pFindByName(u"A", u"")->nObjectLow, 6u);
}

TEST(CodeStore, MergeGivesTheOldEntryTheNewCodeAndFreeingTwiceIsHarmless) {
  CCodeStore store;
  auto first = std::make_shared<CCodeSource>();
  ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(OneProcedure()), first));
  fixture::CodeDirectorySpec newer = OneProcedure();
  newer.entries[0].name = u"GoAgain";
  auto second = std::make_shared<CCodeSource>();
  // The merge flag makes the read match entries by element and code identifier. The count stays 1
  // although the name changed.
  ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(newer), second, nullptr, true));
  ASSERT_EQ(store.nEntryCount(), 1u);
  EXPECT_EQ(store.pEntryAt(0)->name, u"GoAgain");
  CCodeModule* pModule = nullptr;
  EXPECT_EQ(store.nGetModule(store.pEntryAt(0), &pModule, false, nullptr), kModuleReady);
  // After the merge the entry belongs to the second buffer, so freeing that slot empties the store
  // although the first slot was never freed.
  EXPECT_TRUE(store.bFreeBuffer(second->nBufferSlot));
  EXPECT_EQ(store.nEntryCount(), 0u);
  // The slot is already free; the call still answers true and has nothing left to remove.
  EXPECT_TRUE(store.bFreeBuffer(second->nBufferSlot));
}

// A module someone else still holds (a running instance) keeps its entry
// through a merge and its buffer through a free; once released, both go on.
TEST(CodeStore, CodeInUseElsewhereSurvivesMergeAndFree) {
  CCodeStore store;
  auto first = std::make_shared<CCodeSource>();
  ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(OneProcedure()), first));
  // This pointer is used across both merges below: a merge changes the entry in place and does not
  // make another at a new address.
  CCodeEntry* pEntry = store.pEntryAt(0);
  CCodeModule* pModule = nullptr;
  ASSERT_EQ(store.nGetModule(pEntry, &pModule, false, nullptr), kModuleReady);
  EXPECT_EQ(pModule->pOwnerEntry(), pEntry);
  // The one reference is the store's. nGetModule adds none for the caller, so whoever keeps the
  // module must call AddRef.
  EXPECT_EQ(pModule->nRefCount(), 1);
  pModule->AddRef();

  fixture::CodeDirectorySpec newer = OneProcedure();
  newer.entries[0].name = u"GoAgain";
  auto second = std::make_shared<CCodeSource>();
  // The read succeeds even though the held entry is passed over; it keeps its old name and module,
  // and no second entry is added.
  ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(newer), second, nullptr, true));
  ASSERT_EQ(store.nEntryCount(), 1u);
  EXPECT_EQ(pEntry->name, u"Go");
  EXPECT_EQ(pEntry->pModule, pModule);
  // The held module still belongs to the first buffer, so the free answers false and the entry can
  // still be found.
  EXPECT_FALSE(store.bFreeBuffer(first->nBufferSlot));
  EXPECT_EQ(store.pFindByName(u"go", u"fen_main"), pEntry);

  // The count is back to the store's own reference. The next merge may drop the module, so pModule
  // is not followed after this.
  pModule->Release();
  auto third = std::make_shared<CCodeSource>();
  ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(newer), third, nullptr, true));
  EXPECT_EQ(pEntry->name, u"GoAgain");
  // The old module is detached with the old code, which leaves the next request to load from the
  // new buffer.
  EXPECT_EQ(pEntry->pModule, nullptr);
  EXPECT_EQ(store.pFindByName(u"goagain", u"fen_main"), pEntry);
  // The lookup by name follows the renaming; the old name must not lead to the entry any more.
  EXPECT_EQ(store.pFindByName(u"go", u"fen_main"), nullptr);
  // The entry has moved to the third buffer, so this free succeeds without taking it; the free of
  // the third slot below does.
  EXPECT_TRUE(store.bFreeBuffer(first->nBufferSlot));
  EXPECT_EQ(store.nEntryCount(), 1u);
  EXPECT_TRUE(store.bFreeBuffer(third->nBufferSlot));
  EXPECT_EQ(store.nEntryCount(), 0u);
}

// A buffer of two procedures whose later one is held elsewhere: the free
// keeps both entries and the buffer, then frees them whole once released.
TEST(CodeStore, AFreeRefusedForCodeInUseKeepsTheWholeBuffer) {
  fixture::CodeDirectorySpec spec;
  for (uint32_t code : {0x000B0001u, 0x000B0002u}) {
    fixture::CodeModuleSpec module;
    module.objectId = 0x1122334455667788ull;
    module.codeId = code;
    const fixture::Bytes block = fixture::WriteCodeModule(module);
    // The offset is the length of codeData before the block is added, so the entry goes in first:
    // the first block lies at 0, the second at the first one's size.
    spec.entries.push_back(Entry(module.objectId, code, code == 0x000B0001u ? u"First" : u"Second", u"",
                                 uint32_t(spec.codeData.size()), uint32_t(block.size())));
    spec.codeData.insert(spec.codeData.end(), block.begin(), block.end());
  }
  CCodeStore store;
  auto source = std::make_shared<CCodeSource>();
  ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(spec), source));
  ASSERT_EQ(store.nEntryCount(), 2u);
  CCodeEntry* pSecond = store.pFindEntry(0x55667788, 0x11223344, 0x000B0002);
  // The order matters: a free that dropped entries one by one until it met the held one would
  // already have lost the first.
  ASSERT_EQ(store.pEntryAt(1), pSecond) << "the held entry comes after the other";
  CCodeModule* pModule = nullptr;
  ASSERT_EQ(store.nGetModule(pSecond, &pModule, false, nullptr), kModuleReady);
  pModule->AddRef();
  EXPECT_TRUE(store.bBufferInUse(source->nBufferSlot));
  EXPECT_FALSE(store.bFreeBuffer(source->nBufferSlot));
  EXPECT_EQ(store.nEntryCount(), 2u);
  ASSERT_NE(store.pFindByName(u"first", u""), nullptr);
  CCodeModule* pFirst = nullptr;
  // This module is held by the store alone, so it does not stand in the way of the free below.
  EXPECT_EQ(store.nGetModule(store.pFindByName(u"first", u""), &pFirst, false, nullptr), kModuleReady)
      << "the buffer is still there to load from";
  pModule->Release();
  EXPECT_FALSE(store.bBufferInUse(source->nBufferSlot));
  EXPECT_TRUE(store.bFreeBuffer(source->nBufferSlot));
  EXPECT_EQ(store.nEntryCount(), 0u);
}

// A module is loaded where its block lies in the directory's buffer: the
// text of a UTF-16 string record is read in place, one copy of it in
// memory. A block whose start would leave its texts unaligned is loaded
// from an aligned copy. The module keeps the buffer while it lives.
TEST(CodeStore, ModulesReadTheirTextsWhereTheBlockLies) {
  const struct {
    const char* pszName;
    size_t nGap;
    bool bInPlace;
  } kRows[] = {{"an aligned block", 4, true}, {"a block one byte off", 3, false}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.pszName);
    fixture::CodeModuleSpec module;
    module.version = 600;
    module.codeId = 0x000B0001;
    module.byteCode = {0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
    module.codeTexts = {{1, u"Bonjour \u00e0 tous"}};
    const fixture::Bytes block = fixture::WriteCodeModule(module);
    fixture::CodeDirectorySpec spec;
    spec.codeData.assign(row.nGap, 0xAA);
    spec.codeData.insert(spec.codeData.end(), block.begin(), block.end());
    spec.entries.push_back(Entry(module.objectId, module.codeId, u"Go", u"", uint32_t(row.nGap), uint32_t(block.size())));
    CCodeStore store;
    auto source = std::make_shared<CCodeSource>();
    ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(spec), source));
    CCodeModule* pModule = nullptr;
    CXError error;
    ASSERT_EQ(store.nGetModule(store.pEntryAt(0), &pModule, false, &error), kModuleReady);
    const char16_t* pszText = pModule->pszCodeText(1);
    ASSERT_NE(pszText, nullptr);
    EXPECT_EQ(std::u16string(pszText), u"Bonjour \u00e0 tous");
    // The alignment holds in both rows, whether the text is in the buffer or in the copy.
    EXPECT_EQ(uintptr_t(pszText) % alignof(char16_t), 0u);
    const std::span<const uint8_t> buffer = store.CodeBuffer(source->nBufferSlot);
    const auto* pAt = reinterpret_cast<const uint8_t*>(pszText);
    // An address inside the buffer proves there is no copy; for the odd gap it must lie outside.
    EXPECT_EQ(pAt >= buffer.data() && pAt < buffer.data() + buffer.size(), row.bInPlace);
    // The reference is taken before the entry lets go, since otherwise the module would end with
    // the entry's own.
    pModule->AddRef();
    store.pEntryAt(0)->SetModule(nullptr);
    // The free goes through although the module lives, because no entry points to it any more.
    ASSERT_TRUE(store.bFreeBuffer(source->nBufferSlot));
    // The text is asked for again after the free, so it shows that the memory behind it is still
    // held.
    EXPECT_EQ(std::u16string(pModule->pszCodeText(1)), u"Bonjour \u00e0 tous") << "the module keeps its block";
    pModule->Release();
  }
}

TEST(CodeStore, EmptyByteCodeAnswersNoCodeFromThenOn) {
  fixture::CodeModuleSpec module;
  // This byte code loads but counts as empty, so the answer is kModuleNoCode and not a failure.
  module.byteCode = {0x00, 0x01};
  fixture::CodeDirectorySpec spec;
  spec.codeData = fixture::WriteCodeModule(module);
  spec.entries.push_back(Entry(module.objectId, module.codeId, u"Go", u"", 0, uint32_t(spec.codeData.size())));
  CCodeStore store;
  ASSERT_TRUE(Read(store, fixture::WriteCodeDirectory(spec)));
  CCodeModule* pModule = nullptr;
  EXPECT_EQ(store.nGetModule(store.pEntryAt(0), &pModule, false, nullptr), kModuleNoCode);
  // The entry's size was that of the whole block. Setting it to 0 records the finding, and the
  // next call gives the same answer.
  EXPECT_EQ(store.pEntryAt(0)->nCodeSize, 0u);
  EXPECT_EQ(store.nGetModule(store.pEntryAt(0), &pModule, false, nullptr), kModuleNoCode);
  // The size is still 0 here, yet the answer becomes kModuleSwitchedOff: the flag goes before the
  // missing code.
  store.pEntryAt(0)->nFlags |= kEntrySwitchedOff;
  EXPECT_EQ(store.nGetModule(store.pEntryAt(0), &pModule, true, nullptr), kModuleSwitchedOff);
}

}  // namespace
