/*
 * Checks how a value type, a code with a parameter word, is measured, written, read, compared and
 * kept in lists. Fake descriptions and a fake context supply the objects a type can refer to, and
 * record the lengths handed to them. The stream tests load bytes, rewind, read and then check the
 * cursor, because a type that reads too much or too little spoils whatever follows it. The
 * parameter word holds either a number or a 32-bit object pointer, so the code decides what it
 * means. Counted references run through the file: each fake starts at a count of 1 and is expected
 * back there once the types holding it are released.
 */
#include "vm/types/valuetypes/ValueType.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"

namespace {

// A description with distinct markers for its two forms, 0xD0D0 plain and 0x5151 sized. Reading
// succeeds only when the same marker stands at the cursor, so a call to the wrong form or a
// misplaced cursor makes the read fail.
class FakeDescription : public IValueTypeDescription {
 public:
  explicit FakeDescription(const char16_t* name = nullptr) : m_name(name) {}
  uint32_t nStorageSize() noexcept override { return 40; }
  // Adding the model to the size shows that the model number reached the description: model 3
  // gives 43.
  uint32_t nStorageSizeForModel(uint32_t nModel, bool) noexcept override { return 40 + nModel; }
  bool Write(CBinaryStream& s, uint32_t, IValueTypeContext*) noexcept override { return s.WriteInt32(0xD0D0); }
  bool bRead(CBinaryStream& s, uint32_t, IValueTypeContext*) noexcept override { return s.ReadInt32() == 0xD0D0; }
  bool bNeedsSizedForm(uint16_t) noexcept override { return m_sized; }
  bool WriteSized(uint16_t, CBinaryStream& s, uint32_t, IValueTypeContext*) noexcept override {
    return s.WriteInt32(0x5151);
  }
  bool bReadSized(uint16_t, CBinaryStream& s, uint32_t, IValueTypeContext*, uint32_t nLength) noexcept override {
    m_sizedLength = nLength;
    return s.ReadInt32() == 0x5151;
  }
  // Identity, so two fakes with the same name are unequal here. A comparison that calls them equal
  // did not get its answer from this method.
  bool bEqual(IValueTypeDescription* p) noexcept override { return p == this; }
  const char16_t* pszName() noexcept override { return m_name; }

