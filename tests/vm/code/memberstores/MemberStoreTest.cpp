/*
 * Stores typed values into raw member bytes with nStoreValueInMember and checks both the status
 * and the bytes left behind. Member() describes a vector owned by the test as the destination, and
 * most vectors are prefilled with 0xee so that bytes the store did not touch can be told from
 * zeros it wrote. The last test calls the date and time text writers directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/datetime/DateTime.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/code/memberstores/MemberStore.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalFactory.h"

namespace {

constexpr uint32_t k1252 = 1252;

// The destination only points into the vector, so the vector must outlive it and must not be
// resized in between. The member size is the vector's length in bytes; a numeric member needs
// another meaning of nSize and sets it afterwards.
SMemberDestination Member(std::vector<uint8_t>* pBytes, uint16_t nKind, uint32_t nFlags = 0) {
  SMemberDestination to;
  to.pBytes = pBytes->data();
  to.nKind = nKind;
  to.nFlags = nFlags;
  to.nSize = uint32_t(pBytes->size());
  to.pCodePage = &k1252;
  return to;
}

std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(MemberStore, FixedEightBitTextsAreCutAndWarned) {
  CRefString text;
  text.nAssignAnsi("HELLO", 5);
  std::vector<uint8_t> member(4, 0xee);
  // Four bytes leave room for three characters and the closing zero, so "HELLO" becomes "HEL" and
  // the cut is reported. The same cut into a member flagged as a time reports plain success.
  EXPECT_EQ(nStoreValueInMember(&text, kTypeAnsiString, Member(&member, kTypeOwnAnsiText)), kMemberTextCut);
  EXPECT_EQ(Bytes(member), std::string("HEL\0", 4));
  EXPECT_EQ(nStoreValueInMember(&text, kTypeAnsiString, Member(&member, kTypeOwnAnsiText, kMemberHoldsTime)),
            kMemberStored);

  const int32_t n = -1234;
  std::vector<uint8_t> number(8, 0xee);
  EXPECT_EQ(nStoreValueInMember(&n, kTypeInt32, Member(&number, kTypeOwnAnsiText)), kMemberStored);
  // The unused tail is filled with zeros: "-1234" takes five of the eight bytes and the last three
  // lose their 0xee.
  EXPECT_EQ(Bytes(number), std::string("-1234\0\0\0", 8));

  // The strict mode checks that a date member holds a date.
  CRefString date;
  date.nAssignAnsi("20261301", 8);
  // Nine bytes hold the eight digits and the closing zero, so no cut can hide the result of the
  // date check. Month 13 is refused, 27 December is stored.
  std::vector<uint8_t> dateMember(9);
  SMemberDestination to = Member(&dateMember, kTypeOwnAnsiText, kMemberHoldsDate);
  to.bCheck = true;
  EXPECT_EQ(nStoreValueInMember(&date, kTypeAnsiString, to), kMemberInvalidDate);
  date.nAssignAnsi("20261227", 8);
  EXPECT_EQ(nStoreValueInMember(&date, kTypeAnsiString, to), kMemberStored);
}

TEST(MemberStore, CountedBuffersCharactersAndBooleans) {
  std::vector<uint8_t> source(300);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i);
  CRefString buffer;
  buffer.nAssignBytes(source.data(), int32_t(source.size()));
  std::vector<uint8_t> member(100, 0xee);
  EXPECT_EQ(nStoreValueInMember(&buffer, kTypeBuffer, Member(&member, kTypeBuffer)), kMemberStored);
  // A buffer member begins with its length in two bytes, low byte first. Of the 300 source bytes
  // 100 - 2 = 98 fit, and this cut is reported as stored.
  EXPECT_EQ(member[0] | member[1] << 8, 98);
  EXPECT_EQ(std::memcmp(member.data() + 2, source.data(), 98), 0);

  const int32_t twelve = 12;
  std::vector<uint8_t> character(1);
  EXPECT_EQ(nStoreValueInMember(&twelve, kTypeInt32, Member(&character, kTypeChar)), kMemberStored);
  // A character member takes the first character of the number's text "12" and has no closing
  // zero.
  EXPECT_EQ(character[0], '1');

  const double tiny = 0.0000005;
  std::vector<uint8_t> flag(1, 0xee);
  EXPECT_EQ(nStoreValueInMember(&tiny, kTypeReal64, Member(&flag, kTypeBoolean)), kMemberStored);
  // A real next to zero counts as false: 0.0000005 stores 0 although it is not exactly zero, while
  // 0.5 below stores 1.
  EXPECT_EQ(flag[0], 0);
  CRefString empty;
  EXPECT_EQ(nStoreValueInMember(&empty, kTypeBuffer, Member(&flag, kTypeBoolean)), kMemberEmptyBoolean);
  const double sizeable = 0.5;
  EXPECT_EQ(nStoreValueInMember(&sizeable, kTypeReal64, Member(&flag, kTypeBoolean)), kMemberStored);
  EXPECT_EQ(flag[0], 1);
}

TEST(MemberStore, WideTextsDatesTimesAndDecimals) {
  CRefString text;
  text.nAssignWideZ(u"ABCDEFGHIJ");
  std::vector<uint8_t> member(8, 0xee);
  EXPECT_EQ(nStoreValueInMember(&text, kTypeString, Member(&member, kTypeOwnWideText)), kMemberStored);
  // Eight bytes are four UTF-16 units, three characters and the closing zero. Unlike the 8-bit
  // text above, this cut gives kMemberStored.
  EXPECT_EQ(Bytes(member), std::string("A\0B\0C\0\0\0", 8));
  CRefString empty;
  EXPECT_EQ(nStoreValueInMember(&empty, kTypeString, Member(&member, kTypeOwnWideText)), kMemberTextCut);

  const int32_t negative = -5;
  std::vector<uint8_t> time(5, 0xee);
  EXPECT_EQ(nStoreValueInMember(&negative, kTypeInt32, Member(&time, kTypeAnsiTimeText)), kMemberNegativeTime);
  EXPECT_EQ(time[0], 0xee);  // nothing written
  // Times count hundredths of a second since midnight, 360000 to the hour and 6000 to the minute,
  // so 13:45 is 4680000 + 270000 = 4950000. The five-byte member takes hours and minutes only.
  const int32_t afternoon = 13 * 360000 + 45 * 6000;
  EXPECT_EQ(nStoreValueInMember(&afternoon, kTypeInt32, Member(&time, kTypeAnsiTimeText)), kMemberStored);
  EXPECT_EQ(Bytes(time), std::string("1345\0", 5));

  std::vector<uint8_t> date(9, 0xee);
  const int32_t nBadDay = kMaxDayNumber + 1;
  EXPECT_EQ(nStoreValueInMember(&nBadDay, kTypeInt32, Member(&date, kTypeAnsiDateText)), kMemberInvalidDayNumber);

  CDecimal* pDecimal = pDecimalFactory()->pCreate(nullptr);
  pDecimal->nSetFromText("-12.345");
  std::vector<uint8_t> packed(3, 0xee);
  SMemberDestination to = Member(&packed, kTypeNumeric);
  // Replaces the byte count set by Member(): a numeric member carries its precision in the high
  // byte and its scale in the low byte.
  to.nSize = 5 << 8 | 2;  // precision 5, scale 2
  EXPECT_EQ(nStoreValueInMember(&pDecimal, kTypeNumeric, to), kMemberStored);
  // Puts the three bytes together low byte first, then shifts up and down by 8 so that bit 23
  // becomes the sign. At scale 2 the value -12.345 is -1234.5, which is stored as -1235.
  const int32_t nStored = int32_t(uint32_t(packed[0] | packed[1] << 8 | packed[2] << 16) << 8) >> 8;
  EXPECT_EQ(nStored, -1235);  // toward minus infinity
  std::vector<uint8_t> fixedText(20);
  EXPECT_EQ(nStoreValueInMember(&pDecimal, kTypeNumeric, Member(&fixedText, kTypeOwnAnsiText)), kMemberStored);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(fixedText.data())), "-12.345");
  // The stores were given the address of the pointer, so the decimal may go back to its factory
  // only after the last of them.
  pDecimalFactory()->Release(pDecimal);

  const int32_t n = 1;
  // An unknown source type and an unknown member type give the same status.
  EXPECT_EQ(nStoreValueInMember(&n, 200, Member(&member, kTypeOwnAnsiText)), kMemberTypeRefused);
  EXPECT_EQ(nStoreValueInMember(&n, kTypeInt32, Member(&member, 77)), kMemberTypeRefused);
}

TEST(MemberTexts, DatesAndTimes) {
  char text[10];
  // 23:59:58.99 fills nine digits, the 99 hundredths being written as 990 thousandths. With the
  // closing zero this needs all ten characters of the buffer.
  EXPECT_EQ(nTimeToText(text, 23 * 360000 + 59 * 6000 + 58 * 100 + 99), kMemberStored);
  EXPECT_STREQ(text, "235958990");
  EXPECT_EQ(nTimeToText(text, -1), kMemberNegativeTime);
  EXPECT_EQ(nDateToText8(text, nDayNumber(2026, 12, 27)), kMemberStored);
  EXPECT_STREQ(text, "20261227");
}

}  // namespace
