// kp200zip.so reached as the machine reaches it: kp200vm.so's component
// manager loads component 42 by number on the first request for the gate
// "MainZip" and binds it through the component protocol; the factory it
// hands out makes readers that list and extract archives made by Info-ZIP
// and RAR archives, and inflaters with zlib's uncompress answers; the
// component's answers to InfoComposante and pQueryProxy; every reference
// given back at the end.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>

#include "archives/component/ArchiveServices.h"
#include "common/component/ProtocolRecords.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "platform/Modules.h"
#include "tests/archives/ArchiveFixtures.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

using namespace archive_fixtures;
using archives::IArchiveReader;
using archives::IArchiveServiceFactory;
using archives::IBufferInflater;

constexpr uint32_t kArchiveComponent = 42;

// The fixture holds a chain in which each link needs the one before: the loaded machine module,
// the CVM made from its handle, the component manager the CVM creates, and the factory obtained
// through that manager. TearDown gives them back in the opposite order.
class ArchiveComponentTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    // RTLD_NOW resolves the functions the library needs at load time, so a missing one fails here
    // with a dlerror text and not later in a test. RTLD_LOCAL keeps its symbols out of the lookups
    // of libraries loaded afterwards.
    m_vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_vmModule, nullptr) << dlerror();
    m_vm = std::make_unique<CVM>(m_vmModule);
    CXError error;
    m_manager = m_vm->pCreateComponentManager(kManagerForLauncher, nullptr, 0, Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(),
                                              &error);
    ASSERT_NE(m_manager, nullptr) << error.nCode;
    m_manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
    m_factory = static_cast<IArchiveServiceFactory*>(m_manager->pclCreateObject(3, kArchiveComponent, u"MainZip", &error));
    ASSERT_NE(m_factory, nullptr) << error.nCode;
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when SetUp stopped at an ASSERT, hence the null checks. A
    // count of 0 shows that no reader, inflater or test still holds the factory, and it has to be
    // given back before the component can unload.
    if (m_factory) EXPECT_EQ(m_factory->Release(), 0);
    if (m_vm) EXPECT_TRUE(m_vm->bEndComponentManager()) << "the component unloads";
    m_vm.reset();
    if (m_vmModule) dlclose(m_vmModule);
    ArchiveTest::TearDown();
  }
  template <class F>
  F Export(const char* name) {
    // Works because SetUp's request for the factory has already loaded the component. The cast is
    // unchecked, so F must match the real signature of the export.
    return reinterpret_cast<F>(platform::GetModuleExport(m_manager->hGetLoadedModule(kArchiveComponent), name));
  }

  void* m_vmModule = nullptr;
  std::unique_ptr<CVM> m_vm;
  CComponentManager* m_manager = nullptr;
  IArchiveServiceFactory* m_factory = nullptr;
};

TEST_F(ArchiveComponentTest, TheComponentAnswersTheProtocol) {
  EXPECT_EQ(m_factory->nComponent(), 42u);
  auto info = Export<InfoComposanteFn>("InfoComposante");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info(0, 0), 13u);
  EXPECT_EQ(info(1, 0), 42u);
  EXPECT_EQ(info(2, 0), 32u);
  EXPECT_EQ(info(3, 0), 1u);
  EXPECT_EQ(info(77, 0), 0u);
  auto query = Export<QueryProxyFn>("pQueryProxy");
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query(99), nullptr);
  auto* manager = static_cast<archives::IArchiveManagerHandle*>(query(1));
  ASSERT_NE(manager, nullptr) << "the machine's library object initialised the manager";
  EXPECT_EQ(manager->nComponent(), 42u);
  // Release answers the references that remain after this one is given back, so 1 or more means
  // another holder exists.
  EXPECT_GE(manager->Release(), 1) << "the library object keeps its own reference";
  auto execution = Export<ExecutionFn>("Execution");
  ASSERT_NE(execution, nullptr);
  EXPECT_EQ(execution(kExecSaveState, 0, 0), 1u) << "no archive is open: nothing to report";
}

