/*
 * Checks how CXError fills itself from a module's error table, collects further details, and
 * copies or moves them. SetError finds the identifier's row, fetches the row's message through the
 * module's lookup and formats the inserts into it. Later calls add messages, debug lines,
 * information items and nested errors to the same object until Reset or a new SetError. The
 * fixture loads the messages for each test, leaving out 503 so that a missing message can be
 * tested.
 */
#include "common/errors/CXError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/errors/MessageFormat.h"
#include "common/heapstrings/HeapString.h"
#include "tests/common/errors/TestMessages.h"

namespace {

std::u16string Text(const char16_t* text) { return text ? text : u""; }

// Each row holds the identifier, the message number, the number shown to the user and the level.
const gstErrorDef kRows[] = {
    {100, 500, 1100, 3},  // shown number differs from the identifier
    {101, 501, 101, 2},
    {102, 502, 102, 1},   // a row of level 1 resets the object
    {103, 503, 103, 3},   // its message is missing from the table
    {104, 504, 104, 3},   // its message is empty
};

bool Lookup(MessageLookup* request) noexcept { return testmessages::Lookup(request); }

// The 5 matches the rows of kRows, so a new row has to change it as well.
const ModuleInfo kModule = {kRows, 5, 7, u"kp200test.dll", u"1.2.3.4", Lookup, nullptr, nullptr, 1, nullptr,
                            nullptr, nullptr};

class CXErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testmessages::Set(500, "File %1 is missing (%2!u!)");
    testmessages::Set(501, "Warning about %1");
    testmessages::Set(502, "Nothing");
    testmessages::Set(504, "");
    // No row of kRows uses 600; the tests reach it by message number, through SetResourceError and
    // PrependResourceError.
    testmessages::Set(600, "Extra text %1");
  }
  CXError error{&kModule};
};

TEST_F(CXErrorTest, SetErrorTakesTheRowOfTheTable) {
  // Numbers go in as uintptr_t, as wide as the text pointers, so that inserts can be taken in any
  // order from the variable arguments.
  error.SetError(&kModule, 100, u"a.fic", uintptr_t{42});
  EXPECT_EQ(error.nLevel, 3);
  EXPECT_EQ(error.nCode, 100);
  EXPECT_EQ(error.nShownCode, 1100);
  EXPECT_EQ(Text(error.pszMessage), u"File a.fic is missing (42)");
  EXPECT_EQ(Text(error.pszModule), u"kp200test.dll");
  EXPECT_EQ(Text(error.pszModuleVersion), u"1.2.3.4");
  ASSERT_EQ(error.nMessageIdCount(), 1u);
  EXPECT_EQ(error.nMessageId(0), 500u);
  EXPECT_EQ(error.pszDebug, nullptr);

  // A new SetError starts again; the kept form puts the new message in front.
  error.SetError(&kModule, 101, u"x");
  EXPECT_EQ(error.nLevel, 2);
  // The kept form also puts its message number first and takes the level of its own row, here 3 in
  // place of 2.
  error.SetErrorKeepDetails(&kModule, 100, u"b", uintptr_t{1});
  EXPECT_EQ(Text(error.pszMessage), u"File b is missing (1)\r\nWarning about x");
  EXPECT_EQ(error.nLevel, 3);
  EXPECT_EQ(error.nMessageId(0), 500u);
  EXPECT_EQ(error.nMessageId(1), 501u);
}

TEST_F(CXErrorTest, UnknownIdentifierOnlyAddsADebugLine) {
  // Without a row there is no code and no message, yet the level is still 3, so the object counts
  // as an error.
  error.SetError(&kModule, 999);
  EXPECT_EQ(error.nLevel, 3);
  EXPECT_EQ(error.nCode, 0);
  EXPECT_EQ(error.pszMessage, nullptr);
  EXPECT_EQ(Text(error.pszDebug),
            u"##(CXError)-Pas de definition d'erreur dans gstErrorDef pour l'identifiant <999>##");
}

TEST_F(CXErrorTest, RowOfLevelOneResets) {
  error.SetError(&kModule, 100, u"a", uintptr_t{1});
  // Even the form that keeps details clears everything when the row has level 1.
  error.SetErrorKeepDetails(&kModule, 102);
  EXPECT_EQ(error.nLevel, 1);
  EXPECT_EQ(error.nCode, 0);
  EXPECT_EQ(error.pszMessage, nullptr);
  EXPECT_EQ(error.nMessageIdCount(), 0u);
}