  const char16_t* m_name;
  bool m_sized = false;
  uint32_t m_sizedLength = 0;
};

class FakeNamedType : public INamedType {
 public:
  // Index 0 has one name and all other indices the second, so a search has to go past the first
  // name to find "Couleur".
  const char16_t* pszName(uint32_t i) noexcept override { return i == 0 ? u"Colour" : u"Couleur"; }
};

// A context that knows one class "Point", one named type "Colour" and the
// objects 7 and 8 by identifier; it records unknown codes and refuses them.
class FakeContext : public IValueTypeContext {
 public:
  // The named value type takes a reference to m_named, and the destructor gives it back while both
  // members still exist.
  FakeContext() { m_namedValueType.SetDescription(&m_named); }
  ~FakeContext() { m_namedValueType.Release(); }
  IValueTypeDescription* pCreateStructureDescription(bool) noexcept override { return &m_structure; }
  IValueTypeDescription* pFindClass(const char16_t* n) noexcept override {
    return std::u16string(n) == u"Point" ? &m_class : nullptr;
  }
  IValueTypeDescription* pCreateObjectDescription(CBinaryStream&, uint32_t) noexcept override { return &m_structure; }
  CKVUnknown* pFindNamedObject(const char16_t* n) noexcept override {
    return std::u16string(n) == u"Excel" ? &m_class : nullptr;
  }
  bool bAcceptUnknownCode(uint16_t c, const char16_t*) noexcept override {
    m_unknown.push_back(c);
    return false;
  }
  // Keeps the length it was given, so a test can tell whether it was the whole block or just the
  // content.
  IValueTypeDescription* pReadSizedObjectDescription(uint16_t, CBinaryStream& s, uint32_t, uint32_t nLength) noexcept override {
    m_sizedLength = nLength;
    return s.ReadInt32() == 0x5151 ? &m_structure : nullptr;
  }
  IValueTypeDescription* pCreateObjectDescriptionFromStream(uint16_t, CBinaryStream&, uint32_t) noexcept override {
    return &m_structure;
  }
  IValueTypeDescription* pCreateArrayDescription() noexcept override { return &m_structure; }
  const CValueType* pFindValueType(const char16_t* n) noexcept override {
    return std::u16string(n) == u"Colour" ? &m_namedValueType : nullptr;
  }
  const char16_t* pszClassName(IValueTypeDescription* p) noexcept override { return p == &m_class ? u"Point" : nullptr; }
  int32_t nStringMode() noexcept override { return m_stringMode; }
  // The inverse of pObjectFromId for the two known objects. Any other pointer also gets 8, so it
  // is not a test for membership.
  uint32_t nObjectId(void* p) noexcept override { return p == &m_objects[0] ? 7 : 8; }
  void* pObjectFromId(uint32_t id) noexcept override {
    return id == 7 ? &m_objects[0] : id == 8 ? &m_objects[1] : nullptr;
  }
  bool WriteObject(void*, CBinaryStream&) noexcept override { return false; }
  void* pReadObject(CBinaryStream&) noexcept override { return nullptr; }
  const char16_t* pszObjectName(void*) noexcept override { return u"Excel"; }
  IValueTypeDescription* pReadCode113Description(CBinaryStream&, uint32_t) noexcept override { return nullptr; }

