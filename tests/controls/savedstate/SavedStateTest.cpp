/*
 * Checks that named state values are saved and loaded through CSavedState, with the registry as
 * the place of storage and then with a persistence store in its stead. A value is addressed by a
 * key text and a name, and the key text is joined to the project key path, which SetUp sets
 * because an empty one gives no registry path. A load answers 1 with a heap string or 0 with null,
 * and the fixture keeps that string in one member that its loads share.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/savedstate/SavedState.h"
#include "platform/Registry.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace {

TEST(StateKeyPath, JoinsTheProjectKeyAndTheKeyText) {
  struct Row {
    const char16_t* project;
    const char16_t* key;
    const char16_t* path;
  };
  const Row rows[] = {
      {u"Software\\Shop", u"Main\\Name", u"Software\\Shop\\Main\\Name"},
      {u"Software\\Shop\\", u"Main", u"Software\\Shop\\Main"},
      {u"Software\\Shop\\", u"\\Main", u"Software\\Shop\\Main"},  // one backslash between them
      {u"", u"Main", u""},                                          // no project key: no path
  };
  for (const Row& row : rows) EXPECT_EQ(StateKeyPath(row.project, row.key), std::u16string(row.path));
}

class SavedStateTest : public TemporaryDeviceRoot {
 protected:
  void SetUp() override {
    TemporaryDeviceRoot::SetUp();
    state.SetProjectKeyPath(u"Software\\Shop");
  }
  // The context is null here; the one test that follows the context to the store calls
  // bLoadStateValue itself.
  int32_t Load(const char16_t* key, const char16_t* name) { return state.bLoadStateValue(nullptr, key, name, &text); }
  void TearDown() override {
    // The string of the last load belongs to the test. After a failed load this is null, so
    // HStrFree is also called with nothing to free.
    HStrFree(&text);
    TemporaryDeviceRoot::TearDown();
  }
  CSavedState state;
  char16_t* text = nullptr;
};

TEST_F(SavedStateTest, ValuesComeBackFromTheRegistryUnderMissingParents) {
  // The test creates neither Orders nor Customer beforehand, so the save has to make each missing
  // key on the way down.
  state.SaveStateValue(0, u"Orders\\Customer", u"Val", u"Smith");
  ASSERT_EQ(Load(u"Orders\\Customer", u"Val"), 1);
  EXPECT_EQ(std::u16string(text), u"Smith");
  EXPECT_EQ(ReadRegistryString(u"Software\\Shop\\Orders\\Customer", u"Val"), u"Smith");
  EXPECT_EQ(Load(u"Orders\\Customer", u"Other"), 0);
  // A failed load resets the output, so the Smith of the load before can't be mistaken for an
  // answer.
  EXPECT_EQ(text, nullptr);
}

TEST_F(SavedStateTest, EmptyMarkersReadAsAbsent) {
  // Which text means "no value" depends on the name: the marker for Val, the empty text for
  // MemoriserValeur. Val needs a marker of its own because an empty value must stay distinct from
  // none.
  state.SaveStateValue(0, u"F", u"Val", kSavedNullMarker);
  EXPECT_EQ(Load(u"F", u"Val"), 0);
  EXPECT_EQ(text, nullptr);
  state.SaveStateValue(0, u"F", u"MemoriserValeur", u"");
  EXPECT_EQ(Load(u"F", u"MemoriserValeur"), 0);
  state.SaveStateValue(0, u"F", u"Val", u"");  // an empty value is a value for "Val"
  EXPECT_EQ(Load(u"F", u"Val"), 1);
}

TEST_F(SavedStateTest, ValuesOfAnotherTypeOrUnterminatedReadSafely) {
  ASSERT_TRUE(bEnsureRegistryKey(u"Software\\Shop\\F"));
  platform::RegistryKey key;
  ASSERT_EQ(platform::OpenRegistryKey(platform::kRegistryCurrentUser, u"Software\\Shop\\F", &key), 0u);
  uint32_t number = 7;
  platform::SetRegistryValue(key, u"Number", platform::kRegistryDword, &number, 4);
  const char16_t open[] = {u'a', u'b', u'c'};  // no terminator, odd byte count
  // Five bytes hold a, b and half of c. The read drops the half character and ends the string
  // itself, giving "ab".
  platform::SetRegistryValue(key, u"Open", platform::kRegistryString, open, 5);
  platform::CloseRegistryKey(key);
  // A value of another type and a missing key both give the empty text, so this helper's answer
  // can't tell them apart.
  EXPECT_EQ(ReadRegistryString(u"Software\\Shop\\F", u"Number"), u"");
  EXPECT_EQ(ReadRegistryString(u"Software\\Shop\\F", u"Open"), u"ab");
  EXPECT_EQ(ReadRegistryString(u"Software\\Missing", u"Open"), u"");
}

// A store that keeps one value, to show the registry is left alone.
class CMemoryStore final : public IPersistenceStore {
 public:
  // Only counts, since the store lives on the test's stack and must not delete itself.
  void Release() noexcept override { ++releases; }
  void Write(const char16_t* key, const char16_t* name, const char16_t* value, uintptr_t zero,
             uint32_t flags) noexcept override {
    words = std::u16string(key) + u"|" + name + u"|" + (zero ? u"word" : u"0");
    text = value;
    lastFlags = flags;
  }
  // Answers with the one kept text whatever key and name are asked, and an empty text stands for
  // an absent value. The pointer leads into the member, so it holds only until text changes.
  uint32_t nRead(const char16_t* key, const char16_t* name, const char16_t** out, const char16_t* marker,
                 uintptr_t zero, void* context) noexcept override {
    words = std::u16string(key) + u"|" + name + u"|" + marker + u"|" + (zero ? u"word" : u"0");
    lastContext = context;
    if (text.empty()) return 0;
    *out = text.c_str();
    return 1;
  }
  void Free(const char16_t*) noexcept override { ++freed; }
  std::u16string text;
  std::u16string words;  // the last call's key, name, marker and zero word
  void* lastContext = nullptr;
  uint32_t lastFlags = 0;
  int freed = 0;
  int releases = 0;
};

TEST_F(SavedStateTest, APersistenceStoreTakesEveryValue) {
  // This store dies at the end of the body while state lives on in the fixture, so it has to be
  // detached before then.
  CMemoryStore store;
  state.SetPersistence(&store);
  state.SaveStateValue(5, u"F", u"Val", u"kept");
  EXPECT_EQ(store.lastFlags, 5u);
  EXPECT_EQ(store.words, u"F|Val|0");
  EXPECT_FALSE(bEnsureRegistryKey(u"") );
  // Nothing reached the registry: the store replaces it and is not a second copy.
  EXPECT_EQ(ReadRegistryString(u"Software\\Shop\\F", u"Val"), u"");
  ASSERT_EQ(Load(u"F", u"Val"), 1);
  EXPECT_EQ(std::u16string(text), u"kept");
  // Each hit is given back to the store with one Free. A miss hands out nothing and frees nothing,
  // which is why the count stays at 2 after the last load.
  EXPECT_EQ(store.freed, 1);
  EXPECT_EQ(store.words, u"F|Val|***<NULL>***|0");
  int context = 0;  // the caller's context and the marker of other names reach the store
  ASSERT_EQ(state.bLoadStateValue(&context, u"G", u"MemoriserValeur", &text), 1);
  // Nothing stands between the last two bars because the marker for this name is the empty text.
  EXPECT_EQ(store.words, u"G|MemoriserValeur||0");
  EXPECT_EQ(store.lastContext, &context);
  EXPECT_EQ(store.freed, 2);
  store.text.clear();  // absent in the store: not looked for in the registry
  EXPECT_EQ(Load(u"F", u"Val"), 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(store.freed, 2);
  EXPECT_EQ(store.releases, 0);
  state.SetPersistence(nullptr);  // the store held is given back
  EXPECT_EQ(store.releases, 1);
}

}  // namespace
