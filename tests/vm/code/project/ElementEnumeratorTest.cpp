#include <gtest/gtest.h>

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/code/project/ElementEnumerator.h"

namespace projecttest {
namespace {

std::string Text(CBinaryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.pData()), stream.nSize());
}

// Answers (value) items: one of bytes, one it reads itself.
class SourceDouble : public IEnumerableElementSource {
 public:
  void Enumerate(uint32_t value, uint32_t selector, CElementEnumerator& items) noexcept override {
    seenSelector = selector;
    for (uint32_t i = 0; i < value; ++i) {
      const std::string bytes = "item" + std::to_string(i);
      items.bAddItem(nullptr, nullptr, i, reinterpret_cast<const uint8_t*>(bytes.data()),
                     static_cast<uint32_t>(bytes.size()));
    }
    items.bAddItem(nullptr, &element, value);
  }
  bool bReadElement(CLibraryElement* read, uint32_t selector, CBinaryStream& buffer) noexcept override {
    buffer.Clear();
    const std::string text = read == &element ? "own/" + std::to_string(selector) : "?";
    return buffer.WriteBytes(text.data(), static_cast<uint32_t>(text.size()));
  }
  CLibraryElement element{};
  uint32_t seenSelector = 0;
};

TEST(ElementEnumeratorTest, RefillAsksTheSourceAgainAndItemsAreReadByWhatHoldsThem) {
  SourceDouble source;
  CElementEnumerator* enumerator = pNewElementEnumerator(&source, 7);
  ASSERT_NE(enumerator, nullptr);
  EXPECT_EQ(enumerator->nRefill(2), 3u);
  EXPECT_EQ(source.seenSelector, 7u);
  CBinaryStream buffer;
  ASSERT_TRUE(enumerator->bReadItem(1, buffer));
  EXPECT_EQ(Text(buffer), "item1");
  ASSERT_TRUE(enumerator->bReadItem(2, buffer));
  EXPECT_EQ(Text(buffer), "own/7");
  EXPECT_FALSE(enumerator->bReadItem(3, buffer));
  // A refill replaces the items; more than the first growth step fit.
  EXPECT_EQ(enumerator->nRefill(12), 13u);
  ASSERT_TRUE(enumerator->bReadItem(11, buffer));
  EXPECT_EQ(Text(buffer), "item11");
  EXPECT_EQ(enumerator->nRefill(0), 1u);
  EXPECT_EQ(enumerator->nAnswerOne(), 1u);
  enumerator->Destroy();
}

class SpecialItemsTest : public ProjectTest {};

TEST_F(SpecialItemsTest, SpecialElementsBecomeItemsReadByTheirContainer) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  fixture::KvlContainer second;
  second.elements.push_back(Element(u"Special", 10, {'s', 'p'}));
  WriteHost("App/Second.kvl", fixture::WriteContainer(second));
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  ASSERT_NE(project.pOpenAndAttachLibrary(u"\\App\\Second.kvl", error), nullptr) << error.nCode;
  CElementEnumerator items(nullptr, 0);
  project.CollectSpecialElements(10, items);
  ASSERT_EQ(items.nCount(), 1u);
  EXPECT_NE(items.Item(0).container, nullptr);
  CBinaryStream buffer;
  ASSERT_TRUE(items.bReadItem(0, buffer));
  EXPECT_EQ(Text(buffer), "sp");
  EXPECT_EQ(items.nRefill(0), 0u);  // no source: nothing comes back
}

}  // namespace
}  // namespace projecttest
