#pragma once
// CReportObject: the base of every report object the application's code can
// name (the report definition, its blocks and controls). It holds the
// reference count, the name, the 64-bit identifier of the compiled element
// and the code page of its 8-bit texts, and dispatches property requests by
// their index through the process-wide property table: each index names a
// pair of operations (a set and a get), which a class implements by
// answering for that pair; a pair it does not implement refuses with 210039.
#include <atomic>
#include <cstdint>
#include <string>

class CTypedValue;
class CXError;

namespace reports {

// Property operation pairs, by the slot number of their set operation.
enum PropertyPair : uint16_t {
  kPairValue = 60,              // index 0
  kPairHeight = 62,             // 3
  kPairLaidOutHeight = 64,      // 56
  kPairHorizontalAlignment = 66,  // 57
  kPairVerticalAlignment = 68,  // 58
  kPairWidth = 70,              // 4
  kPairBackgroundColour = 72,   // 1
  kPairLeft = 74,               // 6
  kPairTop = 76,                // 7
  kPairWordWrap = 78,           // 8
  kPairImageFile = 80,          // 2
  kPairSortKey = 82,            // 9
  kPairVisible = 84,            // 10
  kPairTopAgain = 86,           // 11
  kPairLeftAgain = 88,          // 12
  kPairTextColour = 90,         // 13
  kPairState = 92,              // 14
  kPairCaption = 94,            // 15
  kPairMask = 96,               // 5
  kPairName = 98,               // 16
  kPairMaximumLength = 100,     // 17
  kPairEmpty = 102,             // 18
  kPairGroups = 104,            // 72
  kPairText1 = 106,             // 73
  kPairFontSize = 142,          // 36 (indexes 19 to 55: 108 + 2 (index - 19))
  kPairFontName = 144,          // 37
  kPairBold = 146,              // 38
  kPairItalic = 148,            // 39
  kPairUnderline = 150,         // 40 and 76
  kPairStrikeout = 152,         // 41 and 75
  kPairFont = 156,              // 43
  kPairTargetCurrency = 158,    // 44
  kPairSourceCurrency = 160,    // 45
  kPairDescribedLeft = 170,     // 50
  kPairDescribedTop = 172,      // 51
  kPairDescribedWidth = 174,    // 52
  kPairDescribedHeight = 176,   // 53
  kPairPixelWidth = 182,        // 65
  kPairPixelHeight = 184,       // 64
  kPairSubReportName = 186,     // 66
  kPairLink = 188,              // 67
  kPairIndex68 = 190,           // 68
  kPairIndex84 = 192,           // 84
  kPairCharacterSet = 210,      // 74
  kPairIndex77 = 212,           // 77
  kPairSharedReportTexts = 214,  // 59 to 63 and 69 to 71
  kPairBorder = 223,            // 81 (78 to 82: 217 + 2 (index - 78))
  kPairThreeState = 229,        // 83
  kPairIndex85 = 231,           // 85
  kPairBlockNumbers = 249,      // 92 (86 to 106: 237 + 2 (index - 86))
  kPairRowLevel = 253,          // 94
  kPairAnchoring = 255,         // 95
  kPairAnchorRight = 257,       // 96
  kPairAnchorWidth = 259,       // 97
  kPairTreePicture1 = 263,      // 99
  kPairTreePicture2 = 265,      // 100
  kPairAnchorDown = 269,        // 102
  kPairAnchorHeight = 271,      // 103
  kPairClosingValue = 273,      // 104
};

// Indexes of the property table: 0 to 106.
inline constexpr int32_t kPropertyCount = 107;

// The operation pair an index reaches; 0 for an index outside the table.
uint16_t nPropertyPair(int32_t index) noexcept;

class CReportObject {
 public:
  CReportObject() noexcept;
  CReportObject(const CReportObject&) = delete;
  CReportObject& operator=(const CReportObject&) = delete;

  void AddRef() noexcept { m_references.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept;

  const std::u16string& Name() const noexcept { return m_name; }
  void SetName(std::u16string name) { m_name = std::move(name); }
  uint64_t nIdentifier() const noexcept { return m_identifier; }
  void SetIdentifier(uint64_t identifier) noexcept { m_identifier = identifier; }
  int32_t nCodePage() const noexcept { return m_codePage; }
  void SetCodePage(int32_t codePage) noexcept { m_codePage = codePage; }
  // 43: the value type of report objects.
  uint32_t nClassCode() const noexcept { return 31; }

  // Runs the set (get) operation that the property table names for the
  // index; an index outside the table, or a pair the class does not
  // answer, raises 210039 and answers false.
  bool SetPropertyByIndex(int32_t index, const CTypedValue& value, CXError* error) noexcept;
  bool GetPropertyByIndex(int32_t index, CTypedValue* result, CXError* error) noexcept;

 protected:
  virtual ~CReportObject() = default;
  // A class's property operations: true when the pair is answered (the
  // answer in *done); false for a pair the class does not offer.
  virtual bool bSetPair(uint16_t pair, const CTypedValue& value, CXError* error, bool* done) noexcept;
  virtual bool bGetPair(uint16_t pair, CTypedValue* result, CXError* error, bool* done) noexcept;

 private:
  std::atomic<int32_t> m_references{1};
  std::u16string m_name;
  uint64_t m_identifier = 0;
  int32_t m_codePage = -1;
};

// Sets 210039 on the error object and answers false.
bool RefuseProperty(CXError* error) noexcept;

}  // namespace reports
