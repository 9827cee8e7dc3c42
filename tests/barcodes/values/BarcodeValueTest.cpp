// Barcode values: the content parsed from a read text, a value filled and
// copied into a barcode description, and the barcode object's value
// operations (a value made from a text, a language value given to a
// description).
#include <gtest/gtest.h>

#include <cstring>

#include "barcodes/object/Barcode.h"
#include "barcodes/object/BarcodeDescription.h"
#include "barcodes/values/BarcodeValue.h"
#include "barcodes/values/ContentParser.h"
#include "common/text/Utf8.h"

namespace {

struct ContentCase {
  const char* text;
  int32_t kind;
  const char* content;
};

// SMS and MMS join number and body with a line break, left out when the body is empty. WIFI gives
// name, security and password in that order whatever the order read, with the tabs kept for
// missing fields. A double semicolon ends its list, so S:Other is not read, while a repeated P
// replaces the first.
const ContentCase kContents[] = {
    {"mailto:ann@example.org", kContentMail, "ann@example.org"},
    {"MAILTO:ann@example.org?subject=Hi", kContentMail, "ann@example.org"},
    {" mailto:ann@example.org", kContentMail, "ann@example.org"},  // cut after the prefix, not at 7
    {"mailto:", kContentMail, ""},
    {"mailto", kContentText, "mailto"},  // the prefix one character short
    {"TEL:+33123456789?x=1", kContentTelephone, "+33123456789"},
    {"tel:0123", kContentTelephone, "0123"},
    {"market://search?q=pname:org.example.app", kContentStore, "org.example.app"},
    {"SMS:+331234?body=Hello", kContentMessage, "+331234\r\nHello"},
    {"sms:+331234?body=Hello&x=1", kContentMessage, "+331234\r\nHello"},
    {"MMS:+331234?x=1&body=Hi", kContentMessage, "+331234\r\nHi"},
    {"SMS:+331234", kContentMessage, "+331234"},
    {"SMS:+331234?body=", kContentMessage, "+331234"},
    {"SMSTO:+331234:Hello", kContentText, "SMSTO:+331234:Hello"},
    {"urlto::http://example.org", kContentBookmark, "http://example.org"},
    {"WIFI:S:Home;T:WPA;P:secret;;S:Other", kContentWifi, "Home\tWPA\tsecret"},
    {"WIFI:T:WEP;S:Net;P:a;P:b;X:y", kContentWifi, "Net\tWEP\tb"},
    {"WIFI:", kContentWifi, "\t\t"},
    {"MECARD:N:Doe,John;;", kContentText, "MECARD:N:Doe,John;;"},  // no contact structure to fill
    {"geo:48.85,2.35", kContentText, "geo:48.85,2.35"},
    {"Just text", kContentText, "Just text"},
    {"", kContentText, ""},
};

TEST(BarcodeContent, Prefixes) {
  for (const ContentCase& c : kContents) {
    const BarcodeContent content = ParseContent(Utf8ToUtf16(c.text));
    EXPECT_EQ(content.kind, c.kind) << c.text;
    EXPECT_EQ(Utf16ToUtf8(content.text), c.content) << c.text;
  }
}

struct ValueHolder {
  CBarcodeValue* value = CBarcodeValue::pCreate();
  // The holder owns the reference from pCreate() and gives it back even when an ASSERT leaves the
  // test early. It must not be copied, or the reference would be released twice.
  ~ValueHolder() {
    if (value) value->Release();
  }
};

TEST(BarcodeValue, FilledFromText) {
  ValueHolder holder;
  ASSERT_NE(holder.value, nullptr);
  // -1 means no level, since 0 is a real one; kind 0 is that of a value not yet filled.
  EXPECT_EQ(holder.value->nErrorCorrectionLevel(), -1);
  EXPECT_EQ(holder.value->nContentKind(), 0);
  holder.value->FillFromText(u"tel:0123?x", 2, kBarcodeTypeQrCode);
  EXPECT_EQ(holder.value->nContentKind(), kContentTelephone);
  EXPECT_EQ(holder.value->nBarcodeType(), 23);
  EXPECT_EQ(holder.value->nErrorCorrectionLevel(), 2);
  // The text is kept whole beside the content, with its prefix and the ?x.
  EXPECT_EQ(holder.value->Text(), u"tel:0123?x");
  EXPECT_EQ(holder.value->Content().nType(), kTypeString);
  // Filling again replaces kind and level; neither is left over from the first text.
  holder.value->FillFromText(u"plain", -1, 5);
  EXPECT_EQ(holder.value->nContentKind(), kContentText);
  EXPECT_EQ(holder.value->nErrorCorrectionLevel(), -1);
}

TEST(BarcodeValue, CopiedIntoADescription) {
  ValueHolder holder;
  holder.value->FillFromText(u"WIFI:S:Net;T:WPA;P:pw;", 3, kBarcodeTypeQrCode);
  CBarcodeDescription description;
  description.SetOptions(0x40000);
  std::u16string error;
  ASSERT_TRUE(CopyToDescription(*holder.value, &description, &error));
  EXPECT_EQ(description.GetType(), 23);
  EXPECT_EQ(description.GetErrorCorrectionLevel(), 3);
  EXPECT_EQ(description.GetOptions(), 0x40000u);  // the value gave none
  EXPECT_EQ(description.GetContentKind(), kContentWifi);
  // The description receives the parsed content, not the text as it was read.
  EXPECT_EQ(std::u16string(description.GetText()), u"Net\tWPA\tpw");

  ValueHolder empty;
  CBarcodeDescription untouched;
  untouched.SetType(4);
  ASSERT_TRUE(CopyToDescription(*empty.value, &untouched, &error));
  // An unfilled value must not overwrite what the description already has: its type 0 does not
  // replace the 4.
  EXPECT_EQ(untouched.GetType(), 4);
  EXPECT_EQ(untouched.GetErrorCorrectionLevel(), -1);
  EXPECT_EQ(untouched.GetContentKind(), 0);
  EXPECT_EQ(std::u16string(untouched.GetText()), u"");
}

// A language value of type 111 holding a reference to an object.
CTypedValue ObjectValue(IValueInterface* object) {
  // The memcpy below copies a bare pointer and counts nothing, so the reference for the language
  // value is taken here.
  object->AddRef();
  CTypedValue value;
  value.SetType(kTypeObjectValue);
  // Copies the bytes of the pointer itself, hence &object, and not those of the object it points
  // to.
  std::memcpy(value.pData(), &object, sizeof object);
  return value;
}

TEST(BarcodeValue, TheBarcodeObjectsValueOperations) {
  CBarcode barcode;
  auto* made = static_cast<IValueInterface*>(barcode.CreateValue(nullptr, u"mailto:a@b.c?s", 23));
  ASSERT_NE(made, nullptr);
  const CTypedValue language = ObjectValue(made);
  const CBarcodeValue* value = pBarcodeValueOf(language);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->nErrorCorrectionLevel(), -1);
  EXPECT_EQ(value->nContentKind(), kContentMail);

