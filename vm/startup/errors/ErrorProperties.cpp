/*
 * Answers one numbered property of an error, or of an error nested in it, as a text, an integer or
 * an empty value. ErrorProperty first picks the error by index, then serves the number from that
 * error's fields; a number outside those cases is looked up in the item table and read by
 * ItemValue, where the item's kind decides the type of the result. A missing error, item or number
 * gives the empty value, while a missing text field gives an empty text, so a caller can tell the
 * two apart.
 */
#include "vm/startup/errors/ErrorProperties.h"

#include <cstdlib>

#include "common/errors/CXError.h"
#include "common/errors/InfoItemKinds.h"
#include "vm/startup/messages/VmMessages.h"

namespace {

// Information items the properties read.
struct SItemProperty {
  uint32_t property;
  int32_t item;
};
constexpr SItemProperty kItemProperties[] = {{8, 6},   {9, 12},  {10, 7},  {11, 5}, {12, 8},
                                             {13, 9},  {14, 10}, {15, 11}, {20, 24}, {22, 25}, {25, 31}};
// The record number item is empty when both halves are -1.
constexpr int32_t kRecordNumberItem = 12;
// Codes whose complete text holds the message parts alone.
constexpr int32_t kLastMessageOnlyCode = 1000;
constexpr uint32_t kMessageParts = kFullTextMessage | kFullTextSystemMessage | kFullTextExtra;

// A null pointer counts as an empty text, so fields of the error can be passed without a test.
SErrorPropertyValue Text(const char16_t* text) {
  SErrorPropertyValue value;
  value.kind = SErrorPropertyValue::kText;
  value.text = text ? text : u"";
  return value;
}

SErrorPropertyValue Integer(int64_t number) {
  SErrorPropertyValue value;
  value.kind = SErrorPropertyValue::kInteger;
  value.integer = number;
  return value;
}

SErrorPropertyValue ItemValue(const CXError& error, int32_t item) {
  switch (InfoKindOf(item)) {
    case InfoKind::kText: {
      uintptr_t text = 0;
      if (!error.bGetInfoItem(item, &text)) return {};
      return Text(reinterpret_cast<const char16_t*>(text));
    }
    case InfoKind::kInt32: {
      uint32_t number = 0;
      if (!error.bGetInfoItem(item, &number)) return {};
      // The cast brings the sign back: 0xFFFFFFFF gives -1, not 4294967295.
      return Integer(static_cast<int32_t>(number));
    }
    case InfoKind::kInt64: {
      uint64_t number = 0;
      if (!error.bGetInfoItem(item, &number)) return {};
      if (item == kRecordNumberItem && number == ~uint64_t{0}) return {};
      return Integer(static_cast<int64_t>(number));
    }
    default:
      return {};
  }
}

// The built text is copied into the value before it is freed, so the result stays valid; a null
// text passes through both steps as an empty one.
SErrorPropertyValue FullText(const CXError& error, uint32_t parts) {
  char16_t* text = nullptr;
  error.BuildFullText(&text, parts);
  SErrorPropertyValue value = Text(text);
  std::free(text);
  return value;
}

// With two nested errors, index 1 gives pInner(0), index 2 gives pInner(1) and index 3 gives null.
// With none, index 1 still means the error itself.
const CXError* pSelected(const CXError& error, int32_t index) {
  const uint32_t nested = error.nInnerCount();
  if (index == 0 || (index == 1 && nested == 0)) return &error;
  if (index < 1 || static_cast<uint32_t>(index) > nested) return nullptr;
  return error.pInner(static_cast<uint32_t>(index - 1));
}

}  // namespace

SErrorPropertyValue ErrorProperty(const CXError& error, uint32_t property, int32_t errorIndex) {
  const CXError* selected = pSelected(error, errorIndex);
  if (!selected) return {};
  const CXError& e = *selected;
  const std::u16string message = e.pszMessage ? e.pszMessage : u"";
  const size_t lineBreak = message.find_first_of(u"\r\n");
  switch (property) {
    case kErrorPropertyCode:
      return Integer(e.nCode);
    case kErrorPropertyMessage: {
      SErrorPropertyValue value = Text(message.c_str());
      if (e.pszSystemMessage && *e.pszSystemMessage) {
        std::u16string heading;
        bVmMessageText(kSystemMessageHeading, heading);
        value.text += u"\r\n" + heading + u" " + e.pszSystemMessage;
      }
      return value;
    }
    case kErrorPropertyFirstLine:
      return Text(message.substr(0, lineBreak).c_str());
    case kErrorPropertyOtherLines: {
      if (lineBreak == std::u16string::npos) return Text(u"");
      size_t rest = lineBreak + 1;
      // A CR LF pair counts as one break: in "A\r\nB" the break is at 1, rest moves from 2 to 3
      // and the answer is "B". Further breaks stay: "A\n\nB" gives "\nB".
      if (message[lineBreak] == u'\r' && rest < message.size() && message[rest] == u'\n') ++rest;
      return Text(message.substr(rest).c_str());
    }
    case kErrorPropertyFile:
      return Text(e.pszModule);
    case kErrorPropertySourceDetail:
      return Text(e.pszPositionOwner);
    case kErrorPropertySource:
      return Text(e.pszPosition);
    case kErrorPropertyLine:
      return Integer(e.wLine);
    case kErrorPropertySystemCode:
      return Integer(e.nSystemError);
    case kErrorPropertySystemMessage:
      return Text(e.pszSystemMessage);
    case kErrorPropertyDetails:
      return Text(e.pszDebug);
    case kErrorPropertyFullText:
      // Codes 1 to 1000 get the message parts; 0, negative codes and 1001 upwards get the whole
      // text.
      return FullText(e, e.nCode >= 1 && e.nCode <= kLastMessageOnlyCode ? kMessageParts : kFullTextAll);
    case kErrorPropertyNestedCount:
      // The count is asked of the outer error with index 0 alone; index 1 gives an empty value
      // even when it selects that same error.
      return errorIndex == 0 ? Integer(error.nInnerCount()) : SErrorPropertyValue{};
    default:
      for (const SItemProperty& entry : kItemProperties)
        if (entry.property == property) return ItemValue(e, entry.item);
      return {};
  }
}
