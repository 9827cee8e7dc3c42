// Objects of codes 69 and 70 converted to texts: the conversions read the
// object's own text through the reader installed at library start; an object
// that gives none, or none at all, does not convert. A memo reference (code
// 30) gives the bytes it carries.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "common/values/MemoReference.h"
#include "common/values/TypeCodes.h"
#include "vm/types/values/Conversion.h"
#include "vm/variables/model/HeldObjects.h"

namespace {

// An object that answers its own text, or a failure.
class CTextHeld final : public ITextObject {
 public:
  CTextHeld(std::u16string text, int result) : m_text(std::move(text)), m_result(result) {}
  void AddRef() noexcept override {}
  void Release() noexcept override {}
  int nOwnText(std::u16string* pOut) noexcept override {
    if (m_result) return m_result;
    *pOut = m_text;
    return 0;
  }

 private:
  std::u16string m_text;
  int m_result;
};

// Held, but without a text of its own.
class CPlainHeld final : public IHeldObject {
 public:
  void AddRef() noexcept override {}
  void Release() noexcept override {}
};

// The conversion's result and the text it made (8-bit targets as bytes).
std::pair<int, std::u16string> Convert(IHeldObject* object, uint16_t from, uint16_t to) {
  const void* handle = object;
  CRefString out;
  const int r = nConvertBetweenTypes(&handle, from, &out, to, 0, nullptr);
  std::u16string text;
  if (to == kTypeAnsiString && out.pszGetA())
    for (uint32_t i = 0; i < out.nByteLength(); ++i) text += char16_t(uint8_t(out.pszGetA()[i]));
  else if (to != kTypeAnsiString && out.pszGet())
    text = out.pszGet();
  ReleaseConverted(&out, to);
  return {r, text};
}

TEST(ObjectTextReaders, OwnTextsOfDayAndDataSourceObjects) {
  CTextHeld day(u"12/03", 0), source(u"Clients \u00e9t\u00e9", 0), broken(u"", 100);
  CPlainHeld plain;
  struct Row {
    const char* why;
    IHeldObject* object;
    uint16_t from, to;
    int result;
    std::u16string text;
  };
  const Row rows[] = {
      {"a day to a wide text", &day, 69, kTypeString, 0, u"12/03"},
      {"a data source to a wide text", &source, 70, kTypeString, 0, u"Clients \u00e9t\u00e9"},
      {"a data source to an 8-bit text", &source, 70, kTypeAnsiString, 0, u"Clients \u00e9t\u00e9"},
      {"a failing object gives its failure", &broken, 70, kTypeString, 100, u""},
      {"an object without a text of its own", &plain, 70, kTypeString, 104, u""},
      {"no object", nullptr, 69, kTypeString, 104, u""},
  };
  for (const Row& row : rows) {
    const auto [result, text] = Convert(row.object, row.from, row.to);
    EXPECT_EQ(result, row.result) << row.why;
    if (row.result == 0) EXPECT_EQ(text, row.text) << row.why;
  }
}

TEST(ObjectTextReaders, AMemoReferenceGivesTheBytesItCarries) {
  CMemoReference* reference = CMemoReference::pCreate();
  ASSERT_NE(reference, nullptr);
  const uint8_t bytes[] = {'r', 0, 'w'};
  ASSERT_TRUE(reference->bSetInlineData(bytes, sizeof bytes));
  const void* handle = static_cast<ICountedObject*>(reference);
  CRefString out;
  ASSERT_EQ(nConvertBetweenTypes(&handle, kTypeSharedData, &out, kTypeBuffer, 0, nullptr), 0);
  EXPECT_EQ(std::string(out.pszGetA(), out.nByteLength()), std::string("r\0w", 3));
  ReleaseConverted(&out, kTypeBuffer);
  reference->Release();
}

}  // namespace
