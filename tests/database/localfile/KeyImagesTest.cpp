// Key images order like their values: numbers of every width and sign,
// reals of both signs, fast-sort wide texts, descending simple keys and
// the descending parts of composite keys.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/localfile/KeyImages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds the image of one value as a one-part key. The item is declared with four bytes for every
// T, so the encoding comes from the kind argument and the buffer sizes from T. The flags go in
// twice, in the key word and as the order of the part. In a simple key a descending flag in both
// places still inverts the value, unlike a composite part whose order matches its key.
template <typename T>
Bytes Image(uint32_t kind, T value, uint16_t flags = 0) {
  CItemDescription* item = new CItemDescription(u"K", 5, 4, 1, uint16_t(kKeyWithDuplicates | flags));
  Bytes stored(sizeof(T)), image(sizeof(T));
  std::memcpy(stored.data(), &value, sizeof(T));
  nBuildKeyPart(*item, image.data(), uint32_t(image.size()), stored.data(), uint32_t(stored.size()), kind, flags);
  item->Release();
  return image;
}

TEST(KeyImages, ImagesOfNumbersOrderLikeTheNumbers) {
  // The sign bit is flipped and the high byte goes first, so -1, stored as all ones, becomes 7F FF
  // FF FF and lands just below 1 at 80 00 00 01.
  EXPECT_EQ(Image<int32_t>(kKindInt32, 1), (Bytes{0x80, 0, 0, 1}));
  EXPECT_EQ(Image<int32_t>(kKindInt32, -1), (Bytes{0x7F, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Image<uint16_t>(kKindUInt16, 0x1234), (Bytes{0x12, 0x34}));
  // A descending image is the complement of the ascending one: 80 00 00 01 turns into 7F FF FF FE,
  // so larger values compare lower.
  EXPECT_EQ(Image<int32_t>(kKindInt32, 1, kKeyDescending), (Bytes{0x7F, 0xFF, 0xFF, 0xFE}));
  const struct {
    uint32_t kind;
    // Doubles hold the integer rows too: 9e15 is below 2^53, about 9.007e15, so the cast to
    // int64_t loses nothing.
    double below, above;
  } pairs[] = {{kKindReal8, -2.5, -1.0}, {kKindReal8, -0.5, 0.0}, {kKindReal8, 0.0, 1e-300},
               {kKindReal8, 1.0, 2.5}, {kKindInt64, -3, 2}, {kKindInt64, -9e15, -8e15}};
  for (const auto& p : pairs) {
    const Bytes below = p.kind == kKindReal8 ? Image<double>(p.kind, p.below) : Image<int64_t>(p.kind, int64_t(p.below));
    const Bytes above = p.kind == kKindReal8 ? Image<double>(p.kind, p.above) : Image<int64_t>(p.kind, int64_t(p.above));
    EXPECT_LT(below, above) << p.below << " " << p.above;
  }
  EXPECT_LT(Image<float>(kKindReal4, -1.5f), Image<float>(kKindReal4, 0.25f));
}

// U+00FF is stored as FF 00 and U+0100 as 00 01, so comparing the stored bytes would order them
// the wrong way round. The first check asserts the order alone, not the bytes of the image.
TEST(KeyImages, AFastSortWideTextOrdersByItsCodeUnits) {
  // U+0100 above U+00FF, although its low byte is smaller.
  EXPECT_LT(Image<uint16_t>(kKindUnicode, 0x00FF, kKeyFastWideText), Image<uint16_t>(kKindUnicode, 0x0100, kKeyFastWideText));
  // A collated text stays as stored: its tree compares it by collation.
  EXPECT_EQ(Image<uint16_t>(kKindUnicode, 0x0100), (Bytes{0x00, 0x01}));
}

TEST(KeyImages, ACompositePartIsInvertedWhenItsOrderDiffersFromTheKey) {
  const struct {
    // The stored values are 1 and 2, with ascending images 80 01 and 80 02. Under an ascending key
    // the descending second part is inverted to 7F FD. Under a descending key it matches and stays
    // 80 02, while the ascending first part becomes 7F FE.
    uint16_t keyOrder, firstPart, secondPart;
    Bytes image;
  } rows[] = {
      {kKeyAscending, kKeyAscending, kKeyDescending, {0x80, 0x01, 0x7F, 0xFD}},
      {kKeyDescending, kKeyAscending, kKeyDescending, {0x7F, 0xFE, 0x80, 0x02}},
  };
  for (const auto& row : rows) {
    auto* first = new CItemDescription(u"A", 3, 2);
    auto* second = new CItemDescription(u"B", 3, 2);
    auto* key = new CItemDescription(u"AB", 2, 0, 1, uint16_t(kKeyComposite | kKeyWithDuplicates | row.keyOrder));
    key->AddComponent(0, first, 0);
    key->AddComponent(1, second, 0);
    Bytes image(4);
    const uint8_t one[2] = {1, 0}, two[2] = {2, 0};
    nBuildKeyPart(*key, image.data(), 2, one, 2, first->nKind(), row.firstPart);
    nBuildKeyPart(*key, image.data() + 2, 2, two, 2, second->nKind(), row.secondPart);
    EXPECT_EQ(image, row.image) << row.keyOrder;
    for (CItemDescription* item : {first, second, key}) item->Release();
  }
}

TEST(KeyImages, KeysOfValuesCountTheirSignificantBytesAndPadBounds) {
  auto* text = new CItemDescription(u"T", 2, 10);  // 10 characters and the terminator
  auto* name = new CItemDescription(u"N", 2, 3);
  auto* code = new CItemDescription(u"C", 3, 2);
  auto* pair = new CItemDescription(u"NC", 2, 0, 1, kKeyComposite | kKeyWithDuplicates);
  pair->AddComponent(0, name, 0);
  pair->AddComponent(1, code, 0);
  const struct {
    const CItemDescription* key;
    Bytes value;
    // With -1 the value runs to its terminator, so "abc" counts 3 bytes and an empty text still
    // counts 1. A length given instead bounds a value that has no terminator, as in the padded
    // rows.
    int32_t length;
    uint32_t options;
    // The pair's key has 4 bytes of name and 2 of code. The value a, b, c, 5, 0 omits the name's
    // terminator, yet the image has it at byte 3 and the count is 6, not the 5 bytes given.
    uint32_t significant;
    Bytes image;
  } rows[] = {
      {text, Bytes{'a', 'b', 'c', 0}, -1, 0, 3, Bytes{'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0}},
      {text, Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0}, -1, 0, 11,
       Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0}},
      {text, Bytes{0}, -1, 0, 1, Bytes(11, 0)},
      {text, Bytes{'a', 'b'}, 2, kKeyPadLastPart, 11, Bytes{'a', 'b', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {pair, Bytes{'a', 'b', 'c', 5, 0}, 5, 0, 6, Bytes{'a', 'b', 'c', 0, 0x80, 0x05}},
      {pair, Bytes{'a', 'b'}, 2, kKeyPadRest, 6, Bytes{'a', 'b', 0, 0, 0xFF, 0xFF}},
  };
  for (const auto& row : rows) {
    Bytes key(row.key->nGetKeySize());
    EXPECT_EQ(nBuildKeyFromValue(*row.key, key.data(), row.value.data(), row.length, row.key->nKeyWord(), row.options),
              row.significant);
    EXPECT_EQ(key, row.image);
  }
  // A bound padded with 0xFF compares above every key that starts with it.
  const Bytes stored{'a', 'b', 'z', 'z', 0, 0, 0, 0, 0, 0, 0};
  EXPECT_GT(rows[3].image, stored);
  for (CItemDescription* item : {text, name, code, pair}) item->Release();
}

// A wide text ending a composite key on half a code unit of 0 or 0xFF
// ends on that whole code unit; any other half unit stays as given.
TEST(KeyImages, AWideLastPartEndingOnHalfAPaddingUnitEndsOnTheWholeUnit) {
  auto* code = new CItemDescription(u"C", 3, 2);
  auto* word = new CItemDescription(u"W", 39, 3);  // 3 wide characters and the terminator
  auto* key = new CItemDescription(u"CW", 2, 0, 1, kKeyComposite | kKeyWithDuplicates);
  key->AddComponent(0, code, 0);
  key->AddComponent(1, word, 0);
  const uint32_t n = key->nGetKeySize();
  // The expected starts are 6 bytes long and are extended to n below; a smaller n would cut them
  // instead.
  ASSERT_GE(n, 8u);
  const struct {
    uint8_t half;
    // Five bytes are given: two of code, the unit for 'a' and one half unit. A half of 0xFF or 0
    // is completed, giving 6, while 0x41 stays at 5. For 0 the image looks the same either way, so
    // the count is what tells the cases apart.
    uint32_t significant;
    Bytes start;
  } rows[] = {{0xFF, 6, {0x80, 0x05, 'a', 0, 0xFF, 0xFF}},
              {0x00, 6, {0x80, 0x05, 'a', 0, 0x00, 0x00}},
              {0x41, 5, {0x80, 0x05, 'a', 0, 0x41, 0x00}}};
  for (const auto& row : rows) {
    const Bytes value{5, 0, 'a', 0, row.half};
    Bytes image(n);
    EXPECT_EQ(nBuildKeyFromValue(*key, image.data(), value.data(), 5, key->nKeyWord(), 0), row.significant)
        << int(row.half);
    Bytes expected = row.start;
    expected.resize(n, 0);
    EXPECT_EQ(image, expected) << int(row.half);
  }
  for (CItemDescription* item : {code, word, key}) item->Release();
}

}  // namespace