TEST_F(CXErrorTest, MissingAndEmptyMessagesAreTraced) {
  error.SetError(&kModule, 103);
  EXPECT_EQ(error.nCode, 103);
  EXPECT_EQ(Text(error.pszDebug), u"##(CXError)-Ressource <503> non charg\u00E9e##");
  error.SetError(&kModule, 104);
  // The value of LastError can vary, so only the start of the line is compared; rfind from
  // position 0 matches nowhere else.
  EXPECT_EQ(Text(error.pszDebug).rfind(u"##(CXError)-Ressource <504> vide. LastError = <", 0), 0u);
  EXPECT_EQ(error.pszMessage, nullptr);
}

TEST_F(CXErrorTest, ResourceMessagesAppendAndPrepend) {
  error.SetResourceError(&kModule, 600, u"one");
  error.SetResourceError(&kModule, 600, u"two");
  error.PrependResourceError(&kModule, 600, u"zero");
  EXPECT_EQ(Text(error.pszMessage), u"Extra text zero\r\nExtra text one\r\nExtra text two");
  EXPECT_EQ(error.nMessageId(0), 600u);
  EXPECT_EQ(error.nMessageIdCount(), 3u);
  // The module is only taken when none is held yet.
  EXPECT_EQ(Text(error.pszModule), u"kp200test.dll");
  // With false a module already held stays; with true it is replaced.
  error.SetModule(&testmessages::VmModule(), false);
  EXPECT_EQ(Text(error.pszModule), u"kp200test.dll");
  error.SetModule(&testmessages::VmModule(), true);
  EXPECT_EQ(Text(error.pszModule), u"kp200vm.dll");
}

TEST_F(CXErrorTest, ParametersAreNeverFormats) {
  // The percent signs in a parameter must come out as they went in. If the result were scanned
  // again, "%1" and "%%" would change.
  error.SetError(&kModule, 100, u"%s%n%1%%", uintptr_t{7});
  EXPECT_EQ(Text(error.pszMessage), u"File %s%n%1%% is missing (7)");
  error.AddFormattedText(u"path <%s>", u"%d%n");
  EXPECT_EQ(Text(error.pszDebug), u"path <%d%n>");
}

TEST(MessageInserts, FormatsEachInsertKind) {
  struct Case {
    const char16_t* text;
    std::u16string expected;
  };
  auto format = [](const char16_t* text, ...) {
    va_list arguments;
    va_start(arguments, text);
    std::u16string out = FormatMessageInserts(text, arguments);
    va_end(arguments);
    return out;
  };
  const Case cases[] = {
      {u"%2 then %1", u"second then first"},
      {u"%1!s!", u"first"},
      {u"100%% %n.", u"100% \r\n."},
      {u"end%0ignored", u"end"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.text, u"first", u"second"), c.expected);
  // The -5 arrives as a wide unsigned value, and !d! has to read it as a signed number again.
  EXPECT_EQ(format(u"<%1!08X!> <%2!d!> <%3!u!>", uintptr_t{0xBEEF}, static_cast<uintptr_t>(-5), uintptr_t{9}),
            u"<0000BEEF> <-5> <9>");
  // !S! takes an 8-bit string; the byte E9 becomes the character U+00E9.
  EXPECT_EQ(format(u"%1!S!", "caf\xE9"), u"caf\u00E9");
  EXPECT_EQ(format(u"%1!n!", uintptr_t{1}), u"?");  // only number conversions are formatted
}

