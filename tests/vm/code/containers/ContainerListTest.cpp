// The list of open containers: sharing by use count, the sources a
// container opens from, patches, companions, closing between uses.
#include "ContainerTestSupport.h"
#include "common/streams/MemoryStream.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/containers/LauncherResources.h"
#include "vm/code/containers/LoadNotification.h"

namespace containertest {
namespace {

constexpr const char16_t* kGuid = u"0123456789ABCDEF0123456789ABCDEF";

KvlContainer Basic(const std::string& data, uint64_t stamp = 1) {
  KvlContainer c;
  c.identity = kGuid;
  c.stamp = stamp;
  c.elements.push_back(Element(u"Project", u"App.kpj", 4097, "project " + data));
  c.elements.push_back(Element(u"Window", u"Window.wnd", 2, data));
  return c;
}

std::string ReadWindow(CLibraryContainer* c, uint32_t language = 0) {
  CBinaryStream buffer;
  CLibraryElement* e = c ? c->pFindElementByNameOrPath(u"Window", nullptr) : nullptr;
  if (!e || !c->bReadMainPart(e, buffer, language, nullptr)) return "<none>";
  return Text(buffer);
}

class ContainerListTest : public DeviceRootTest {
 protected:
  SOpenRequest Request(const std::u16string& path, uint64_t position = 0, uint32_t flags = 0) {
    path_ = path;
    SOpenRequest r;
    r.path = path_.c_str();
    r.position = position;
    r.flags = flags;
    return r;
  }
  std::u16string path_;
  CContainerList list_;
  CXError error_;
};

struct Notices : ILoadNotification {
  void Notify(void*, uint32_t what, const char16_t* path) noexcept override {
    if (what == kNotifyContainerOpened) paths.push_back(path);
  }
  std::vector<std::u16string> paths;
};

TEST_F(ContainerListTest, SharesOneContainerPerPathAndPosition) {
  std::u16string path = Put("app.kvl", Basic("w"));
  Notices notices;
  SetLoadNotification(&notices);
  CSharedLibraryContainer* first = list_.pOpenLibraryFile(Request(u"\\APP.KVL"), nullptr, error_, 0);
  CSharedLibraryContainer* second = list_.pOpenLibraryFile(Request(path), nullptr, error_, 0);
  SetLoadNotification(nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->nUseCount(), 2u);
  EXPECT_EQ(notices.paths, std::vector<std::u16string>{u"\\APP.KVL"});
  list_.ReleaseLibrary(first);
  EXPECT_EQ(list_.nCount(), 1u);
  list_.ReleaseLibrary(second);
  EXPECT_EQ(list_.nCount(), 0u);
}

TEST_F(ContainerListTest, AnotherPositionIsAnotherContainer) {
  Bytes file(100, 0);
  Bytes inner = fixture::WriteContainer(Basic("inner"));
  file.insert(file.end(), inner.begin(), inner.end());
  Bytes outer = fixture::WriteContainer(Basic("outer"));
  outer.insert(outer.end(), file.begin(), file.end());
  std::u16string path = Put("both.bin", outer);
  uint64_t innerAt = outer.size() - inner.size();
  CSharedLibraryContainer* a = list_.pOpenLibraryFile(Request(path), nullptr, error_, 0);
  CSharedLibraryContainer* b = list_.pOpenLibraryFile(Request(path, innerAt), nullptr, error_, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(ReadWindow(a), "outer");
  EXPECT_EQ(ReadWindow(b), "inner");
  list_.ReleaseLibrary(a);
  list_.ReleaseLibrary(b);
}

TEST_F(ContainerListTest, FailedOpensLeaveNoTraceAndSayWhy) {
  CSharedLibraryContainer* c = list_.pOpenLibraryFile(Request(u"\\missing.kvl"), nullptr, error_, 0);
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(list_.nCount(), 0u);
  EXPECT_EQ(error_.nCode, static_cast<int32_t>(kvl::kErrOpenFailed));
  ASSERT_NE(error_.pszDebug, nullptr);
  EXPECT_NE(std::u16string(error_.pszDebug).find(u"Chargement de la KVL : \\missing.kvl"), std::u16string::npos);
}

TEST_F(ContainerListTest, OpensFromResourcesNestedContainersAndStreams) {
  // A resource holding a container that carries a nested one.
  Bytes nested = fixture::WriteContainer(Basic("nested"));
  KvlContainer outer = Basic("outer");
  KvlElement holder;
  holder.name = u"Component";
  holder.path = u"Component.kvl";
  holder.kind = kvl::kKindNested;
  holder.mainParts.push_back({0, nested});
  outer.elements.push_back(holder);
  Bytes block = fixture::WriteContainer(outer);
  int module = 0;
  RegisterResource(&module, u"KVL", 7, block.data(), static_cast<uint32_t>(block.size()));

  CSharedLibraryContainer* fromResource = list_.pOpenLibraryResource(nullptr, &module, u"kvl", 7, error_);
  ASSERT_NE(fromResource, nullptr);
  EXPECT_EQ(list_.pOpenLibraryResource(nullptr, &module, u"KVL", 7, error_), fromResource);
  EXPECT_EQ(fromResource->nUseCount(), 2u);
  EXPECT_EQ(ReadWindow(fromResource), "outer");
  EXPECT_EQ(list_.pOpenLibraryResource(nullptr, &module, u"KVL", 8, error_), nullptr);

  // Nested containers are not indexed by name: found by path.
  CLibraryElement* element = fromResource->pFindElementByNameOrPath(u"Component", nullptr);
  EXPECT_EQ(element, nullptr);
  element = fromResource->pFindElementByNameOrPath(nullptr, u"Component.kvl");
  ASSERT_NE(element, nullptr);
  SOpenRequest request;
  request.parent = fromResource;
  request.parentElement = element;
  request.position = fromResource->nAbsolute(element->mainParts[0].offset);
  CSharedLibraryContainer* embedded = list_.pOpenEmbeddedComponent(request, error_);
  ASSERT_NE(embedded, nullptr);
  EXPECT_EQ(ReadWindow(embedded), "nested");
  EXPECT_EQ(list_.pOpenEmbeddedComponent(request, error_), embedded);

  // A caller's stream.
  auto* memory = new CMemoryStream;
  Bytes own = fixture::WriteContainer(Basic("stream"));
  memory->bAttach(own.data(), static_cast<uint32_t>(own.size()));
  CSharedLibraryContainer* fromStream = list_.pOpenLibraryStream(memory, error_);
  memory->Release();
  ASSERT_NE(fromStream, nullptr);
  EXPECT_EQ(ReadWindow(fromStream), "stream");

  for (CSharedLibraryContainer* c : {fromResource, fromResource, embedded, embedded, fromStream})
    list_.ReleaseLibrary(c);
  EXPECT_EQ(list_.nCount(), 0u);
  UnregisterResource(&module, u"KVL", 7);
}

TEST_F(ContainerListTest, AnEmbeddedComponentNeedsAParentHeldInMemory) {
  std::u16string path = Put("app.kvl", Basic("w"));
  CSharedLibraryContainer* parent = list_.pOpenLibraryFile(Request(path), nullptr, error_, 0);
  ASSERT_NE(parent, nullptr);
  SOpenRequest request;
  request.parent = parent;
  request.position = 100;
  EXPECT_EQ(list_.pOpenEmbeddedComponent(request, error_), nullptr);
  EXPECT_TRUE(error_.bIsError());
  list_.ReleaseLibrary(parent);
}

TEST_F(ContainerListTest, PatchesAreSearchedHighestNumberFirst) {
  KvlContainer main = Basic("main");
  main.flags = kvl::kContainerSearchPatches;
  main.numberD = 3;
  main.elements.push_back(Element(u"OnlyMain", u"m", 3, "m"));
  Put("app.kvl", main);
  auto patch = [](const std::string& data, uint32_t number, const char16_t* guid) {
    KvlContainer p = Basic(data);
    p.flags = kvl::kContainerIsPatch;
    p.numberD = number;
    p.identity = guid;
    return p;
  };
  Put("app.kvl.1", patch("patch 5", 5, kGuid));
  Put("app.kvl.2", patch("patch 7", 7, kGuid));
  Put("app.kvl.3", patch("other application", 9, u"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"));
  KvlContainer notPatch = patch("not a patch", 8, kGuid);
  notPatch.flags = 0;
  Put("app.kvl.5", notPatch);
  Put("app.kvl.4", BytesOf("this is no container"));

  CSharedLibraryContainer* c = list_.pOpenLibraryFile(Request(u"\\app.kvl"), nullptr, error_, 0);
  ASSERT_NE(c, nullptr) << (error_.pszMessage ? std::string(error_.pszMessage, error_.pszMessage + 5) : "");
  ASSERT_EQ(c->Patches().size(), 2u);
  EXPECT_EQ(c->Patches()[0]->Info().numberD, 7u);
  EXPECT_EQ(ReadWindow(c), "patch 7");
  CBinaryStream buffer;
  ASSERT_TRUE(c->bReadMainPart(c->pProjectElement(), buffer, 0, nullptr));
  EXPECT_EQ(Text(buffer), "project patch 7");
  EXPECT_NE(c->pFindElementByNameOrPath(u"OnlyMain", nullptr), nullptr);
  // The stray file did not stop the open; it left a warning.
  EXPECT_EQ(c->PatchWarning().nLevel, kErrorLevelWarning);
  ASSERT_NE(c->PatchWarning().pszDebug, nullptr);
  EXPECT_NE(std::u16string(c->PatchWarning().pszDebug).find(u"app.kvl.4"), std::u16string::npos);
  list_.ReleaseLibrary(c);
}

TEST_F(ContainerListTest, CompanionsSupplyMissingLanguagesWhenTheyMatch) {
  KvlContainer main = Basic("french");
  main.flags = kvl::kContainerCompanion;
  main.elements[1].mainParts[0].language = 1;
  std::u16string path = Put("app.kvl", main);
  {
    CLibraryContainer alone;
    ASSERT_TRUE(alone.bOpen(path.c_str(), 0));
    EXPECT_TRUE(alone.Companions().empty());
    EXPECT_EQ(alone.nCompanionStatus(), kCompanionNoFile);
  }
  KvlContainer companion = Basic("english");
  companion.elements[1].mainParts[0].language = 3;
  companion.identity = u"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";
  Put("app.kvkt", companion);
  {
    CLibraryContainer other;
    ASSERT_TRUE(other.bOpen(path.c_str(), 0));
    EXPECT_TRUE(other.Companions().empty());
    EXPECT_EQ(other.nCompanionStatus(), kCompanionOther);
  }
  companion.identity = kGuid;
  Put("app.kvkt", companion);
  CLibraryContainer matched;
  ASSERT_TRUE(matched.bOpen(path.c_str(), 0));
  EXPECT_EQ(matched.Companions().size(), 1u);
  EXPECT_EQ(matched.nCompanionStatus(), kCompanionMatches);
  EXPECT_EQ(ReadWindow(&matched, 3), "english");
  EXPECT_EQ(ReadWindow(&matched, 1), "french");
  EXPECT_EQ(ReadWindow(&matched, 30), "french");  // no fallback found: part 0

  Put("app.kvkt", BytesOf("broken companion"));
  CLibraryContainer broken;
  EXPECT_FALSE(broken.bOpen(path.c_str(), 0));
  EXPECT_EQ(broken.nCompanionStatus(), kCompanionUnreadable);
}

TEST_F(ContainerListTest, ClosesBetweenUsesAndRereadsAChangedDirectory) {
  KvlContainer c = Basic("first", 1);
  c.flags = kvl::kContainerCloseBetweenUses;
  std::u16string path = Put("app.kvl", c);
  CLibraryContainer container;
  ASSERT_TRUE(container.bOpen(path.c_str(), 0));
  container.Release(kvl::kReleaseCloseIfAsked);
  EXPECT_FALSE(container.bIsOpen());
  EXPECT_EQ(ReadWindow(&container), "first");
  EXPECT_FALSE(container.bIsOpen());  // closed again after the read

  // Same stamp: the directory stays; another stamp: it is read again.
  c.elements[1].mainParts[0].data = BytesOf("FIRST");
  Put("app.kvl", c);
  CXError error;
  ASSERT_TRUE(container.bReopen(0, error));
  CLibraryElement* kept = container.pElementAt(1);
  container.Close();
  c = Basic("second", 2);
  c.flags = kvl::kContainerCloseBetweenUses;
  c.elements.push_back(Element(u"New", u"n", 3, "new"));
  Put("app.kvl", c);
  ASSERT_TRUE(container.bReopen(kvl::kReleaseKeepOpen, error));
  EXPECT_EQ(container.nElementCount(), 3u);
  EXPECT_EQ(ReadWindow(&container), "second");
  EXPECT_NE(container.pElementAt(1), kept);

  std::filesystem::remove(root_ / "app.kvl");
  container.Close();
  EXPECT_FALSE(container.bReopen(0, error));
  EXPECT_EQ(error.nCode, static_cast<int32_t>(kvl::kErrOpenFailed));
  ASSERT_NE(error.pszDebug, nullptr);
  EXPECT_NE(std::u16string(error.pszDebug).find(u"Reouverture de la KVL : \\app.kvl"), std::u16string::npos);
}

TEST_F(ContainerListTest, ExternalElementsReadFromTheirAwlContainer) {
  KvlContainer awl = Basic("awl");
  KvlElement analysis = Element(u"Analysis", u"Analysis.wda", 65538, "analysis data");
  analysis.blockA = BytesOf("1234");
  awl.elements.push_back(analysis);
  awl.elements.push_back(Element(u"Shared", u"Shared.dat", 3, "shared data"));
  Put("Analysis.awl", awl);
  KvlContainer app = Basic("app");
  KvlElement outside = Element(u"Analysis", u"Analysis.wda", 65538, "", kvl::kElementExternal);
  outside.mainParts.clear();
  app.elements.push_back(outside);
  KvlElement shared = Element(u"Shared", u"Shared.dat", 3, "", kvl::kElementExternal);
  shared.mainParts.clear();
  app.elements.push_back(shared);
  app.elements.push_back(Element(u"Lost", u"Lost.dat", 3, "", kvl::kElementExternal));
  std::u16string path = Put("app.kvl", app);

  auto* container = new CLibraryContainer;
  ASSERT_TRUE(container->bOpen(path.c_str(), 0));
  CBinaryStream buffer;
  CLibraryElement* e = container->pFindElementByNameOrPath(u"Analysis", nullptr);
  ASSERT_TRUE(container->bReadMainPart(e, buffer, 0, nullptr));
  EXPECT_EQ(Text(buffer), "analysis data");
  EXPECT_EQ(e->blockASize, 4u);
  EXPECT_EQ(VmContainerList().nCount(), 1u);
  // Other kinds are searched in the containers already linked.
  ASSERT_TRUE(container->bReadMainPart(container->pFindElementByNameOrPath(u"Shared", nullptr), buffer, 0, nullptr));
  EXPECT_EQ(Text(buffer), "shared data");
  EXPECT_FALSE(container->bReadMainPart(container->pFindElementByNameOrPath(u"Lost", nullptr), buffer, 0, nullptr));
  EXPECT_EQ(container->Error().nCode, static_cast<int32_t>(kvl::kErrElementRead));
  delete container;
  EXPECT_EQ(VmContainerList().nCount(), 0u);
}

// A read that finds no counterpart in the ".awl" container fails each time
// without linking that container again: it keeps one use.
TEST_F(ContainerListTest, FailedExternalReadsKeepOneUseOfTheirAwlContainer) {
  Put("Missing.awl", Basic("awl"));
  KvlContainer app = Basic("app");
  KvlElement outside = Element(u"Missing", u"Missing.wda", 65538, "", kvl::kElementExternal);
  outside.mainParts.clear();
  app.elements.push_back(outside);
  std::u16string path = Put("app.kvl", app);
  auto* container = new CLibraryContainer;
  ASSERT_TRUE(container->bOpen(path.c_str(), 0));
  CLibraryElement* e = container->pFindElementByNameOrPath(u"Missing", nullptr);
  for (int read = 0; read < 3; ++read) {
    CBinaryStream buffer;
    EXPECT_FALSE(container->bReadMainPart(e, buffer, 0, nullptr));
    EXPECT_EQ(container->nExternalCount(), 1u);
    ASSERT_EQ(VmContainerList().nCount(), 1u);
  }
  delete container;
  EXPECT_EQ(VmContainerList().nCount(), 0u);
}

}  // namespace
}  // namespace containertest
