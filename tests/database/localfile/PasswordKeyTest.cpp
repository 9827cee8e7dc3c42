// Record keys of protected data files: the typed form of a password, the
// key and the retry key, and opening a protected file with its password.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PasswordKey.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

std::vector<uint8_t> Key(const char16_t* password, bool retry = false, const std::u16string& name = u"ORDERS") {
  uint8_t key[kRecordKeySize];
  DerivePasswordKey(name, MakeTypedPassword(password), retry, key);
  return std::vector<uint8_t>(key, key + kRecordKeySize);
}

TEST(PasswordKey, ChoosesTheEightBitFormWhenItSurvives) {
  const struct {
    const char16_t* password;
    uint32_t type;
  } cases[] = {
      {u"secret", kPasswordText8},
      {u"caf\u00e9\u20ac", kPasswordText8},  // both in code page 1252
      {u"\u4e2d\u6587", kPasswordWide},
      {u"a\u0100", kPasswordWide},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeTypedPassword(c.password).type, c.type);
  EXPECT_TRUE(MakeTypedPassword(nullptr).bIsEmpty());
  EXPECT_EQ(MakeTypedPassword(u"caf\u00e9").text8, std::string("caf\xe9"));
}

TEST(PasswordKey, PasswordsAreUpperCasedExceptForTheDefaultFile) {
  const std::vector<uint8_t> zero(kRecordKeySize, 0);
  EXPECT_EQ(Key(nullptr), zero);
  EXPECT_EQ(Key(u""), zero);
  EXPECT_NE(Key(u"secret"), zero);
  EXPECT_EQ(Key(u"secret"), Key(u"SECRET"));
  EXPECT_EQ(Key(u"caf\u00e9"), Key(u"CAF\u00c9")) << "code page 1252 case mapping";
  EXPECT_EQ(Key(u"\u4e2d\u03b1"), Key(u"\u4e2d\u0391")) << "wide case mapping";
  EXPECT_NE(Key(u"secret", false, u"deffic"), Key(u"SECRET", false, u"deffic")) << "the default file keeps the case";
  EXPECT_NE(Key(u"Secret"), Key(u"Secret", true));
  EXPECT_EQ(Key(u"Secret", true), Key(u"secret", false, u"DEFFIC")) << "the retry key is the lower-cased password";
}

class ProtectedFileTest : public DeviceRootTest {};

TEST_F(ProtectedFileTest, OpensWithItsPasswordOrItsRetryKey) {
  auto* description = new CFileDescription();
  description->SetName(u"Orders");
  description->SetOptions(kOptionPassword);
  auto* item = new CItemDescription(u"Label", 2, 12);
  description->AddItem(item);
  item->Release();
  const struct {
    const char16_t* created;  // the key the file was made with
    bool retry;
    const char16_t* given;
    uint32_t error;
  } cases[] = {
      {u"Secret", false, u"secret", 0},
      {u"Secret", true, u"Secret", 0},   // made with the lower-cased key: the retry opens it
      {u"Secret", false, u"other", kErrWrongPassword},
      {u"Secret", false, nullptr, kErrWrongPassword},
  };
  for (const auto& c : cases) {
    {
      CDataFile file(description);
      file.Create(u"\\App\\orders.fic", Key(c.created, c.retry).data());
    }
    CDataFile file(nullptr);
    uint32_t error = 0;
    try {
      OpenWithPassword(file, u"\\App\\orders.fic", true, u"ORDERS", c.given);
    } catch (const _CXErrorModule7& raised) {
      error = uint32_t(raised.Error().nCode);
    }
    EXPECT_EQ(error, c.error) << (c.given ? "password" : "none");
    EXPECT_EQ(file.Stream().bIsOpen(), c.error == 0);
  }
  description->Release();
}

}  // namespace
