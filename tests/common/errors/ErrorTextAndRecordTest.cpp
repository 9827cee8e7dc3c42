/*
 * Checks the two outputs of a CXError: the readable report and the binary record. BuildFullText
 * picks its sections by flags, and the tests compare whole reports, blank lines included. For the
 * record, MakeGoldenError and kGoldenRecord describe the same error once as an object and once as
 * bytes, so writing and reading are each tested against a fixed layout and not only against each
 * other. Further tests send nested errors through a stream and feed the reader cut, altered and
 * too deeply nested records.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"

namespace {

std::u16string Text(const char16_t* text) { return text ? text : u""; }

// BuildFullText allocates the report; it is copied into a string and then freed with HStrFree, so
// no test has to handle the buffer.
std::u16string FullText(const CXError& error, uint32_t flags) {
  char16_t* out = nullptr;
  error.BuildFullText(&out, flags);
  std::u16string text = Text(out);
  HStrFree(&out);
  return text;
}

TEST(ErrorFullText, ObjectWithoutErrorShowsOnlyCodeAndLevel) {
  CXError error;
  // All sections are requested, but with kFullTextOnlyContent those without content drop out. Code
  // and level are shown even at their starting values.
  EXPECT_EQ(FullText(error, kFullTextOnlyContent | kFullTextAll), u"Error code: 0\r\nLevel: no error\r\n");
}

TEST(ErrorFullText, PartsComeInOrderWithBlankLinesBetweenGroups) {
  CXError error;
  error.nLevel = kErrorLevelError;
  error.nCode = 1001;
  error.AppendMessage(u"Cannot open");
  error.AssignText(&error.pszPosition, u"Init");
  error.AssignText(&error.pszPositionOwner, u"WIN_Main");
  error.wLine = 3;
  error.wColumn = 9;
  error.SetSystemError(5);
  error.AssignText(&error.pszModule, u"kp200vm.dll");
  error.AssignText(&error.pszModuleVersion, u"20.0.146.0");
  error.AddText(u"trace");
  error.SetInfoItem(EIT_SRCFILE, u"\\a.fic");
  error.SetInfoItem(EIT_DSTFILE, u"");  // empty items are not shown
  int32_t code = -4;
  error.SetInfoItem(EIT_NATIVECODE, &code);
  CXError inner;
  // Only the code is set, so the nested report below has a code and the level "no error" and
  // nothing else.
  inner.nCode = 7;
  error.AddInnerError(&inner, false, true);

  EXPECT_EQ(FullText(error, kFullTextOnlyContent | kFullTextAll),
            u"Position of the error:\r\n"
            u"Element: Init (WIN_Main), line 3, column 9\r\n"
            u"\r\n"
            u"Message:\r\n"
            u"Cannot open\r\n"
            u"\r\n"
            u"Error code: 1001\r\n"
            u"Level: error\r\n"
            u"\r\n"
            u"System error code: 5\r\n"
            u"System message:\r\n"
            u"Access is denied.\r\n"
            u"\r\n"
            u"Module: kp200vm.dll (20.0.146.0)\r\n"
            u"Debug information:\r\n"
            u"trace\r\n"
            u"Information items:\r\n"
            u"EIT_SRCFILE : <\\a.fic>\r\n"
            u"EIT_NATIVECODE : <-4>\r\n"
            u"\r\n"
            u"\r\n----- Nested error 1 -----\r\n\r\n"
            u"Error code: 7\r\n"
            u"Level: no error\r\n"
            u"\r\n");

  // Without the content flag the missing parts say so; without a line the
  // position shows the column only.
  error.wLine = 0xFFFF;
  std::u16string full = FullText(error, kFullTextPosition | kFullTextExtra | kFullTextShownCode);
  // "none" appears because only nCode was set; nShownCode, the number asked for here, was not.
  EXPECT_EQ(full, u"Position of the error:\r\nElement: Init (WIN_Main), column 9\r\n\r\nExtra number: 0\r\n\r\n"
                  u"Shown error number: none\r\n");
}

TEST(ErrorFullText, LevelLines) {
  struct Case {
    int32_t level;
    std::u16string line;
  };
  // Several values share one line of text. A level without a text of its own is printed as a
  // decimal number: 0x40000001 is 1073741825.
  const Case cases[] = {{1, u"Level: no error"},
                        {2, u"Level: warning"},
                        {3, u"Level: error"},
                        {0x40000008, u"Level: error"},
                        {0x10003, u"Level: handled by the application"},
                        {0x20001, u"Level: handled by the application"},
                        {0x40000001, u"Level: 1073741825"}};
  for (const Case& c : cases) {
    CXError error;
    error.nLevel = c.level;
    EXPECT_EQ(FullText(error, kFullTextLevel), c.line + u"\r\n") << c.level;
  }
}

TEST(ErrorFullText, InfoItemLines) {
  CXError error;
  // The same pointer serves all calls: each one replaces the text, or sets the pointer to null
  // when the item is not shown, so a single HStrFree at the end is enough.
  char16_t* line = nullptr;
  int64_t record = 1234567890123LL;
  error.FormatInfoItem(EIT_RECNUM, &record, &line, false);
  EXPECT_EQ(Text(line), u"EIT_RECNUM : <1234567890123>");
  error.FormatInfoItem(EIT_PILEKS, u"stack", &line, false);
  EXPECT_EQ(Text(line), u"EIT_PILEKS :\r\nstack");
  error.FormatInfoItem(EIT_ITEMNAME, u"", &line, false);
  EXPECT_EQ(line, nullptr);
  // The last argument decides whether an empty item still gets a line.
  error.FormatInfoItem(EIT_ITEMNAME, u"", &line, true);
  EXPECT_EQ(Text(line), u"EIT_ITEMNAME : <>");
  // Only the name is printed for this identifier, so the address of a plain number can stand in
  // for an object.
  error.FormatInfoItem(EIT_EXCEPTIONDOTNET, &record, &line, false);
  EXPECT_EQ(Text(line), u"EIT_EXCEPTIONDOTNET");
  error.FormatInfoItem(EIT_POINTER, &record, &line, false);
  EXPECT_EQ(line, nullptr);
  HStrFree(&line);
}

// The record of a small error, written by hand from the stored layout.
const std::vector<uint8_t> kGoldenRecord = {
    0x0C, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,                             // chunk header
    3, 0, 0, 0, 0xE9, 0x03, 0, 0,                                      // level 3, code 1001
    0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'M', 0, 0xFE, 0xED, 0x98, 0xE1,  // message "M"
    0, 0, 0, 0,                                                        // debug, function, module, version
    0,                                                                 // function kind
    0xE9, 0x03, 0, 0,                                                  // shown number
    1, 0, 0, 0, 8, 0, 0, 0, 0x75, 0x02, 0, 0,                          // message numbers: 629
    1, 0, 0, 0, 22, 0, 0, 0, 1, 0, 0, 0,                               // info items: EIT_SRCFILE
    0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'a', 0, 0xFE, 0xED, 0x98, 0xE1,
    0, 0, 0, 0, 0, 0, 3, 0, 4, 0,                                      // system error, its text, position, line 3, column 4
    0, 0, 0, 0,                                                        // nested errors
    0, 0,                                                              // position owner, reserved
    9, 0, 0, 0,                                                        // extra number
};

// Has to match kGoldenRecord field by field; a value changed here needs the same change in the
// bytes, as with 629, stored as 75 02.
CXError MakeGoldenError() {
  CXError error;
  error.nLevel = 3;
  error.nCode = 1001;
  error.nShownCode = 1001;
  error.AppendMessage(u"M");
  uint32_t message = 629;
  error.tabMessageId.bAdd(&message);
  error.SetInfoItem(EIT_SRCFILE, u"a");
  error.wLine = 3;
  error.wColumn = 4;
  error.nExtra = 9;
  return error;
}

TEST(ErrorRecord, WritesTheDocumentedLayout) {
  CXError error = MakeGoldenError();
  CBinaryStream stream;
  ASSERT_TRUE(error.WriteToStream(stream));
  EXPECT_EQ(std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize()), kGoldenRecord);
}

TEST(ErrorRecord, ReadsTheDocumentedLayout) {
  CBinaryStream stream;
  stream.WriteBytes(kGoldenRecord.data(), static_cast<uint32_t>(kGoldenRecord.size()));
  // Writing leaves the position at the end, so the stream must be set back before it can be read.
  stream.bSetPosition(0);
  CXError error;
  error.nComponent = 5;
  ASSERT_TRUE(error.ReadFromStream(stream));
  // The 5 set above must not survive: reading replaces the component as well.
  EXPECT_EQ(error.nComponent, 0);
  EXPECT_EQ(error.nLevel, 3);
  EXPECT_EQ(error.nCode, 1001);
  EXPECT_EQ(Text(error.pszMessage), u"M");
  EXPECT_EQ(error.nMessageId(0), 629u);
  const char16_t* source = nullptr;
  ASSERT_TRUE(error.bGetInfoItem(EIT_SRCFILE, &source));
  EXPECT_EQ(Text(source), u"a");
  EXPECT_EQ(error.wLine, 3);
  EXPECT_EQ(error.wColumn, 4);
  EXPECT_EQ(error.nExtra, 9);
}

TEST(ErrorRecord, RoundTripKeepsPersistedItemsAndNestedErrors) {
  CXError error = MakeGoldenError();
  error.AddText(u"d\u00E9tail");
  error.AssignText(&error.pszFunction, u"fOuvre");
  error.nFunctionKind = 4;
  error.SetSystemError(3);
  error.AssignText(&error.pszPositionOwner, u"owner");
  auto* object = new CKVUnknown;
  error.SetInfoItem(EIT_DATAACCESS, object);  // not persisted
  int64_t lockTime = 77;
  error.SetInfoItem(EIT_HLOCKTIME, &lockTime);  // not persisted
  int64_t record = -9;
  error.SetInfoItem(EIT_RECNUM, &record);
  int32_t code = 12;
  error.SetInfoItem(EIT_XINFO, &code);
  CXError deepest;
  deepest.nCode = 3;
  CXError middle;
  middle.nCode = 2;
  middle.AddInnerError(&deepest, false, true);
  error.AddInnerError(&middle, false, true);

  CBinaryStream stream;
  ASSERT_TRUE(error.WriteToStream(stream));
  stream.bSetPosition(0);
  CXError read;
  ASSERT_TRUE(read.ReadFromStream(stream));
  // The reader must use up the record exactly, or whatever follows it in a stream would be read
  // from the wrong place.
  EXPECT_EQ(stream.nPosition(), stream.nSize());
  EXPECT_EQ(Text(read.pszDebug), u"d\u00E9tail");
  EXPECT_EQ(Text(read.pszFunction), u"fOuvre");
  EXPECT_EQ(read.nFunctionKind, 4);
  EXPECT_EQ(read.nSystemError, 3);
  EXPECT_EQ(Text(read.pszSystemMessage), Text(error.pszSystemMessage));
  EXPECT_EQ(Text(read.pszPositionOwner), u"owner");
  EXPECT_EQ(read.nExtra, 9);
  // Five items went in; the two marked as not persisted are missing, and the others keep their
  // order.
  ASSERT_EQ(read.nInfoCount(), 3u);
  int32_t ids[3];
  // An item of 4 bytes fills only part of its 8-byte slot, so the slots start at zero and the
  // EIT_XINFO value is compared as int32_t.
  int64_t values[3] = {};
  for (uint32_t i = 0; i < 3; ++i) read.GetInfoItemAt(i, &ids[i], &values[i]);
  EXPECT_EQ(ids[0], EIT_SRCFILE);
  EXPECT_EQ(ids[1], EIT_RECNUM);
  EXPECT_EQ(values[1], -9);
  EXPECT_EQ(ids[2], EIT_XINFO);
  EXPECT_EQ(static_cast<int32_t>(values[2]), 12);
  ASSERT_EQ(read.nInnerCount(), 1u);
  EXPECT_EQ(read.pInner(0)->nCode, 2);
  ASSERT_EQ(read.pInner(0)->nInnerCount(), 1u);
  // Nesting survives at both depths, since a nested error is stored with its own nested errors.
  EXPECT_EQ(read.pInner(0)->pInner(0)->nCode, 3);
  error.Reset();
  // Reset has dropped the item's reference, so this release is the last one and returns 0.
  EXPECT_EQ(object->Release(), 0);
}

TEST(ErrorRecord, RefusesTruncatedAndMalformedRecords) {
  CXError error = MakeGoldenError();
  CXError inner;
  inner.AppendMessage(u"inner");
  error.AddInnerError(&inner, false, true);
  CBinaryStream full;
  ASSERT_TRUE(error.WriteToStream(full));
  std::vector<uint8_t> bytes(full.pData(), full.pData() + full.nSize());
  // Every cut before the last field's end is refused (texts at the very end
  // may be missing, numbers may not).
  for (size_t n = 0; n < bytes.size(); ++n) {
    CBinaryStream stream;
    stream.WriteBytes(bytes.data(), static_cast<uint32_t>(n));
    stream.bSetPosition(0);
    CXError read;
    EXPECT_FALSE(read.ReadFromStream(stream)) << n;
  }
  struct Case {
    size_t offset;
    uint8_t value;
  };
  // Offset 47 is the size word of the first message number: 12 of header, 8 of level and code, 14
  // of message, 4 empty texts, 1 of function kind, 4 of shown number and 4 of count. The valid
  // size there is 8, so 255 reaches too far and 2 would not even cover the size word.
  const Case corruptions[] = {
      {4, 0},     // record version 0, older than any reader
      {8, 2},     // needs a reader of version 2
      {47, 0xFF}, // a message-number block larger than the data
      {47, 2},    // a block smaller than its size word
  };
  for (const Case& c : corruptions) {
    std::vector<uint8_t> bad = bytes;
    bad[c.offset] = c.value;
    CBinaryStream stream;
    stream.WriteBytes(bad.data(), static_cast<uint32_t>(bad.size()));
    stream.bSetPosition(0);
    CXError read;
    EXPECT_FALSE(read.ReadFromStream(stream)) << c.offset;
  }
}

TEST(ErrorRecord, DeepNestingIsRefused) {
  CXError error;
  // Each round wraps the error in a new outer one and moves the result back, which gives 40 levels
  // below the top.
  for (int i = 0; i < 40; ++i) {
    CXError outer;
    outer.AddInnerError(&error, true, true);
    error.MoveFrom(outer);
  }
  CBinaryStream stream;
  // Writing has no such limit; the refusal comes from the reader, whose depth limit must lie below
  // 40.
  ASSERT_TRUE(error.WriteToStream(stream));
  stream.bSetPosition(0);
  CXError read;
  EXPECT_FALSE(read.ReadFromStream(stream));
}

}  // namespace