TEST_F(CXErrorTest, InfoItemsKeepOneItemPerIdentifier) {
  // One item remains from these five calls: the second text replaces the first, the two other
  // identifiers are dropped, and null leaves the stored text alone.
  error.SetInfoItem(EIT_ITEMNAME, u"first");
  error.SetInfoItem(EIT_ITEMNAME, u"second");
  error.SetInfoItem(EIT_IGNORED35, u"ignored");
  error.SetInfoItem(40, u"ignored");
  error.SetInfoItem(EIT_ITEMNAME, nullptr);
  ASSERT_EQ(error.nInfoCount(), 1u);
  const char16_t* text = nullptr;
  ASSERT_TRUE(error.bGetInfoItem(EIT_ITEMNAME, &text));
  EXPECT_EQ(Text(text), u"second");

  int64_t record = -2;
  int32_t code = -3;
  // Numbers are passed by address, 8 bytes for EIT_RECNUM and 4 for EIT_BASECODE. The assignment
  // yields record itself, so its address can be taken in the same expression.
  error.SetInfoItem(EIT_RECNUM, &(record = 0x123456789LL));
  error.SetInfoItem(EIT_BASECODE, &code);
  int64_t readRecord = 0;
  int32_t readCode = 0;
  EXPECT_TRUE(error.bGetInfoItem(EIT_RECNUM, &readRecord));
  EXPECT_TRUE(error.bGetInfoItem(EIT_BASECODE, &readCode));
  EXPECT_EQ(readRecord, 0x123456789LL);
  EXPECT_EQ(readCode, -3);

  int marker = 0;
  error.SetInfoItem(EIT_POINTER, &marker);
  // For EIT_POINTER the address is itself the value; nothing is read through it, and the later one
  // replaces the earlier.
  error.SetInfoItem(EIT_POINTER, &readCode);
  void* pointer = nullptr;
  EXPECT_TRUE(error.bGetInfoItem(EIT_POINTER, &pointer));
  EXPECT_EQ(pointer, &readCode);
  EXPECT_FALSE(error.bGetInfoItem(EIT_DSTFILE, &pointer));

  int32_t id = -1;
  int64_t value = 0;
  // Positions follow the order of insertion: EIT_ITEMNAME is at 0 and EIT_RECNUM at 1.
  error.GetInfoItemAt(1, &id, &value);
  EXPECT_EQ(id, EIT_RECNUM);
  EXPECT_EQ(value, 0x123456789LL);
}

class CountedObject : public CKVUnknown {};

// Only counts references and never deletes itself, so the test can keep its objects on the stack
// and read the count after a release.
class ExceptionObject : public IExceptionObject {
 public:
  void Operation0() noexcept override {}
  uint32_t AddRef() noexcept override { return ++count; }
  uint32_t Release() noexcept override { return --count; }
  uint32_t count = 1;
};

TEST_F(CXErrorTest, ObjectItemsHoldOneReference) {
  auto* object = new CountedObject;
  error.SetInfoItem(EIT_DATAACCESS, object);
  error.SetInfoItem(EIT_DATAACCESS, object);  // the same object: no second reference
  // One reference belongs to the test and one to the item.
  EXPECT_EQ(object->nRefCount(), 2);
  ExceptionObject first, second;
  error.SetInfoItem(EIT_EXCEPTIONDOTNET, &first);
  error.SetInfoItem(EIT_EXCEPTIONDOTNET, &second);
  // Replacing first has released it, back to 1, while second has gone up to 2.
  EXPECT_EQ(first.count, 1u);
  EXPECT_EQ(second.count, 2u);
  void* held = nullptr;
  EXPECT_TRUE(error.bGetInfoItem(EIT_EXCEPTIONDOTNET, &held));
  EXPECT_EQ(held, &second);

  {
    // A copy into an object of another component leaves the data-access item out.
    CXError other(7, &error, false);
    // A null target only asks whether the item is there.
    EXPECT_FALSE(other.bGetInfoItem(EIT_DATAACCESS, nullptr));
    CXError same(0, &error, false);
    EXPECT_TRUE(same.bGetInfoItem(EIT_DATAACCESS, nullptr));
    // The test, error and same hold one reference each; other holds none.
    EXPECT_EQ(object->nRefCount(), 3);
  }
  // error is a member of the fixture and outlives first and second, so it must let go of them
  // before the test body ends.
  error.Reset();
  EXPECT_EQ(object->nRefCount(), 1);
  EXPECT_EQ(second.count, 1u);
  object->Release();
}

