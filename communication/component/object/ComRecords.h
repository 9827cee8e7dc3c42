#pragma once
// The records behind the component's built-in variables: the mail record,
// the SMS record and the four Pocket Outlook records handed to the
// messaging component, and the settings of the component's four HTTP
// clients that the variables expose. Members keep the order the messaging
// component and the mail facade read them in.
#include <cstdint>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"

namespace com {

// A list of texts of a record (growth step 10).
using CTextList = std::vector<CRefString>;

struct SSmsRecord {
  CRefString number;
  CRefString text;
  CRefString prefix;
  int32_t retry = 1;
  int32_t messageId = -1;
  int32_t addressType = 1;
  int32_t messageIndex = 0;
  CRefString receptionTime;

  // The defaults of a new component object: prefix "33", address type 1.
  void Reset() noexcept;
  // A received message replaces the record but keeps its prefix and address type.
  void ResetKeepingPrefix() noexcept;
};

struct SListWithCount {
  CTextList list;
  int32_t count = 0;
};

struct SMailRecord {
  CRefString texts[7];
  CTextList lists[4];
  int32_t listCount = 0;
  SListWithCount pairs[3];
  int32_t resultCode = 0;
  int32_t noCurrentMessage = 0;
  CTypedValue value;
  int32_t limit = 100;
  int32_t numbers[3] = {};
  CRefString afterNumbers;
  int32_t hidden = 0;
  CRefString strings[4];
  uint64_t dateTime = 0;

  void Reset() noexcept;
};

// Contacts (P), distribution lists (Q), appointments (R), tasks (S).
struct SContactRecord {
  int32_t flag = 1;
  CRefString strings[28];
  SListWithCount list;
  int32_t number = 0;
  CRefString text;
  uint64_t dates[2] = {};
  void Reset() noexcept;
};

struct SListRecord {
  int32_t flag = 1;
  CRefString strings[2];
  SListWithCount list;
  CRefString text;
  void Reset() noexcept;
};

struct SAppointmentRecord {
  int32_t flag = 1;
  CRefString head[3];
  int32_t number = 0;
  SListWithCount lists[3];
  CRefString strings[4];
  int32_t values[4] = {};
  CRefString text;
  int32_t second = 0;
  uint64_t dates[2] = {};
  int32_t third = 0;
  void Reset() noexcept;
};

struct STaskRecord {
  int32_t flag = 1;
  CRefString head[3];
  int32_t first = 0;
  CRefString second;
  int32_t third = 0;
  CRefString pair[2];
  int32_t fourth = 0;
  SListWithCount lists[3];
  int32_t fifth = 0;
  CRefString tail[2];
  void Reset() noexcept;
};

// The settings of one HTTP client that the variables reach: its request
// option bits and, for the SOAP clients, the parameter arrays of a call.
struct SClientSettings {
  int32_t optionBits = 0;
  CTextList rawTexts;
  std::vector<CTypedValue> values;
  CTextList names;
  std::vector<int32_t> typeCodes;
  CTextList namespaces;
  CTextList encodingStyles;
  CTextList xmlTexts;
};

}  // namespace com