  CBarcodeDescription description;
  // Flag 1 takes the content out of the barcode value, so the mailto prefix and the ?s are gone.
  EXPECT_EQ(barcode.SetDescriptionValue(&description, &language, 1), 0);
  EXPECT_EQ(std::u16string(description.GetText()), u"a@b.c");
  EXPECT_EQ(description.GetType(), 23);

  // Flag 0: the value itself as text, here a plain text.
  CTypedValue text;
  text.SetString(u"12345");
  EXPECT_EQ(barcode.SetDescriptionValue(&description, &text, 0), 0);
  EXPECT_EQ(std::u16string(description.GetText()), u"12345");
  // The flag does no harm to a value that holds no object: it is accepted as well.
  EXPECT_EQ(barcode.SetDescriptionValue(&description, &text, 1), 0);

  // An object of another kind with the flag: message 33, the text emptied.
  struct COther final : IValueInterface {
    // The object lives on the stack, so the counts are constant and Release() deletes nothing.
    int32_t AddRef() noexcept override { return 1; }
    int32_t Release() noexcept override { return 1; }
  } other;
  const CTypedValue foreign = ObjectValue(&other);
  EXPECT_EQ(barcode.SetDescriptionValue(&description, &foreign, 1), 33);
  EXPECT_FALSE(std::u16string(barcode.GetLastErrorMessage()).empty());
  EXPECT_EQ(barcode.SetDescriptionValue(&description, &foreign, 0), 33);
  EXPECT_EQ(std::u16string(description.GetText()), u"");
  // Gives back the reference from CreateValue(); the language value was given its own in
  // ObjectValue().
  made->Release();
}

}  // namespace