TEST_F(CXErrorTest, CopyAndMove) {
  error.SetError(&kModule, 100, u"a", uintptr_t{1});
  error.AddText(u"detail");
  error.SetInfoItem(EIT_SRCFILE, u"a.fic");
  error.nExtra = 5;
  error.wLine = 12;
  CXError inner;
  inner.AppendMessage(u"inner message");
  error.AddInnerError(&inner, false, true);

  CXError copy(error);
  EXPECT_EQ(copy.nCode, 100);
  EXPECT_EQ(Text(copy.pszMessage), Text(error.pszMessage));
  EXPECT_EQ(Text(copy.pszDebug), u"detail");
  EXPECT_EQ(copy.nExtra, 5);
  EXPECT_EQ(copy.wLine, 12);
  EXPECT_EQ(copy.nInfoCount(), 1u);
  ASSERT_EQ(copy.nInnerCount(), 1u);
  EXPECT_EQ(Text(copy.pInner(0)->pszMessage), u"inner message");
  // The copy has its own buffer, so either object can be changed or destroyed without the other.
  EXPECT_NE(copy.pszMessage, error.pszMessage);

  // With true the constructor takes the contents over and leaves the source in the state of a
  // reset object, level 1 and code 0.
  CXError moved(3, &error, true);
  EXPECT_EQ(moved.nComponent, 3);
  EXPECT_EQ(moved.nCode, 100);
  EXPECT_EQ(moved.nInfoCount(), 1u);
  EXPECT_EQ(moved.nInnerCount(), 1u);
  EXPECT_EQ(error.nLevel, 1);
  EXPECT_EQ(error.nCode, 0);
  EXPECT_EQ(error.pszMessage, nullptr);
  EXPECT_EQ(error.nInfoCount(), 0u);
  EXPECT_EQ(error.nInnerCount(), 0u);
  EXPECT_EQ(error.nMessageIdCount(), 0u);

  moved.Assign(&moved);  // assigning an object to itself keeps it
  EXPECT_EQ(moved.nCode, 100);
}

TEST_F(CXErrorTest, FirstNestedErrorJoinsTheMessage) {
  error.AppendMessage(u"outer");
  CXError inner;
  inner.AppendMessage(u"first inner");
  error.AddInnerError(&inner, false, false);
  inner.AppendMessage(u"again");
  error.AddInnerError(&inner, false, false);
  // Only the first nested error adds its message to the outer one; the second is stored but leaves
  // the text alone.
  EXPECT_EQ(Text(error.pszMessage), u"outer\r\nfirst inner");
  EXPECT_EQ(error.nInnerCount(), 2u);
  error.FreeInnerErrors();
  EXPECT_EQ(error.ptabInner, nullptr);
}

TEST_F(CXErrorTest, TextOperationsUseTheirOwnBuffers) {
  error.AssignText(&error.pszPosition, u"abc");
  // Source and target are the same buffer here and in the next call, so the old text must not be
  // freed or overwritten before it has been read.
  error.AssignText(&error.pszPosition, error.pszPosition);
  error.AppendText(&error.pszPosition, error.pszPosition);
  EXPECT_EQ(Text(error.pszPosition), u"abcabc");
  // A shorter size cuts the text to that many characters and closes it with a zero.
  ASSERT_TRUE(error.bResizeText(&error.pszPosition, 2));
  EXPECT_EQ(Text(error.pszPosition), u"ab");
  error.FreeText(&error.pszPosition);
  EXPECT_EQ(error.pszPosition, nullptr);
  // Neither an empty nor a null text creates a buffer, so pszDebug stays null.
  error.AddText(u"");
  error.AddText(nullptr);
  EXPECT_EQ(error.pszDebug, nullptr);
}

TEST_F(CXErrorTest, SystemErrorText) {
  error.SetSystemError(2);
  EXPECT_EQ(error.nSystemError, 2);
  // The text is expected without the line break that Windows puts at the end of its system
  // messages.
  EXPECT_EQ(Text(error.pszSystemMessage), u"The system cannot find the file specified.");
  error.SetSystemError(0);
  EXPECT_EQ(error.pszSystemMessage, nullptr);
}

TEST_F(CXErrorTest, TheStoredSystemCodeGivesItsText) {
  error.nSystemError = 5;
  // Takes the code from nSystemError, so setting that field alone does not change the text until
  // this call.
  error.FormatSystemMessage();
  EXPECT_EQ(Text(error.pszSystemMessage), u"Access is denied.");
  error.nSystemError = 2;
  error.FormatSystemMessage();
  EXPECT_EQ(Text(error.pszSystemMessage), u"The system cannot find the file specified.") << "the text is replaced";
}

}  // namespace