TEST_F(ArchiveComponentTest, AReaderListsAndExtractsAnInfoZipArchive) {
  WriteHost("src/docs/a.txt", MixedBytes(30000, 1));
  WriteHost("src/docs/b.txt", MixedBytes(100, 2));
  WriteHost("src/top.bin", MixedBytes(5000, 3));
  // The order on the command line fixes the positions used below: top.bin is 0, docs/a.txt is 1
  // and docs/b.txt is 2. With -D zip stores no entry for the folder, which keeps the count at 3.
  ASSERT_EQ(Run("cd src && zip -q -D ../a.zip top.bin docs/a.txt docs/b.txt"), 0);
  IArchiveReader* reader = m_factory->pCreateReader();
  ASSERT_NE(reader, nullptr);
  CXError error;
  // The failed open comes first on purpose of order: the same reader must still open an existing
  // archive afterwards.
  EXPECT_FALSE(reader->bOpen(&error, Device("missing.zip").c_str(), 0, 0, 0));
  EXPECT_EQ(error.nCode, 420101);
  ASSERT_TRUE(reader->bOpen(&error, Device("a.zip").c_str(), 0, 0, 0));
  EXPECT_EQ(reader->nEntryCount(), 3u);
  EXPECT_EQ(std::u16string(reader->pszEntryName(0)), u"top.bin");
  EXPECT_EQ(reader->pszEntryName(3), nullptr);
  EXPECT_EQ(reader->nFolderCount(u"docs"), 2u);
  EXPECT_EQ(reader->nFolderCount(u""), 3u);
  // The walk starts at 0 and the reader moves the cursor on with each answer, so the variable must
  // be handed back untouched. The folder is matched without regard to case, while the names come
  // back as stored; null ends the walk.
  uint32_t cursor = 0;
  EXPECT_EQ(std::u16string(reader->pszNextEntry(u"DOCS", &cursor)), u"docs\\a.txt");
  EXPECT_EQ(std::u16string(reader->pszNextEntry(u"DOCS", &cursor)), u"docs\\b.txt");
  EXPECT_EQ(reader->pszNextEntry(u"DOCS", &cursor), nullptr);
  ASSERT_TRUE(reader->bExtract(&error, reader->pszEntryName(1), Device("out.txt").c_str(), 0));
  EXPECT_TRUE(ReadHost("out.txt") == ReadHost("src/docs/a.txt"));
  EXPECT_FALSE(reader->bExtract(&error, u"none", Device("none.txt").c_str(), 0));
  EXPECT_EQ(error.nCode, 420101);
  reader->Close();
  EXPECT_EQ(reader->nEntryCount(), 0u);
  EXPECT_EQ(reader->Release(), 0);
}

TEST_F(ArchiveComponentTest, ARarArchiveExtractsTheBytesBsdtarGives) {
  ASSERT_EQ(Run("python3 " KP_SOURCE_DIR "/tests/archives/component/make_rar5.py two.rar 'a.txt=hello' "
                "'dir/b.txt=world'"),
            0);
  // bsdtar unpacks the same archive on its own, which gives reference bytes that do not depend on
  // the reader under test.
  ASSERT_EQ(Run("mkdir bsd && cd bsd && bsdtar -xf ../two.rar"), 0);
  IArchiveReader* reader = m_factory->pCreateReader();
  ASSERT_NE(reader, nullptr);
  CXError error;
  ASSERT_TRUE(reader->bOpen(&error, Device("two.rar").c_str(), 0, 0, 0)) << error.nCode;
  ASSERT_EQ(reader->nEntryCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    const std::string name = Utf16ToUtf8(reader->pszEntryName(i));
    ASSERT_TRUE(reader->bExtract(&error, reader->pszEntryName(i), Device("rar-out" + std::to_string(i)).c_str(), 0));
    // The reader separates folders with backslashes, but bsdtar wrote host paths: dir\b.txt has to
    // become dir/b.txt to be found under bsd.
    std::string bsdName = name;
    for (char& c : bsdName)
      if (c == '\\') c = '/';
    EXPECT_TRUE(ReadHost("rar-out" + std::to_string(i)) == ReadHost("bsd/" + bsdName)) << name;
  }
  EXPECT_EQ(reader->Release(), 0);
}

TEST_F(ArchiveComponentTest, TheInflaterAnswersAsUncompressDoes) {
  const Bytes plain = MixedBytes(10000, 4);
  std::vector<uint8_t> packed(compressBound(uLong(plain.size())));
  uLongf packedSize = uLongf(packed.size());
  // packedSize goes in as the room available and comes out as the length of the stream. The cases
  // below use that length, not the larger size of the buffer.
  ASSERT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(plain.data()), uLong(plain.size())),
            Z_OK);
  IBufferInflater* inflater = m_factory->pCreateInflater();
  ASSERT_NE(inflater, nullptr);
  struct Case {
    const char* what;
    uint32_t sourceSize, room;
    int32_t status;
  };
  const Case cases[] = {
      {"whole stream", uint32_t(packedSize), uint32_t(plain.size()), Z_OK},
      {"destination one byte short", uint32_t(packedSize), uint32_t(plain.size() - 1), Z_BUF_ERROR},
      {"source one byte short", uint32_t(packedSize - 1), uint32_t(plain.size()), Z_DATA_ERROR},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(plain.size());
    // In and out value: the room offered on the way in, the bytes written on the way out. The
    // buffer itself has the full 10000 bytes in each case, so the short case differs only in the
    // 9999 it announces.
    uint32_t size = c.room;
    EXPECT_EQ(inflater->nInflate(out.data(), &size, packed.data(), c.sourceSize), c.status) << c.what;
    if (c.status == Z_OK) {
      EXPECT_EQ(size, plain.size());
      EXPECT_TRUE(Bytes(out.begin(), out.end()) == plain);
    } else {
      EXPECT_EQ(size, c.room) << "unchanged on failure: " << c.what;
    }
  }
  EXPECT_EQ(inflater->Release(), 0);
}

}  // namespace