  FakeDescription m_structure{u"S"};
  FakeDescription m_class{u"Point"};
  FakeNamedType m_named;
  CValueType m_namedValueType{111, 0};
  int m_objects[2] = {};
  int32_t m_stringMode = 0;
  uint32_t m_sizedLength = 0;
  std::vector<uint16_t> m_unknown;
};

// Expects a fresh stream, because the bytes go in at the cursor before it is set back to 0.
// Returning the stream lets the call stand directly as an argument of bRead.
CBinaryStream& Load(CBinaryStream& s, const std::vector<uint8_t>& bytes) {
  s.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  s.bSetPosition(0);
  return s;
}

std::vector<uint8_t> Written(const CValueType& t, uint32_t nOptions, IValueTypeContext* pContext) {
  CBinaryStream s;
  EXPECT_TRUE(t.Write(s, nOptions, pContext));
  return std::vector<uint8_t>(s.pData(), s.pData() + s.nSize());
}

TEST(ValueTypeSize, PerCodeAndModel) {
  // A length of 0 means storage of 4 bytes for codes 16, 19 and 28. Otherwise 16 takes two bytes
  // per character and 19 one, both with an end: 10 gives (10 + 1) * 2 = 22 and 10 + 1 = 11. Code
  // 28 has no end, so 12 stays 12. Code 13 is sized by the second byte of its parameters: 9 gives
  // 4 bytes, 10 gives 5, 38 gives 16. The largest length for code 16 that still fits is
  // 0x7FFFFFFE, giving 0xFFFFFFFE.
  struct Case {
    uint16_t code;
    uint32_t params;
    uint32_t size;
  } cases[] = {
      {16, 10, 22}, {19, 10, 11}, {16, 0, 4},  {19, 0, 4},        {28, 0, 4},  {28, 12, 12},
      {13, 9 << 8, 4}, {13, 10 << 8, 5}, {13, 38 << 8, 16}, {13, 0, 18}, {21, 5, 6},  {22, 5, 5},
      {37, 0, 12}, {16421, 0, 12}, {4132, 0, 4}, {107, 0, 0},      {24, 0, 18}, {129, 0, 10},
      {8 | 0x100, 0, 4}, {31, 0, 32},
      // Sizes past the 32-bit range answer the largest instead of wrapping.
      {16, 0x7FFFFFFE, 0xFFFFFFFE}, {16, 0x7FFFFFFF, 0xFFFFFFFF}, {16, 0xFFFFFFFF, 0xFFFFFFFF},
      {19, 0xFFFFFFFE, 0xFFFFFFFF}, {19, 0xFFFFFFFF, 0xFFFFFFFF}, {21, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(CValueType(c.code, c.params).nStorageSize(), c.size) << c.code;

  // The model changes the width of characters: code 16 with length 5 takes (5 + 1) * 4 = 24 bytes
  // in model 6. The wide flag doubles code 19 in model 0 (12 bytes) but not in model 1 (6 bytes).
  // A size of 0 is the answer for pairs such as code 37 in model 2 or code 8 in model 5. The limit
  // moves with the width: 0x3FFFFFFE gives 0xFFFFFFFC, and one more character gives the largest
  // value.
  struct ModelCase {
    uint16_t code;
    uint32_t params;
    uint32_t model;
    bool wide;
    uint32_t size;
  } models[] = {
      {37, 0, 3, false, 20}, {37, 0, 2, false, 0}, {16, 0, 3, false, 8}, {16, 5, 6, false, 24},
      {19, 5, 0, true, 12},  {19, 5, 1, true, 6},  {17, 0, 0, true, 2},  {17, 0, 0, false, 1},
      {24, 0, 7, false, 36}, {50, 0, 3, false, 36}, {31, 0, 6, false, 52}, {128, 0, 0, true, 18}, {8, 0, 5, false, 0},
      {4130, 0, 7, false, 8}, {8, 0, 8, false, 0},
      {16, 0x3FFFFFFF, 6, false, 0xFFFFFFFF}, {16, 0x3FFFFFFE, 6, false, 0xFFFFFFFC},
      {19, 0xFFFFFFFF, 0, true, 0xFFFFFFFF}, {19, 0xFFFFFFFF, 1, true, 0xFFFFFFFF}, {21, 0xFFFFFFFF, 3, false, 0xFFFFFFFF},
  };
  for (const ModelCase& c : models)
    EXPECT_EQ(CValueType(c.code, c.params).nStorageSizeForModel(c.model, c.wide), c.size)
        << c.code << " model " << c.model;

  FakeDescription d;
  CValueType structure(36, 0);
  structure.SetDescription(&d);
  EXPECT_EQ(structure.nStorageSize(), 40u);
  EXPECT_EQ(structure.nStorageSizeForModel(3, false), 43u);
  structure.Release();
}

// The null mark 0x0100 changes neither the size nor the counted reference of
// a value type.
TEST(ValueTypeSize, NullMarkIgnored) {
  FakeDescription d;
  const struct {
    uint16_t code;
    uint32_t params;
  } cases[] = {{8, 0}, {13, 10 << 8}, {16, 0}, {16, 7}, {21, 5}, {24, 0}, {31, 0}, {36, 0}, {37, 0},
               {72, 0}, {111, 0}, {4130, 0}, {4132, 0}, {4133, 0}, {4168, 0}, {4207, 0}, {16421, 0}};
  for (const auto& c : cases) {
    CValueType plain(c.code, c.params), flagged(c.code | 0x100, c.params);
    // Codes that hold no object keep their number, since a description would take the place of the
    // parameters.
    if (CValueType::bHoldsObject(c.code)) {
      plain.SetDescription(&d);
      flagged.SetDescription(&d);
    }
    // Guards the comparisons below, which would also hold if both sizes were 0.
    EXPECT_NE(plain.nStorageSize(), 0u) << c.code;
    EXPECT_EQ(flagged.nStorageSize(), plain.nStorageSize()) << c.code;
    for (uint32_t model : {0u, 3u, 7u})
      EXPECT_EQ(flagged.nStorageSizeForModel(model, false), plain.nStorageSizeForModel(model, false))
          << c.code << " model " << model;
    EXPECT_EQ(CValueType::bHoldsObject(c.code | 0x100), CValueType::bHoldsObject(c.code)) << c.code;
    plain.Release();
    flagged.Release();
    // Both types took a reference, so a release that overlooked the null mark would leave the
    // count at 2.
    EXPECT_EQ(d.nRefCount(), 1) << c.code;
  }
}

// A type with a length is written under another code than its own, 16 as 79, 19 as 78 and 28 as
// 77, followed by the length in four little-endian bytes. With length 0 the code 16 stands alone.
// Code 133 succeeds without writing a byte, and code 135 without an object writes the identifier
// 0xFFFFFFFF.
TEST(ValueTypeStream, GoldenFormsAndRoundTrips) {
  FakeContext ctx;
  EXPECT_EQ(Written(CValueType(16, 5), 0, &ctx), (std::vector<uint8_t>{79, 0, 5, 0, 0, 0}));
  EXPECT_EQ(Written(CValueType(19, 3), 0, &ctx), (std::vector<uint8_t>{78, 0, 3, 0, 0, 0}));
  EXPECT_EQ(Written(CValueType(28, 2), 0, &ctx), (std::vector<uint8_t>{77, 0, 2, 0, 0, 0}));
  EXPECT_EQ(Written(CValueType(16, 0), 0, &ctx), (std::vector<uint8_t>{16, 0}));
  EXPECT_EQ(Written(CValueType(13, 0x00000C02), 0, &ctx), (std::vector<uint8_t>{13, 0, 2, 12, 0, 0}));
  EXPECT_EQ(Written(CValueType(133, 0), 0, &ctx), (std::vector<uint8_t>{}));
  EXPECT_EQ(Written(CValueType(61, 0), 0, &ctx), (std::vector<uint8_t>{61, 0, 8, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(Written(CValueType(111, 0), 0, &ctx), (std::vector<uint8_t>{50, 0}));
  EXPECT_EQ(Written(CValueType(135, 0), 0, &ctx), (std::vector<uint8_t>{135, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

  // Each written form reads back as the same value type.
  const CValueType plain[] = {{16, 5}, {19, 3}, {28, 2}, {13, 0x0C02}, {8, 0}, {26, 0}, {22, 7}};
  for (const CValueType& t : plain) {
    CBinaryStream s;
    ASSERT_TRUE(t.Write(s, 0, &ctx));
    s.bSetPosition(0);
    CValueType back;
    ASSERT_TRUE(back.bRead(s, 0, &ctx, nullptr)) << t.nCode();
    EXPECT_TRUE(back.bEqual(t)) << t.nCode();
    // The reader has to consume exactly what was written, or the next type in a stream would start
    // at the wrong byte.
    EXPECT_EQ(s.nRemaining(), 0u);
  }

  // A class by name, and an object by identifier.
  CValueType cls(37, 0);
  cls.SetDescription(&ctx.m_class);
  // Both types go into one stream, so the second can be read only if the first stopped at its own
  // end.
  CBinaryStream s;
  ASSERT_TRUE(cls.Write(s, 0, &ctx));
  CValueType obj(135, 0);
  // The object is a plain int without a reference count, so its address is set as a bare parameter
  // and neither obj nor back2 is released.
  obj.SetParameters(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&ctx.m_objects[1])));
  ASSERT_TRUE(obj.Write(s, 0, &ctx));
  s.bSetPosition(0);
  CValueType back1, back2;
  ASSERT_TRUE(back1.bRead(s, 0, &ctx, nullptr));
  EXPECT_EQ(back1.pDescription(), &ctx.m_class);
  ASSERT_TRUE(back2.bRead(s, 0, &ctx, nullptr));
  EXPECT_EQ(back2.pObject(), &ctx.m_objects[1]);
  back1.Release();
  cls.Release();
  EXPECT_EQ(ctx.m_class.nRefCount(), 1);
}

TEST(ValueTypeStream, ReadingByCodeAndOptions) {
  FakeContext ctx;
  // The options choose the character width while reading: with 0x100 the code 78 becomes the wide
  // 16, with 0x200 it stays 19. 0x80 leaves the choice to the context's string mode, where 3 gives
  // 16 and 2 gives 19. The same switch maps 17 to 81, 129 to 25 and 134 to 20 under 0x100, and 24
  // to 128 under 0x200. Parameters pass through unchanged.
  struct Case {
    std::vector<uint8_t> bytes;
    uint32_t options;
    int32_t stringMode;
    uint16_t code;
    uint32_t params;
  } cases[] = {
      {{78, 0, 4, 0, 0, 0}, 0x100, 0, 16, 4},
      {{78, 0, 4, 0, 0, 0}, 0x80, 3, 16, 4},
      {{78, 0, 4, 0, 0, 0}, 0x80, 2, 19, 4},
      {{78, 0, 4, 0, 0, 0}, 0x200, 0, 19, 4},
      {{19, 0}, 0x100, 0, 16, 0},
      {{17, 0}, 0x100, 0, 81, 0},
      {{24, 0}, 0x200, 0, 128, 0},
      {{129, 0}, 0x100, 0, 25, 0},
      {{134, 0}, 0x100, 0, 20, 0},
      {{77, 0, 9, 0, 0, 0}, 0, 0, 28, 9},
      {{47, 0}, 0x4, 0, 47, 0},
      {{135, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 0, 0, 135, 0},
      {{72, 0}, 0x2, 0, 72, 0},
  };
  for (const Case& c : cases) {
    // The context is shared by all cases, so the mode is set anew for each.
    ctx.m_stringMode = c.stringMode;
    CBinaryStream s;
    CValueType t;
    ASSERT_TRUE(t.bRead(Load(s, c.bytes), c.options, &ctx, nullptr)) << c.bytes[0];
    EXPECT_EQ(t.nCode(), c.code) << c.bytes[0] << " options " << c.options;
    EXPECT_EQ(t.nParameters(), c.params);
    EXPECT_EQ(s.nRemaining(), 0u);
  }
}

TEST(ValueTypeStream, ReferencesTakenByReading) {
  FakeContext ctx;
  FakeDescription callerClass(u"Me");
  CBinaryStream s;
  CValueType t;
  // 4388 stands for the class being read: outside a class it is refused.
  CBinaryStream outside;
  EXPECT_FALSE(t.bRead(Load(outside, {0x24, 0x11}), 0, &ctx, nullptr));
  // The bytes 0x24, 0x11 are 0x1124 = 4388. The type takes the caller's class with a counted
  // reference and keeps the code 4132, which is 4388 without 0x100.
  ASSERT_TRUE(t.bRead(Load(s, {0x24, 0x11}), 0, &ctx, &callerClass));  // 4388
  EXPECT_EQ(t.nCode(), 4132);
  EXPECT_EQ(t.pDescription(), &callerClass);
  EXPECT_EQ(callerClass.nRefCount(), 2);
  CValueType copy;
  // Assign takes a reference of its own, so the copy and the original are each released once.
  copy.Assign(t);
  EXPECT_EQ(callerClass.nRefCount(), 3);
  copy.Release();
  t.Release();
  EXPECT_EQ(callerClass.nRefCount(), 1);
  EXPECT_EQ(t.nCode(), 4132);  // the code stays

  // A named object found by name gains one count that the type never drops.
  CBinaryStream s2;
  s2.WriteInt16(137);
  s2.WriteStringRecord(u"Excel");
  s2.bSetPosition(0);
  CValueType named;
  ASSERT_TRUE(named.bRead(s2, 0x1, &ctx, nullptr));
  EXPECT_EQ(named.pObject(), &ctx.m_class);
  EXPECT_EQ(ctx.m_class.nRefCount(), 2);
  named.Release();
  EXPECT_EQ(ctx.m_class.nRefCount(), 2);

  // A named type by name.
  CBinaryStream s3;
  s3.WriteInt16(111);
  s3.WriteStringRecord(u"Colour");
  s3.bSetPosition(0);
  CValueType nt;
  ASSERT_TRUE(nt.bRead(s3, 0, &ctx, nullptr));
  EXPECT_EQ(nt.pNamedType(), &ctx.m_named);
  // bHasTypeName expects a record with the value type at offset 4. Ten bytes leave six for it, two
  // of code and four of parameters.
  uint8_t record[10] = {};
  std::memcpy(record + 4, &nt, sizeof nt);
  // Matches the second name without regard to case.
  EXPECT_TRUE(bHasTypeName(record, u"couleur"));
  EXPECT_FALSE(bHasTypeName(record, u"Color"));
  nt.Release();
}

TEST(ValueTypeStream, SizedForm) {
  FakeContext ctx;
  FakeDescription d(u"S");
  d.m_sized = true;
  CValueType t(36, 0);
  t.SetDescription(&d);
  const std::vector<uint8_t> bytes = Written(t, 0, &ctx);
  // The block length 10 counts itself: 4 bytes of length, 2 of code and 4 of marker. The leading
  // code 87 is not included, so the whole form has 12 bytes.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{87, 0, 10, 0, 0, 0, 36, 0, 0x51, 0x51, 0, 0}));
  t.Release();

  CBinaryStream s;
  CValueType back;
  ASSERT_TRUE(back.bRead(Load(s, bytes), 0, &ctx, nullptr));
  EXPECT_EQ(back.pDescription(), &ctx.m_structure);
  // For code 36 the context receives the full block length. For 4130 below, the description
  // receives 10 - 6 = 4, without the length field and the code.
  EXPECT_EQ(ctx.m_sizedLength, 10u);
  EXPECT_EQ(s.nRemaining(), 0u);
  back.Release();

  // 4130: the structure description reads the content length L - 6.
  CBinaryStream s2;
  ASSERT_TRUE(back.bRead(Load(s2, {87, 0, 10, 0, 0, 0, 0x22, 0x10, 0x51, 0x51, 0, 0}), 0, &ctx, nullptr));
  EXPECT_EQ(ctx.m_structure.m_sizedLength, 4u);
  back.Release();

  // Another code in a sized block fails with the cursor inside the block.
  CBinaryStream s3;
  EXPECT_FALSE(back.bRead(Load(s3, {87, 0, 8, 0, 0, 0, 8, 0}), 0, &ctx, nullptr));
  // The block would end at 2 + 8 = 10, but the data stops at 8, right after the inner code.
  EXPECT_EQ(s3.nPosition(), 8u);
  // A block that ends beyond the data moves the cursor to the end only.
  CBinaryStream s4;
  ASSERT_TRUE(back.bRead(Load(s4, {87, 0, 99, 0, 0, 0, 36, 0, 0x51, 0x51, 0, 0}), 0, &ctx, nullptr));
  // The claimed end is 2 + 99 = 101 in a stream of 12 bytes. The content itself is complete, so
  // the read still succeeds.
  EXPECT_EQ(s4.nPosition(), s4.nSize());
  back.Release();
}

TEST(ValueTypeStream, MalformedInputFails) {
  FakeContext ctx;
  // Each input breaks off or contradicts itself at another step of reading. The context refuses
  // unknown codes, so code 200 fails as well, and option 0x1 is set throughout.
  const std::vector<std::vector<uint8_t>> inputs = {
      {},                       // no code
      {16},                     // half a code
      {79, 0, 5, 0},            // short length
      {13, 0, 1},               // short parameters
      {87, 0, 5, 0, 0, 0, 36, 0},  // sized block shorter than its code
      {87, 0},                  // no block length
      {37, 0},                  // no class name
      {37, 0, 0xFF, 0xCE, 0x88, 0xF1, 0xFF, 0xFF, 0xFF, 0x7F},  // record longer than the data
      {61, 0, 40, 0, 0, 0},     // block beyond the data
      {135, 0, 9, 0, 0, 0},     // unknown object
      {111, 0, 0},              // unknown named type (empty name)
      {200, 0},                 // unknown code
      {87, 0, 6, 0, 0, 0, 87, 0},  // nested sized form
  };
  for (const auto& bytes : inputs) {
    CBinaryStream s;
    CValueType t;
    EXPECT_FALSE(t.bRead(Load(s, bytes), 0x1, &ctx, nullptr)) << bytes.size();
    // A damaged length must not carry the cursor past the data. The type also has to be fit for
    // Release after a failed read, which the next line relies on.
    EXPECT_LE(s.nPosition(), s.nSize());
    t.Release();
  }
  // Codes that need a context fail without one.
  CBinaryStream s;
  CValueType t;
  EXPECT_FALSE(t.bRead(Load(s, {36, 0}), 0, nullptr, nullptr));
}

TEST(ValueTypeCompare, EqualityAndCompatibility) {
  FakeDescription unnamed1, unnamed2, named1(u"P"), named2(u"P"), other(u"Q");
  // Stores the pointer without taking a reference, so these types must not be released: that would
  // drop a count they do not own.
  auto withObject = [](uint16_t code, CKVUnknown* p) {
    CValueType t(code, 0);
    t.SetParameters(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)));
    return t;
  };
  // 292 is 36 with the null mark. The two descriptions are different objects that share the name
  // "P", and that is enough for compatibility. Two without names also match, while a different
  // name or a missing description does not.
  EXPECT_TRUE(withObject(36, &named1).bCompatible(withObject(292, &named2)));
  EXPECT_TRUE(withObject(36, &unnamed1).bCompatible(withObject(36, &unnamed2)));
  EXPECT_FALSE(withObject(36, &named1).bCompatible(withObject(36, &other)));
  EXPECT_FALSE(withObject(36, &named1).bCompatible(withObject(36, nullptr)));
  // 16421 is 37 + 0x4000 and accepts any class here, so the parameters 1 and 99 are not compared.
  // Compatibility has a direction: 37 goes with 16421, but 16421 does not go with 37. For 4133 and
  // 16421 it holds both ways.
  EXPECT_TRUE(CValueType(37, 1).bCompatible(CValueType(16421, 99)));
  EXPECT_TRUE(CValueType(37, 1).bCompatible(CValueType(37 | 0x100, 1)));
  EXPECT_FALSE(CValueType(37, 1).bCompatible(CValueType(37, 2)));
  EXPECT_TRUE(CValueType(4133, 1).bCompatible(CValueType(16421, 3)));
  EXPECT_TRUE(CValueType(16421, 0).bCompatible(CValueType(4133, 3)));
  EXPECT_FALSE(CValueType(16421, 0).bCompatible(CValueType(37, 3)));
  EXPECT_TRUE(CValueType(8, 0).bCompatible(CValueType(264, 0)));
  EXPECT_FALSE(CValueType(16, 5).bCompatible(CValueType(16, 6)));

  EXPECT_FALSE(CValueType(8, 0).bEqual(CValueType(264, 0)));  // equality compares the code whole
  EXPECT_TRUE(CValueType(16, 5).bEqual(CValueType(16, 5)));
  // Code 36 treats the two descriptions named "P" as equal although their own bEqual says
  // otherwise. Code 62 tells them apart.
  EXPECT_TRUE(withObject(36, &named1).bEqual(withObject(36, &named2)));
  EXPECT_FALSE(withObject(62, &named1).bEqual(withObject(62, &named2)));
}

TEST(ValueTypeList, ReadWithList) {
  FakeContext ctx;
  // block: size, unused word, code 139, count 2, then 16 and 78/n.
  std::vector<uint8_t> block = {0, 0, 0, 0, 1, 2, 3, 4, 139, 0, 2, 0, 0, 0, 16, 0, 78, 0, 4, 0, 0, 0};
  // The size counts the whole block, itself included: 4 + 4 + 2 + 4 + 2 + 6 = 22. Writing one byte
  // is enough while the block stays below 256.
  block[0] = static_cast<uint8_t>(block.size());
  block.push_back(0xEE);  // after the block
  CBinaryStream s;
  CValueTypeWithList t;
  ASSERT_TRUE(t.bReadWithList(Load(s, block), 0, &ctx));
  EXPECT_EQ(t.Type().nCode(), 139);
  ASSERT_EQ(t.nListCount(), 2u);
  EXPECT_EQ(t.pListEntry(0)->nCode(), 16);
  // Options 0 leave code 78 as the narrow 19.
  EXPECT_EQ(t.pListEntry(1)->nCode(), 19);
  EXPECT_EQ(t.pListEntry(1)->nParameters(), 4u);
  // The cursor stops at 22, in front of the byte 0xEE.
  EXPECT_EQ(s.nPosition(), block.size() - 1);

  // A count of 1 cannot be represented: failure, cursor at the block's end.
  std::vector<uint8_t> one = {14, 0, 0, 0, 0, 0, 0, 0, 139, 0, 1, 0, 0, 0, 16, 0};
  CBinaryStream s2;
  CValueTypeWithList t2;
  EXPECT_FALSE(t2.bReadWithList(Load(s2, one), 0, &ctx));
  EXPECT_EQ(s2.nPosition(), 14u);
  // A count larger than the block can hold fails without allocating it.
  std::vector<uint8_t> huge = {14, 0, 0, 0, 0, 0, 0, 0, 139, 0, 0xFF, 0xFF, 0xFF, 0x7F};
  CBinaryStream s3;
  // The count is 0x7FFFFFFF while no byte of the block is left for an entry, so it has to be
  // checked against the block before memory is asked for.
  EXPECT_FALSE(t2.bReadWithList(Load(s3, huge), 0, &ctx));
  EXPECT_EQ(s3.nPosition(), 14u);
  // A value type that reads past its block fails.
  std::vector<uint8_t> over = {10, 0, 0, 0, 0, 0, 0, 0, 79, 0, 5, 0, 0, 0};
  CBinaryStream s4;
  EXPECT_FALSE(t2.bReadWithList(Load(s4, over), 0, &ctx));
  EXPECT_EQ(s4.nPosition(), 10u);
}

// A list has at least two entries: sizes 3 and 2 keep code 139, and size 1 turns the type back
// into code 0 with no list. Since t is declared before d, it is destroyed after it, so no entry
// may still hold d when the test ends.
TEST(ValueTypeList, SetListSize) {
  CValueTypeWithList t;
  ASSERT_TRUE(t.SetListSize(3));
  EXPECT_EQ(t.Type().nCode(), 139);
  EXPECT_EQ(t.nListCount(), 3u);
  FakeDescription d;
  // The code comes first, because it decides whether the entry holds an object.
  t.pListEntry(2)->SetCode(36);
  t.pListEntry(2)->SetDescription(&d);
  EXPECT_EQ(d.nRefCount(), 2);
  ASSERT_TRUE(t.SetListSize(2));  // kept, the dropped entry releases its reference
  EXPECT_EQ(t.nListCount(), 2u);
  EXPECT_EQ(d.nRefCount(), 1);
  ASSERT_TRUE(t.SetListSize(1));
  EXPECT_EQ(t.Type().nCode(), 0);
  EXPECT_EQ(t.nListCount(), 0u);
}

}  // namespace
