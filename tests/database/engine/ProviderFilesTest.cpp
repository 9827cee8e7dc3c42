// A table served by an access provider: the engine manager loads the
// library of the access kind at its first use, the engine core makes a
// provider file under the file's name and connection, the context's record
// operations become calls on the provider's table, and the file gives its
// table, the library and the connection back when it goes.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/ConnectionErrors.h"
#include "database/engine/connections/Connection.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/ProviderCaller.h"
#include "database/localfile/ProviderFile.h"
#include "database/records/SourceItem.h"
#include "database/settings/FileSettings.h"
#include "tests/database/engine/EngineCoreFixture.h"

namespace {

// SetUp registers the one test library under each of these three access numbers, so the provider
// named in Connect decides which number the engine asks for. The MySQL number is also the one the
// tests use to ask the manager how many uses the library has.
constexpr int32_t kMySqlAccess = 32;
constexpr int32_t kXmlAccess = 47;
constexpr int32_t kXBaseAccess = 19;

// The provider's record image of one row: a 4-byte quantity and its
// has-value bit.
class CTestRecord final : public IProviderRecord {
 public:
  // The base's pointers lead into this object's own arrays, so a record must stay where it was
  // built: a copy would still point at the first object's bytes. The length announced is 9, the 8
  // data bytes and the 1 bitmap byte.
  CTestRecord() {
    totalLength = sizeof(bytes) + 1;
    data = bytes;
    bitmapLength = 1;
    bitmap = &bits;
  }
  // Nothing is freed, as the record is a member of its table. The count is compared with
  // imagesGiven to show that each image handed out came back.
  void Destroy(int32_t) override { ++destroyed; }
  int32_t nValue() const {
    int32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
  }
  void SetValue(int32_t value) { std::memcpy(bytes, &value, sizeof(value)); }

  // Bytes 0 to 3 hold the quantity in the machine's byte order and bytes 4 to 7 the label's text,
  // filled up with zeros.
  uint8_t bytes[8] = {};
  // A set bit means that the item has a value. bGetRecord leaves this byte alone, so what a test
  // stores here stays in force for later reads until the engine writes to the bitmap.
  uint8_t bits = 0x80;
  int destroyed = 0;
};

struct SRow {
  int32_t value;
  // 0 is an active row, 0x40 a crossed-out one and 0x80 a deleted one, the values bCrossOut and
  // bDelete store through Mark. A row with both bits, 0xC0, is expected to be reported as deleted.
  uint32_t state;
  uint8_t key = 0;  // the first byte of the key value the row answers to
  std::string label = "";  // its 4-byte text after the quantity
};

// A table of rows numbered from 1 that writes down every call it gets.
class CTestTable final : public IProviderTable {
 public:
  // The log belongs to the provider and is shared by the tables it opens, so the calls of two
  // tables stand in one sequence.
  explicit CTestTable(std::vector<std::string>& log) : m_log(log) {}

  // The level is a plain field that tests lower after the open, to see which operations the engine
  // then withholds.
  uint32_t nGetVersion() override { return version; }
  // The table is marked and kept: the provider's list still owns it, so a test can look at it
  // after the file has let it go.
  void Release() override { released = true; }
  const SProviderError* pGetLastError(CProviderCall*) override { return &error; }
  bool bIsOpen(CProviderCall*) override { return open; }
  bool bIsFilterActive(CProviderCall* c, int32_t* active, const char16_t*) override {
    // With answersFilter off, the caller's flag keeps whatever it was preset to, although the call
    // succeeds. The walk test relies on this to see what the engine assumes when it gets no
    // answer.
    if (answersFilter) *active = filterActive ? 1 : 0;
    return Note(c, "bIsFilterActive");
  }
  // This is the partner of bBuildKeyValue, whose buffers come from new[] and must end here. Equal
  // buffersMade and buffersFreed at the end of a test mean that no key buffer was kept or given
  // back twice.
  void FreeBuffer(CProviderCall*, uint8_t** buffer) override {
    delete[] *buffer;
    *buffer = nullptr;
    ++buffersFreed;
  }
  bool bReindex(CProviderCall* c, uint32_t options, int32_t argument) override {
    return Note(c, "bReindex", options, argument);
  }
  bool bCreateIfMissing(CProviderCall* c, uint32_t mode, const char16_t*) override {
    // The assignment is the right-hand side of the &&, so open changes only after Note reports
    // success, and its own value, true, is then the answer. bCreate and bOpen work the same way.
    return Note(c, "bCreateIfMissing", mode) && (open = true);
  }
  bool bCreate(CProviderCall* c, const char16_t*) override { return Note(c, "bCreate") && (open = true); }
  bool bOpen(CProviderCall* c, uint32_t mode, const char16_t* password) override {
    lastPassword = password;
    return Note(c, "bOpen", mode) && (open = true);
  }
  bool bSetLockMode(CProviderCall* c, bool notSingle) override { return Note(c, "bSetLockMode", notSingle); }
  // The assignment yields false and the negation turns it into the success answer. When bClose is
  // the failing operation, open keeps its value.
  bool bClose(CProviderCall* c) override { return Note(c, "bClose") && !(open = false); }
  bool bAdd(CProviderCall* c, uint32_t options, uint32_t lock) override {
    // A refused add leaves before anything is stored, so a later retry adds one row and not two.
    if (!Note(c, "bAdd", options, lock)) return false;
    rows.push_back({image.nValue(), 0});
    // Rows are numbered from 1, so the size after the push is the new row's number: the first add
    // makes record 1 current.
    current = int64_t(rows.size());
    return true;
  }
  // Note comes first in each of these chains: the call is logged even when it is to fail, and the
  // rows change only when it is not.
  bool bWrite(CProviderCall* c, int64_t n, uint32_t options, uint32_t lock) override {
    return Note(c, "bWrite", n, options, lock) && Put(n);
  }
  bool bCrossOut(CProviderCall* c, int64_t n, uint32_t lock) override {
    return Note(c, "bCrossOut", n, lock) && Mark(n, 0x40);
  }
  bool bDelete(CProviderCall* c, int64_t n, uint32_t lock) override {
    return Note(c, "bDelete", n, lock) && Mark(n, 0x80);
  }
  bool bModify(CProviderCall* c, int64_t n, uint32_t options, uint32_t lock) override {
    return Note(c, "bModify", n, options, lock) && Put(n);
  }
  bool bSeek(CProviderCall* c, const char16_t*, const CTypedValue& value, bool exact, bool, uint32_t, int32_t,
             bool forward, uint32_t options) override {
    // The key's name and the arguments without a parameter name are left out of the log, so the
    // line reads "bSeek 1 1 32" for an exact forward search with options 32.
    if (!Note(c, "bSeek", exact, forward, options)) return false;
    // The value comes as the key's bytes: the first row that holds them.
    uint32_t length = 0;
    const void* bytes = nullptr;
    const_cast<CTypedValue&>(value).nGetContentPtr(&bytes);
    value.nGetContentSize(&length);
    // The bytes are noted before the search, so a test sees what was sent even when no row
    // answers. A null pointer gives an empty string whatever length was reported.
    sought.assign(static_cast<const char*>(bytes), bytes ? length : 0);
    // The place starts as out and Go clears that on a hit. A value that no row answers to is
    // therefore no failed call: the answer is still true, and the engine has to learn the result
    // from bIsOut or llGetRecordNumber.
    out = true;
    // Only the first byte is compared, and the length test keeps an empty value from being read.
    // The quantity 20 in stored form begins with 0x14, so it finds the first row whose key is
    // 0x14, whatever quantity that row holds. Tests use this to make a seek land on a row of their
    // choice.
    for (size_t i = 0; i < rows.size() && length >= 1; ++i)
      if (rows[i].key == static_cast<const uint8_t*>(bytes)[0]) {
        Go(int64_t(i + 1));
        break;
      }
    return true;
  }
  bool bFreeRecords(CProviderCall* c) override { return Note(c, "bFreeRecords"); }
  bool bRead(CProviderCall* c, int64_t n, uint32_t, uint32_t) override {
    if (!Note(c, "bRead", n)) return false;
    // Record 0 rereads the current row without moving. A number past the end, such as 9 in a table
    // of three, still counts as a successful call and only sets the out flag.
    if (n != 0) Go(n);
    return true;
  }
  bool bReadByKey(CProviderCall* c, const char16_t* key, uint32_t direction, bool, uint32_t, int32_t,
                  uint32_t) override {
    // The key is noted and otherwise ignored: the rows are walked by number, so a test that wants
    // key order has to list its rows in that order.
    walkKeys.push_back(key);
    if (!Note(c, "bReadByKey", direction)) return false;
    const int64_t last = int64_t(rows.size());
    // The direction picks a step relative to the current row: first, last, next, previous, stay.
    // With four rows and row 2 current the steps are -1, 2, 1, -1 and 0, leading to rows 1, 4, 3,
    // 1 and 2. A direction of 5 or more stays as well.
    const int64_t steps[] = {1 - current, last - current, 1, -1, 0};
    Go(current + (direction < 5 ? steps[direction] : 0));
    return true;
  }
  bool bSkip(CProviderCall* c, const char16_t*, uint32_t direction, int64_t count, int32_t, int32_t, int64_t*,
             uint32_t) override {
    if (!Note(c, "bSkip", direction, count)) return false;
    // Direction 3 goes back and any other goes forward: from row 3 a count of 2 leads to row 1
    // with direction 3 and to row 5 otherwise, which in a shorter table means out.
    Go(direction == 3 ? current - count : current + count);
    return true;
  }
  bool bLockFile(CProviderCall* c, uint32_t mode, int32_t* previous) override {
    *previous = 7;
    return Note(c, "bLockFile", mode);
  }
  bool bUnlockFile(CProviderCall* c) override { return Note(c, "bUnlockFile"); }
  bool bLockRecord(CProviderCall* c, int64_t n, uint32_t mode, int32_t* result) override {
    *result = 1;
    return Note(c, "bLockRecord", n, mode);
  }
  bool bUnlockRecord(CProviderCall* c, int64_t n) override { return Note(c, "bUnlockRecord", n); }
  // The questions about place, state and record image are not logged, so the expected call strings
  // hold just the operations that a test is about.
  bool bIsOut(CProviderCall*, const char16_t*, int32_t* isOut) override {
    *isOut = out ? 1 : 0;
    return true;
  }
  bool bGetBoundState(CProviderCall* c, const char16_t*, int32_t* low, int32_t* high) override {
    *low = lowSide;
    *high = highSide;
    return Note(c, "bGetBoundState");
  }
  bool bBeginEdit(CProviderCall* c, uint32_t mode) override { return Note(c, "bBeginEdit", mode); }
  // While the place is out the answer is -1, yet current still holds the last row reached, so a
  // following step starts from there. In a table of four, a step on from row 4 gives -1 and the
  // next step back leads to row 3.
  int64_t llGetRecordNumber(CProviderCall*) override { return out ? -1 : current; }
  bool bGetRecordState(CProviderCall*, int64_t n, uint32_t* state) override {
    *state = n >= 1 && n <= int64_t(rows.size()) ? rows[size_t(n - 1)].state : 0;
    return true;
  }
  bool bActivateFilter(CProviderCall* c, const char16_t*, int32_t) override { return Note(c, "bActivateFilter"); }
  bool bDeactivateFilter(CProviderCall* c, const char16_t*, int32_t) override {
    return Note(c, "bDeactivateFilter");
  }
  // A bookmark is 100 and the record stood on.
  bool bRestorePosition(CProviderCall* c, int32_t bookmark, char16_t* scratch, bool forward,
                        uint32_t options) override {
    // Writing the last place of a 256-character buffer holds the engine to passing one of at least
    // that size.
    scratch[255] = u'x';  // the buffer's whole room is the provider's
    // The number undoes what bSavePosition made: bookmark 102 leads back to row 2.
    Go(bookmark - 100);
    return Note(c, "bRestorePosition", bookmark, forward, options);
  }
  bool bFreePosition(CProviderCall* c, int32_t bookmark) override { return Note(c, "bFreePosition", bookmark); }
  bool bSavePosition(CProviderCall* c, const char16_t*, int32_t* bookmark, uint32_t) override {
    // With makesBookmarks off, the call succeeds but the caller's number stays as it was preset,
    // which stands for a place without a bookmark.
    if (makesBookmarks) *bookmark = int32_t(100 + current);
    return Note(c, "bSavePosition", current);
  }
  bool bGetChangeCounter(CProviderCall* c, uint32_t* counter) override {
    *counter = 41;
    return Note(c, "bGetChangeCounter");
  }
  bool bCount(CProviderCall* c, int64_t* count, uint32_t mask, uint32_t options) override {
    *count = int64_t(rows.size());
    return Note(c, "bCount", mask, options);
  }
  bool bGetPosition(CProviderCall* c, const char16_t*, int32_t* perMille, uint32_t mode, uint32_t options) override {
    *perMille = 500;
    return Note(c, "bGetPosition", mode, options);
  }
  bool bSetPosition(CProviderCall* c, const char16_t*, int32_t perMille, uint32_t mode, uint32_t options) override {
    return Note(c, "bSetPosition", perMille, mode, options);
  }
  bool bGetRecord(CProviderCall*, IProviderRecord** record) override {
    // When no row is current, the shared image goes out with the content it had before. The test
    // looks at current and not at out, so the last row reached is still served after a step past
    // the end.
    if (current >= 1 && current <= int64_t(rows.size())) {
      const SRow& row = rows[size_t(current - 1)];
      image.SetValue(row.value);
      // The four label bytes are cleared first, since the image still holds the label of the row
      // served before: "ab" after "wxyz" must become ab and two zeros, not "abyz". The copy is
      // then limited to 4 bytes, the room left in the image.
      std::memset(image.bytes + 4, 0, 4);
      std::memcpy(image.bytes + 4, row.label.data(), std::min<size_t>(row.label.size(), 4));
    }
    // One image object serves each request and goes out with a single use. Giving that use back is
    // expected to end in Destroy, so destroyed and imagesGiven must agree once the engine has
    // finished with the record.
    image.refCount = 1;
    ++imagesGiven;
    *record = &image;
    return true;
  }
  bool bReadMemo(CProviderCall* c, uint32_t item, CTypedValue* value) override {
    value->SetType(kTypeBuffer);
    value->nSetContent(memo.data(), uint32_t(memo.size()));
    return Note(c, "bReadMemo", item);
  }
  bool bWriteMemo(CProviderCall* c, uint32_t item, const CTypedValue& value) override {
    const void* bytes = nullptr;
    uint32_t length = 0;
    const_cast<CTypedValue&>(value).nGetContentPtr(&bytes);
    value.nGetContentSize(&length);
    // A null memo gets a marker of its own, so that it can be told from a memo sent with no bytes.
    written.push_back(value.bIsNull() ? "<null>" : std::string(static_cast<const char*>(bytes), bytes ? length : 0));
    return Note(c, "bWriteMemo", item);
  }
  bool bWriteMemoFromFile(CProviderCall* c, uint32_t item, const char16_t* path) override {
    memoPaths.emplace_back(path);
    return Note(c, "bWriteMemoFromFile", item);
  }
  bool bBuildSearchValue(CProviderCall* c, CTypedValue* out, const char16_t*, uint32_t count,
                         const CTypedValue*) override {
    // Here out is the parameter, which hides the table's flag of the same name. The fixed answer
    // "xb" cannot come from the engine's own key building, so it shows who made the value.
    out->SetType(kTypeBuffer);
    out->nSetContent("xb", 2);
    return Note(c, "bBuildSearchValue", count);
  }
  bool bExtraFileCallA(CProviderCall* c) override { return Note(c, "bExtraFileCallA"); }
  bool bExtraFileCallB(CProviderCall* c) override { return Note(c, "bExtraFileCallB"); }
  // The table keys a quantity by its big-endian bytes (so that the keys
  // order as the numbers), any other item by the text after the quantity
  // (of the value given, or of the record image) up to its terminator.
  bool bBuildKeyValue(CProviderCall* c, const char16_t* item, uint8_t** buffer, const uint8_t* source,
                      uint32_t* length, uint16_t, int32_t) override {
    // The log tells 1 when the engine passed the bytes to make a key of and 0 when the key is to
    // come from the record image. One test counts the lines with 1 to show that filter bounds are
    // not built again during a walk.
    if (!Note(c, "bBuildKeyValue", source != nullptr)) return false;
    std::vector<uint8_t> key;
    if (std::u16string(item) == u"Quantity") {
      // The length goes in as the size of the source and comes out as the size of the key. A
      // source of 4 bytes is used, otherwise the image is. The loop takes the highest byte first,
      // so on a little-endian machine 7 becomes 00 00 00 07 and keys compare byte by byte in the
      // order of the numbers.
      for (int i = 3; i >= 0; --i) key.push_back(source && *length == 4 ? source[i] : image.bytes[i]);
    } else {
      const uint8_t* text = source ? source : image.bytes + 4;
      // The bound is tested before the byte is read, so a text that fills its 4 bytes without a
      // terminator ends at the bound. "ab" filled up with zeros gives a key of 2 bytes.
      for (uint32_t i = 0; i < (source ? *length : 4) && text[i]; ++i) key.push_back(text[i]);
    }
    *buffer = new uint8_t[key.size() + 1];
    std::copy(key.begin(), key.end(), *buffer);
    *length = uint32_t(key.size());
    ++buffersMade;
    return true;
  }
  bool bComparePositions(CProviderCall* c, int32_t first, int32_t second, int32_t* result) override {
    *result = 42;
    return Note(c, "bComparePositions", first, second);
  }
  int32_t nGetNativeFlag() override {
    m_log.push_back("nGetNativeFlag");
    return 1;
  }
  bool bPositionFromBookmark(CProviderCall* c, const char16_t*, int32_t, int32_t, int32_t bookmark) override {
    return Note(c, "bPositionFromBookmark", bookmark);
  }
  // The comma expression clears the rows only after a successful Note and then answers true.
  bool bEmpty(CProviderCall* c) override { return Note(c, "bEmpty") && (rows.clear(), true); }
  bool bSetFilter(CProviderCall* c, const char16_t*, const CTypedValue* low, uint32_t, const CTypedValue* high,
                  uint32_t, const void*) override {
    // The bounds are only written down, and no walk or seek of this table applies them. A range
    // that is kept to on a walk is therefore the engine's own work.
    filterLow = low ? nNumberOf(*low) : -1;
    filterHigh = high ? nNumberOf(*high) : -1;
    return Note(c, "bSetFilter", low != nullptr, high != nullptr);
  }
  bool bCancelSearch(CProviderCall* c, const char16_t*) override { return Note(c, "bCancelSearch"); }
  bool bChangeKey(CProviderCall* c, const char16_t*, uint32_t options) override {
    return Note(c, "bChangeKey", options);
  }

  uint32_t version = 12;
  bool released = false;
  bool open = false;
  std::u16string lastPassword;
  // Note compares this text with the name of each operation, without the arguments, so one setting
  // makes each call of that operation fail until a test changes it.
  std::string failing;  // the operation that answers a failure
  // The second value is the error's kind and the third the provider's own code. Kind 0 is expected
  // to surface as the general error 73001, while 1234 and the text come back through
  // bGetErrorInfo. Tests change the kind to see how the engine sorts failures.
  SProviderError error{true, 0, 1234, u"refused by the table", u"", u""};
  std::vector<SRow> rows;
  // The number counts from 1, and 0 means that no row has been reached yet.
  int64_t current = 0;
  bool out = true;
  CTestRecord image;
  int imagesGiven = 0;
  int buffersMade = 0, buffersFreed = 0;
  uint32_t lastContext = 0;
  const void* lastCaller = nullptr;
  bool answersFilter = true;
  bool filterActive = false;
  // 1 says that the place lies within that bound of the filter and 0 that it lies beyond it.
  int32_t lowSide = 1, highSide = 1;
  std::string sought;  // the bytes of the value sought last
  int32_t filterLow = -1, filterHigh = -1;  // the filter's bounds as numbers (-1: none)
  bool makesBookmarks = true;
  std::string memo = "hello";
  std::vector<std::u16string> walkKeys;
  std::vector<std::string> written;  // the memos, in the order written
  std::vector<std::u16string> memoPaths;  // the files memos were written from

 private:
  // Writes the operation's name and each argument as a number after a space, so bools appear as 0
  // or 1 and a modify of record 2 reads "bModify 2 0 0". The expected strings of the tests depend
  // on this form. The call block is read as well and must not be null.
  template <class... Arguments>
  bool Note(CProviderCall* call, const char* name, Arguments... arguments) {
    std::ostringstream text;
    text << name;
    ((text << ' ' << int64_t(arguments)), ...);
    m_log.push_back(text.str());
    lastContext = call->contextNumber;
    lastCaller = call->pGetCaller();
    // The line is already in the log here, so a failing call shows up like any other and only its
    // answer differs.
    return failing != name;
  }
  static int32_t nNumberOf(const CTypedValue& value) {
    // The number is read from a copy, so the engine's value is left as it came.
    CTypedValue copy(value);
    int32_t number = -1;
    // The type is tested first: raw key bytes give -2 and are never read as a number. A bound
    // recorded as 20 thus proves that the engine sent a typed value, and -1 is left to mean that
    // no bound was sent.
    return copy.nLowType() == kTypeBuffer || IsFailure(copy.nGetInt32(&number)) ? -2 : number;
  }
  void Go(int64_t n) {
    // A target outside the rows only raises the flag and leaves current where it was. A target
    // inside clears the flag and becomes current.
    out = n < 1 || n > int64_t(rows.size());
    if (!out) current = n;
  }
  bool Put(int64_t n) {
    // Writing past the end fills the gap with deleted rows of quantity 0: writing record 5 into a
    // table of two makes rows 3 and 4 deleted and row 5 the one written. The number must be 1 or
    // more.
    if (n > int64_t(rows.size())) rows.resize(size_t(n), SRow{0, 0x80});
    // The whole row is replaced, so a write also makes a crossed-out or deleted row active again
    // and resets its key and label to their defaults.
    rows[size_t(n - 1)] = {image.nValue(), 0};
    current = n;
    return true;
  }
  bool Mark(int64_t n, uint32_t state) {
    // The state is replaced, not combined: a crossed-out row that is then deleted holds 0x80 and
    // not 0xC0. The number must be that of an existing row.
    rows[size_t(n - 1)].state = state;
    return true;
  }
  std::vector<std::string>& m_log;
};

// The XML provider's extension: the notices around a creation.
class CTestExtension final : public IProviderExtension {
 public:
  uint32_t nGetVersion() override { return version; }
  void Release() override { released = true; }
  void Notify(CProviderCall*, const CConnectionDescription&, CDatabaseContext* context) override {
    // The notice before a creation carries the context and the one after it carries null, so the
    // list shows both the number of notices and their order.
    notices.push_back(context);
  }

  uint32_t version = 2;
  bool released = false;
  std::vector<CDatabaseContext*> notices;
};

// The access library: one table per opened file, counted uses.
class CTestProvider final : public IAccessProvider {
 public:
  uint32_t nGetVersion() override { return 12; }
  void AddRef() override { ++uses; }
  // Only the count goes down, since the provider is a member of the fixture. This lets a test read
  // uses after the manager has unloaded the library.
  void Release() override { --uses; }
  IProviderExtension* pGetExtension(int32_t which) override {
    // The field stays 0 until somebody asks, which is how a test sees that a MySQL table never
    // wanted an extension.
    extensionAsked = which;
    return &extension;
  }
  const SProviderError* pGetLastError() override { return &error; }
  IProviderTable* pOpenTable(const CConnectionDescription&, CFileDescription& description) override {
    // The name is noted before the refusal, so a refused open leaves a trace too. After the null
    // answer the reason is to be found in pGetLastError, here an error of kind 5.
    opened.push_back(description.PhysicalName());
    if (refuseTables) return nullptr;
    // Each table is allocated on its own, so references that tests take from Table() or
    // tables.back() stay valid when a later open makes the list grow.
    tables.push_back(std::make_unique<CTestTable>(log));
    return tables.back().get();
  }
  void SetCallerName(CProviderCall*, const char16_t* name) override { callerNames.push_back(name); }

  int uses = 0;
  int32_t extensionAsked = 0;
  CTestExtension extension;
  bool refuseTables = false;
  SProviderError error{true, 5, 99, u"no such table", u"", u""};
  std::vector<std::u16string> opened;
  std::vector<std::u16string> callerNames;
  std::vector<std::unique_ptr<CTestTable>> tables;
  std::vector<std::string> log;
};

// The library outlives the engine manager, which gives it back last.
struct SLibraryHolder {
  CTestProvider provider_;
};

// Declared ahead of its definition because the fixture's pConnectedParts needs it.
fixture::AnalysisSpec Parts();

// The Customer table's quantity in the context's current record (-1: none).
int32_t nQuantityOf(CDatabaseContext& context) {
  CTypedValue typed;
  int32_t value = -1;
  // Items are counted from 1 here, so 1 is the quantity, whereas pGetItem and the memo calls on
  // the table count from 0. A failed read leaves the -1.
  if (context.GetItemValue(&typed, u"Customer", 1, -1, u"")) typed.nGetInt32(&value);
  return value;
}

// Bases are destroyed in the reverse of the order they are named in, so SLibraryHolder must stay
// first: the engine manager of EngineCoreTest then goes while the provider still exists and can
// take back its uses.
class ProviderFiles : public SLibraryHolder, public EngineCoreTest {
 protected:
  void SetUp() override {
    EngineCoreTest::SetUp();
    for (int32_t kind : {kMySqlAccess, kXmlAccess, kXBaseAccess})
      manager_.RegisterAccessLibrary(kind, [this] {
        // Counts how often the manager asks for the library, to tell sharing a loaded library from
        // loading it again.
        ++loads_;
        provider_.AddRef();  // the use the interface comes with
        return &provider_;
      });
    context_ = pContextWith(KeyedShop());
    // This only describes the connection. The table is opened by the first operation that needs
    // it, in most tests bSetQuantity, so a test can still change the provider before that.
    Connect(*context_);
  }
  // The Customer table keyed on its quantity.
  static fixture::AnalysisSpec KeyedShop() {
    fixture::AnalysisSpec spec = Shop();
    spec.files[0].items[0].keyWord = kKeyWithDuplicates;
    return spec;
  }
  // The context's Customer table is served by the provider.
  static void Connect(CDatabaseContext& context, const char16_t* provider = u"MySQL", const char16_t* user = u"ann",
                      const char16_t* source = u"host") {
    SConnectionParameters parameters;
    parameters.name = u"Outside";
    parameters.provider = provider;
    parameters.source = source;
    parameters.user = user;
    parameters.password = u"secret";
    CEngineCore& core = context.Core();
    // The connection has to be described before it can be found by name, and the file's settings
    // then point at the description found. All this must happen before the table is first used in
    // the context.
    core.DescribeConnection(parameters);
    core.pGetFileSettings(u"Customer", nullptr, true, true)
        ->SetConnection(core.pFindConnection(u"Outside")->pGetDescription());
  }
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  // Gives the first table ever opened and throws when there is none, so the table must have been
  // used before. Tests that open several take tables.back() right after their own open.
  CTestTable& Table() { return *provider_.tables.at(0); }
  int nCallsNamed(const std::string& call) {
    // Whole log lines are compared, arguments included: "bBuildKeyValue 1" does not count the
    // calls logged with 0.
    return int(std::count(provider_.log.begin(), provider_.log.end(), call));
  }
  std::string Calls() {
    std::string joined;
    for (const std::string& call : provider_.log) joined += (joined.empty() ? "" : " | ") + call;
    // Reading the log also empties it. Tests call this once with the result ignored to drop the
    // calls of their preparation, and must keep the text in a variable when they want to examine
    // it twice.
    provider_.log.clear();
    return joined;
  }
  bool bSetQuantity(int32_t value) {
    CTypedValue typed;
    typed.SetInt32(value);
    // Giving the item a value also opens the Customer table, and the tests rely on this: without
    // it there would be no table behind Table().
    return context_->SetItemValue(u"Customer", 1, -1, u"", typed);
  }
  // A context of the parts analysis on the test provider, the Customer
  // table open with a quantity given; null when the value was refused.
  CDatabaseContext* pConnectedParts() {
    CDatabaseContext* context = pContextWith(Parts());
    Connect(*context);
    CTypedValue one;
    one.SetInt32(1);
    return context->SetItemValue(u"Customer", 1, -1, u"", one) ? context : nullptr;
  }
  int32_t nQuantity() { return nQuantityOf(*context_); }

  // A new context of the keyed shop on the provider whose Customer table
  // holds the rows, filtered on the quantities from low to high.
  CTestTable& FilteredCustomers(CDatabaseContext*& context, const char16_t* provider, int32_t low, int32_t high,
                                std::vector<SRow> rows) {
    context = pContextWith(KeyedShop());
    Connect(*context, provider);
    CTypedValue one, lower, upper;
    one.SetInt32(1);
    lower.SetInt32(low);
    upper.SetInt32(high);
    // Setting the value opens the table, so it has to come before tables.back() is read. These are
    // EXPECT checks since the ASSERT forms can be used only in functions that return void.
    EXPECT_TRUE(context->SetItemValue(u"Customer", 1, -1, u"", one)) << context->LastError().nCode;
    CTestTable& table = *provider_.tables.back();
    // The rows are in place before the filter is set, so the engine never filters an empty table
    // here.
    table.rows = std::move(rows);
    std::u16string key;
    EXPECT_TRUE(context->SetFilterByValues(&key, u"Customer", u"Quantity", &lower, &upper, u""))
        << context->LastError().nCode;
    return table;
  }

  int loads_ = 0;
  CDatabaseContext* context_ = nullptr;
};

TEST_F(ProviderFiles, TheRecordOperationsOfAContextBecomeCallsOnTheProvidersTable) {
  ASSERT_TRUE(bSetQuantity(5)) << nError();
  ASSERT_EQ(provider_.tables.size(), 1u);
  EXPECT_EQ(provider_.opened, std::vector<std::u16string>{u"cust"});
  EXPECT_EQ(loads_, 1);
  Table().rows = {{10, 0}, {20, 0}, {30, 0x40}};
  Calls();
  // The cases run in order on one table, and each starts from the place and the rows the one
  // before left. Option 0x10 reaches the table as lock 2, as in "bAdd 0 2" and "bCrossOut 2 2";
  // without it the lock is 0.
  const struct {
    const char* operation;
    std::function<bool()> run;
    const char* calls;
  } cases[] = {
      {"add", [&] { return bSetQuantity(40) && context_->AddRecord(u"Customer", 0x10); },
       "bOpen 3 | bBeginEdit 2 | bAdd 0 2"},
      {"read by number", [&] { return context_->ReadRecord(u"Customer", 2, 0); }, "bRead 2"},
      {"modify", [&] { return bSetQuantity(21) && context_->ModifyRecord(u"Customer", 2, 0); },
       "bBeginEdit 3 | bModify 2 0 0"},
      {"first", [&] { return context_->ReadFirst(u"Customer", u"", 0); }, "bIsFilterActive | bReadByKey 0"},
      {"next", [&] { return context_->ReadNext(u"Customer", u"", 0); }, "bIsFilterActive | bReadByKey 2"},
      {"cross out", [&] { return context_->CrossRecord(u"Customer", 1, 0); }, "bRead 1 | bCrossOut 1 0"},
      {"cross out with a lock", [&] { return context_->CrossRecord(u"Customer", 2, 0x10); },
       "bRead 2 | bCrossOut 2 2"},
      {"delete", [&] { return context_->DeleteRecord(u"Customer", 2); }, "bRead 2 | bDelete 2 0"},
      {"free crossed", [&] { return context_->FreeCrossed(u"Customer"); }, "bFreeRecords"},
      {"lock file", [&] { return context_->LockFile(u"Customer", 0); }, "bLockFile 0"},
      {"unlock file", [&] { return context_->UnlockFile(u"Customer"); }, "bUnlockFile"},
      {"lock a record", [&] { return context_->LockRecord(u"Customer", 3, 0); }, "bLockRecord 3"},
      {"unlock it", [&] { return context_->UnlockRecord(u"Customer", 3); }, "bUnlockRecord 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    EXPECT_TRUE(c.run()) << nError();
    const std::string calls = Calls();
    // Only the beginning is compared, so further calls may follow the expected ones.
    EXPECT_EQ(calls.substr(0, std::string(c.calls).size()), c.calls) << calls;
  }
  EXPECT_EQ(Table().rows.size(), 4u);
  EXPECT_EQ(Table().rows[3].value, 40) << "the record buffer's image reached the provider's record";
  EXPECT_EQ(Table().rows[1].value, 21);
  // Record 2 was modified, crossed out and then deleted, and Mark keeps the last state alone.
  EXPECT_EQ(Table().rows[1].state, 0x80u);
  EXPECT_EQ(Table().lastContext, context_->nGetNumber()) << "the call block names the calling context";
  EXPECT_NE(Table().lastCaller, nullptr);
  EXPECT_EQ(Table().image.destroyed, Table().imagesGiven) << "every record image given back";
}

TEST_F(ProviderFiles, ARecordReadComesFromTheProvidersImageWithItsState) {
  ASSERT_TRUE(bSetQuantity(0)) << nError();
  Table().rows = {{10, 0}, {20, 0x40}, {30, 0xC0}};
  ASSERT_TRUE(context_->ReadRecord(u"Customer", 1, 0)) << nError();
  EXPECT_EQ(nQuantity(), 10);
  const struct {
    int64_t record;
    uint32_t state;
  } states[] = {{1, kStateActive}, {2, kStateCrossedOut}, {3, kStateDeleted}};
  for (const auto& row : states) {
    uint32_t state = 0;
    EXPECT_TRUE(context_->GetRecordState(&state, u"Customer", row.record)) << nError();
    EXPECT_EQ(state, row.state) << row.record;
  }
  // The table answers the read of record 9 with success and merely stands out of its rows, so the
  // failure must come from the engine looking at the place afterwards.
  EXPECT_FALSE(context_->ReadRecord(u"Customer", 9, 0)) << "out of the provider's table";
  EXPECT_EQ(Table().image.destroyed, Table().imagesGiven);
}

TEST_F(ProviderFiles, AnItemOfAnotherRecordIsReadAndTheProviderGoesBackToTheCurrentOne) {
  ASSERT_TRUE(bSetQuantity(0)) << nError();
  Table().rows = {{10, 0}, {20, 0}, {30, 0x40}};
  ASSERT_TRUE(context_->ReadRecord(u"Customer", 1, 0)) << nError();
  auto* source = dynamic_cast<CFileDataSource*>(context_->Core().pFindOpenDataSource(u"Customer"));
  ASSERT_NE(source, nullptr);
  Calls();
  // Record 0 stands for the current record and gives its 10. Record 2 is read and then left for
  // record 1 again, and the crossed-out record 3 is refused without a value.
  const struct {
    int64_t record;
    bool read;
    int32_t quantity;
  } cases[] = {{2, true, 20}, {0, true, 10}, {1, true, 10}, {3, false, -1} /* crossed out */};
  for (const auto& c : cases) {
    CTypedValue value;
    ASSERT_EQ(source->bGetItemValueOfRecord(u"Quantity", c.record, value), c.read) << c.record;
    EXPECT_EQ(StoredInt32(value), c.quantity) << c.record;
    EXPECT_EQ(Table().current, 1) << "the provider is back on the current record";
  }
  const std::string calls = Calls();
  // The 17 characters are the first case alone: the read of record 2 and the return to record 1.
  EXPECT_EQ(calls.substr(0, 17), "bRead 2 | bRead 1") << calls;
  EXPECT_EQ(nQuantity(), 10);
  EXPECT_EQ(Table().image.destroyed, Table().imagesGiven);
}

TEST_F(ProviderFiles, AFailedTableCallRaisesTheProvidersErrorAndTheFileStaysUsable) {
  ASSERT_TRUE(bSetQuantity(1)) << nError();
  Table().failing = "bAdd";
  EXPECT_FALSE(context_->AddRecord(u"Customer", 0));
  EXPECT_EQ(nError(), 73001) << "a provider failure of no known kind, as published";
  // The provider's own code and text answer the application's error queries.
  const struct {
    int32_t code;
    std::u16string text;
  } queries[] = {{1084, u"1234"}, {1087, u"refused by the table"}};
  for (const auto& q : queries) {
    std::u16string text;
    EXPECT_TRUE(context_->bGetErrorInfo(&text, q.code)) << q.code;
    EXPECT_EQ(text, q.text) << q.code;
  }
  Table().failing.clear();
  EXPECT_TRUE(context_->AddRecord(u"Customer", 0)) << nError() << ": the lock was given back";
  // The failed add stored nothing, so the one row comes from the second attempt.
  EXPECT_EQ(Table().rows.size(), 1u);
}

TEST_F(ProviderFiles, AModifyOfARecordAnotherWriterDeletedIsAConcurrentChange) {
  ASSERT_TRUE(bSetQuantity(1)) << nError();
  Table().rows = {{10, 0, 0}};
  ASSERT_TRUE(context_->ReadRecord(u"Customer", 1, 0)) << nError();
  Table().failing = "bModify";
  // The same failing call is told apart by the error's kind alone: 9 becomes the concurrent change
  // 70700, and 0 stays the provider's 73001.
  Table().error.kind = 9;
  EXPECT_FALSE(context_->ModifyRecord(u"Customer", 1, 0));
  EXPECT_EQ(nError(), 70700) << "the concurrent change as published, not the provider's error";
  Table().error.kind = 0;
  EXPECT_FALSE(context_->ModifyRecord(u"Customer", 1, 0));
  EXPECT_EQ(nError(), 73001) << "any other failure is the provider's";
}

TEST_F(ProviderFiles, ATableTheProviderCannotOpenRaisesItsErrorAndLeavesNothingHeld) {
  provider_.refuseTables = true;
  // The expected code is derived from kind 5, the kind in the error the provider itself reports,
  // since there is no table to ask when the open is refused.
  EXPECT_EQ(Raised([&] { context_->Core().pGetOrOpenDataSource(u"Customer", true, u"", true, 0); }).nCode,
            int32_t(nConnectionErrorOfKind(5)));
  EXPECT_EQ(manager_.nOpenFileCount(), 0u);
  EXPECT_EQ(manager_.nAccessProviderUses(kMySqlAccess), 0u) << "the library was unloaded again";
  EXPECT_EQ(provider_.uses, 0);
}

TEST_F(ProviderFiles, TheFileIsSharedUnderItsNameAndConnectionAndGivesEverythingBackAtTheEnd) {
  ASSERT_TRUE(bSetQuantity(1)) << nError();
  CPhysicalFile* file = context_->Core().pFindOpenDataSource(u"Customer")->pGetPhysicalFile();
  ASSERT_EQ(file->nKind(), kPhysicalProvider);
  // The key the file is shared under is the physical name followed by the whole connection text,
  // password included. Two contexts meet in one file only when both parts agree.
  EXPECT_EQ(file->FullName(), u"custData source=host;user id=ann;password=secret;provider=MySQL;accès=RW");
  EXPECT_EQ(manager_.nAccessProviderUses(kMySqlAccess), 2u) << "the library's own use and the file's";
  EXPECT_EQ(Table().version, 12u);
  EXPECT_EQ(provider_.callerNames, std::vector<std::u16string>{u"Customer"}) << "told before the open";
  EXPECT_EQ(Table().lastPassword, u"");
  // The table's file is closed first and the connection after it; the counts below are expected to
  // be zero once both have gone.
  ASSERT_TRUE(context_->CloseFiles(u"Customer")) << nError();
  context_->Core().CloseConnectionByName(u"Outside");
  EXPECT_EQ(manager_.nOpenFileCount(), 0u);
  EXPECT_TRUE(Table().released);
  EXPECT_EQ(manager_.nAccessProviderUses(kMySqlAccess), 0u);
  EXPECT_EQ(provider_.uses, 0) << "every use of the library given back";
  // This open makes a second table, while Table() still answers for the released first one.
  ASSERT_TRUE(bSetQuantity(2)) << nError() << ": a new use loads the library again";
  EXPECT_EQ(loads_, 2);
}

TEST_F(ProviderFiles, OneTableOnTwoConnectionsIsTwoFilesOfTheLibrary) {
  ASSERT_TRUE(bSetQuantity(1)) << nError();
  CDatabaseContext* other = pContextWith(KeyedShop());
  Connect(*other, u"MySQL", u"ANN");  // a user named in another case is another connection
  CTypedValue two;
  two.SetInt32(2);
  ASSERT_TRUE(other->SetItemValue(u"Customer", 1, -1, u"", two)) << other->LastError().nCode;
  EXPECT_EQ(provider_.tables.size(), 2u);
  EXPECT_EQ(manager_.nOpenFileCount(), 2u);
  // Three uses are the library's own and one for each of the two files.
  EXPECT_EQ(manager_.nAccessProviderUses(kMySqlAccess), 3u) << "one library for both";
  EXPECT_EQ(loads_, 1);
}

TEST_F(ProviderFiles, TheStructureCheckOfASharedTableNeverShowsTheConnectionsPassword) {
  ASSERT_TRUE(bSetQuantity(1)) << nError();
  fixture::AnalysisSpec changed = KeyedShop();
  // A copy of the quantity under another name is enough to make the second context's description
  // differ from that of the open table.
  changed.files[0].items.push_back(changed.files[0].items[0]);
  changed.files[0].items.back().name = u"Extra";
  CDatabaseContext* second = pContextWith(changed);
  Connect(*second);
  second->Core().nFileOption(u"Customer", kStructureCheckOption, kStructureCheckFull);
  const CXError error = Raised([&] { second->Core().pGetOrOpenDataSource(u"Customer", true, u"", true, 0); });
  EXPECT_EQ(error.nCode, int32_t(kErrDescriptionDiffers));
  EXPECT_EQ(Info(error, EIT_PATHFIC), u"cust");
  // The name a file is shared under contains the password, so each of the first 64 information
  // slots of the error is searched for it. The slot for the file must show the bare "cust".
  for (int32_t id = 0; id < 64; ++id) EXPECT_EQ(Info(error, id).find(u"secret"), std::u16string::npos) << id;
  EXPECT_EQ(provider_.tables.size(), 1u) << "the second context met the table already open";
}

TEST_F(ProviderFiles, SearchesFiltersAndPositionsOnAKeyAreTheProvidersOwn) {
  ASSERT_TRUE(bSetQuantity(0)) << nError();
  // The value comes in stored form: the row of 20 answers to 0x14.
  Table().rows = {{10, 0, 0}, {20, 0, 0x14}, {30, 0, 0}};
  CTypedValue twenty;
  twenty.SetInt32(20);
  CTypedValue thirty;
  thirty.SetInt32(30);
  Calls();
  // The order matters: "last" stands on record 3, from where two steps back go by key to 2 and
  // then to 1, each followed by a read of the record reached. The seek for 20 must end on record
  // 2, the row with key 0x14.
  const struct {
    const char* operation;
    std::function<bool()> run;
    const char* calls;
  } cases[] = {
      {"first on the key", [&] { return context_->ReadFirst(u"Customer", u"Quantity", 0); }, "bReadByKey 0"},
      {"last on the key", [&] { return context_->ReadLast(u"Customer", u"Quantity", 0); }, "bReadByKey 1"},
      {"previous by two", [&] { return context_->ReadPreviousBy(u"Customer", u"Quantity", 2, 0); },
       "bReadByKey 3 | bRead 2 | bReadByKey 3 | bRead 1"},
      {"position", [&] {
         int32_t place = 0;
         return context_->GetPositionFraction(&place, u"Customer", u"Quantity", 1041) && place == 500;
       }, "bGetPosition 1"},
      {"set the position", [&] { return context_->SetPositionFraction(u"Customer", u"Quantity", 250, 1041); },
       "bSetPosition"},
      {"seek a value", [&] { return context_->SeekFirstByValue(u"Customer", u"Quantity", &twenty, 0) &&
                                     Table().current == 2; }, "bSeek 1 1 32"},
      {"filter between two values", [&] {
         std::u16string key;
         return context_->SetFilterByValues(&key, u"Customer", u"Quantity", &twenty, &thirty, u"");
       }, "bSetFilter 1 1"},
      {"deactivate the filter", [&] { return context_->DeactivateFilter(u"Customer"); }, "bDeactivateFilter"},
      {"activate it again", [&] { return context_->ActivateFilter(u"Customer"); }, "bActivateFilter"},
      {"cancel the search", [&] { return context_->CancelSearch(u"Customer", u"Quantity"); }, "bCancelSearch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    EXPECT_TRUE(c.run()) << nError();
    const std::string calls = Calls();
    // The expected calls may stand anywhere in the log, so the engine may ask other things before
    // and after them.
    EXPECT_NE(calls.find(c.calls), std::string::npos) << calls;
  }
  EXPECT_EQ(Table().image.destroyed, Table().imagesGiven);
}

TEST_F(ProviderFiles, AChangeOfKeyReachesTheProviderWithOrWithoutACurrentRecord) {
  ASSERT_TRUE(bSetQuantity(0)) << nError();
  Table().rows = {{10, 0}, {20, 0}};
  Calls();
  ASSERT_TRUE(context_->DoChangeKey(u"Customer", u"Quantity", 0)) << nError();
  EXPECT_NE(Calls().find("bChangeKey"), std::string::npos) << "no record current";
  ASSERT_TRUE(context_->ReadRecord(u"Customer", 2, 0)) << nError();
  Calls();
  ASSERT_TRUE(context_->DoChangeKey(u"Customer", u"Quantity", 0)) << nError();
  EXPECT_NE(Calls().find("bChangeKey"), std::string::npos) << "on record 2";
}

TEST_F(ProviderFiles, NullMarksTravelOnlyForAFileThatManagesNulls) {
  ASSERT_TRUE(bSetQuantity(1)) << nError();
  // The description of the open file is changed in place, so both rounds run on the same table and
  // differ in this option alone.
  CFileDescription& description =
      *const_cast<CFileDescription*>(context_->Core().pFindOpenDataSource(u"Customer")->pGetDescription());
  for (const bool managed : {false, true}) {
    SCOPED_TRACE(managed);
    description.SetOptions(managed ? kOptionNullsManaged : 0);
    Table().rows = {{10, 0}};
    // The provider's image says the quantity has no value.
    Table().image.bits = 0x00;
    ASSERT_TRUE(context_->ReadFirst(u"Customer", u"Quantity", 0)) << nError();
    ASSERT_TRUE(context_->ModifyRecord(u"Customer", 1, 0)) << nError();
    // The image went in with 0x00. When nulls are managed the mark survives the read and the
    // modify; otherwise the modify sends 0xFF, which says that each item has a value.
    EXPECT_EQ(Table().image.bits, managed ? 0x00 : 0xFF) << "the bitmap the modify stored";
  }
}

TEST_F(ProviderFiles, APerMillePositionTellsTheProviderItsPrecision) {
  ASSERT_TRUE(bSetQuantity(0)) << nError();
  Table().rows = {{10, 0, 0}, {20, 0, 0}};
  Table().current = 1;
  Table().out = false;
  CFileDataSource& source = *static_cast<CFileDataSource*>(context_->Core().pFindOpenDataSource(u"Customer"));
  // The precisions 1040, 1041 and 1042 become modes 0, 1 and 2, and another number such as 5
  // becomes 1. When the position is set, option 8 arrives as 1 and 0x80000000 as 16384, so both
  // together give 16385. When it is read, the options sent are 0.
  const struct {
    uint32_t precision;
    uint64_t options;
    const char* get;
    const char* set;
  } rows[] = {
      {1040, 0, "bGetPosition 0 0", "bSetPosition 250 0 0"},
      {1041, 8, "bGetPosition 1 0", "bSetPosition 250 1 1"},
      {1042, 0x80000000u, "bGetPosition 2 0", "bSetPosition 250 2 16384"},
      {5, 0x80000008u, "bGetPosition 1 0", "bSetPosition 250 1 16385"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.precision);
    ASSERT_TRUE(source.bSetPosition(u"Quantity", 250, row.precision, row.options));
    std::string calls = Calls();
    EXPECT_NE(calls.find(row.set), std::string::npos) << calls;
    EXPECT_EQ(source.nGetCurrentPosition(u"Quantity", row.precision), 500);
    calls = Calls();
    EXPECT_NE(calls.find(row.get), std::string::npos) << calls;
  }
}

TEST_F(ProviderFiles, OperationsOfANewerTableLevelAreSkippedOnAnOlderOne) {
  ASSERT_TRUE(bSetQuantity(1)) << nError();
  CPhysicalFile* file = context_->Core().pFindOpenDataSource(u"Customer")->pGetPhysicalFile();
  // A reindex needs level 6 and the lock mode call level 7. The argument 0x85 reaches the table as
  // 5.
  const struct {
    uint32_t level;
    const char* calls;
  } levels[] = {{5, ""}, {6, "bReindex 5 0"}, {7, "bReindex 5 0 | bSetLockMode 1"}};
  for (const auto& row : levels) {
    Table().version = row.level;
    Calls();
    file->Reindex(0x85, nullptr, 0, nullptr);
    // At level 5 the answer is 1030 although 1031 was asked for. At level 6 it is already 1031 but
    // the table is not told, and from level 7 it gets the call.
    EXPECT_EQ(file->nSetLockMode(context_->nGetNumber(), 1031, 0), row.level == 5 ? 1030u : 1031u);
    EXPECT_EQ(Calls(), row.calls) << row.level;
  }
  Calls();
  EXPECT_EQ(file->nGetChangeCounter(), 41u);
  EXPECT_EQ(file->wCountRecords(), 0);
  EXPECT_EQ(Calls(), "bGetChangeCounter | bCount 16 0");
}

TEST_F(ProviderFiles, AnOpenForReadingKeepsATableOpenForWritingAndOnlyXmlTablesHearOfCreations) {
  ASSERT_TRUE(bSetQuantity(1)) << nError();
  CPhysicalFile* file = context_->Core().pFindOpenDataSource(u"Customer")->pGetPhysicalFile();
  ASSERT_TRUE(context_->AddRecord(u"Customer", 0)) << nError();
  Calls();
  file->Open(kAccessRead, u"pw", 0);
  // The table was opened for writing by the add, so an open for reading is passed on with the
  // wider mode 3 instead of taking the write access away. The password given with it does reach
  // the table.
  EXPECT_EQ(Calls(), "bOpen 3");
  EXPECT_EQ(file->nAccessMode(), kAccessReadWrite);
  EXPECT_EQ(Table().lastPassword, u"pw");
  file->Create(SCreationParameters{});
  EXPECT_EQ(provider_.extensionAsked, 0) << "a MySQL table has no extension";
  EXPECT_TRUE(provider_.extension.notices.empty());
}

TEST_F(ProviderFiles, AnXmlTableTellsItsExtensionBeforeAndAfterACreationFromLevelTwoOn) {
  CDatabaseContext* xml = pContextWith(KeyedShop());
  Connect(*xml, u"XML");
  CTypedValue one;
  one.SetInt32(1);
  ASSERT_TRUE(xml->SetItemValue(u"Customer", 1, -1, u"", one));
  EXPECT_EQ(provider_.extensionAsked, 2);
  CPhysicalFile* file = xml->Core().pFindOpenDataSource(u"Customer")->pGetPhysicalFile();
  for (uint32_t level : {1u, 2u}) {
    // The level changes on an extension the file already holds, so the engine must ask for it at
    // each creation and not remember it from the open.
    provider_.extension.version = level;
    provider_.extension.notices.clear();
    // The file is called directly: the caller names its context itself.
    SetProviderCaller(xml->nGetNumber(), nullptr, u"Customer");
    file->CreateIfNotExists(SCreationParameters{});
    // At level 1 there is no notice. At level 2 the first one carries the context and the one
    // after the creation carries null.
    const std::vector<CDatabaseContext*> expected =
        level == 1 ? std::vector<CDatabaseContext*>{} : std::vector<CDatabaseContext*>{xml, nullptr};
    EXPECT_EQ(provider_.extension.notices, expected) << level;
  }
  EXPECT_NE(Calls().find("bCreateIfMissing 3"), std::string::npos);
  ASSERT_TRUE(xml->CloseFiles(u"Customer"));
  xml->Core().CloseConnectionByName(u"Outside");
  EXPECT_TRUE(provider_.extension.released);
}

TEST_F(ProviderFiles, TheNameAndFolderOfATableComeFromItsNameOrItsXmlSource) {
  // A MySQL table keeps its physical name and takes the source as its folder. An XML table takes
  // both from the source path: \Data\shop.xml gives the name shop and the folder \Data.
  const struct {
    const char16_t* provider;
    const char16_t* source;
    const char16_t* name;
    const char16_t* folder;
  } cases[] = {{u"MySQL", u"host", u"cust", u"\\host"},
               {u"MySQL", u"", u"cust", u"\\"},  // the current folder, a root that keeps its separator
               {u"XML", u"\\Data\\shop.xml", u"shop", u"\\Data"}};
  for (const auto& c : cases) {
    // The trace shows the code of the provider name's second letter, 121 for MySQL and 77 for XML.
    SCOPED_TRACE(int(c.provider[1]));
    CDatabaseContext* context = pContextWith(KeyedShop());
    Connect(*context, c.provider, u"ann", c.source);
    CTypedValue one;
    one.SetInt32(1);
    ASSERT_TRUE(context->SetItemValue(u"Customer", 1, -1, u"", one)) << context->LastError().nCode;
    CPhysicalFile* file = context->Core().pFindOpenDataSource(u"Customer")->pGetPhysicalFile();
    CXError error;
    std::u16string value;
    ASSERT_TRUE(file->GetFileName(&value, error));
    EXPECT_EQ(value, c.name);
    ASSERT_TRUE(file->GetFolder(&value, error));
    EXPECT_EQ(value, c.folder);
    // The 7 makes sure that the 0 checked below was written by the call.
    uint32_t generation = 7;
    EXPECT_TRUE(file->bGetStructureGeneration(&generation, error));
    EXPECT_EQ(generation, 0u);
    context->CloseFiles(u"Customer");
  }
}

TEST_F(ProviderFiles, ACountOfRecordsInSomeStatesIsTheProvidersCount) {
  ASSERT_TRUE(bSetQuantity(1)) << nError();
  Table().rows = {{10, 0, 0}, {20, 0x40, 0}, {30, 0x80, 0}};
  // The options choose the states to count and reach the table as a mask: 0 gives 16, 4 gives 64,
  // 6 gives 96 and 8 gives 112. The test table ignores the mask and answers 3 each time, so the
  // masks are checked through the log.
  const struct {
    uint32_t options;
    const char* calls;
  } cases[] = {{0, "bCount 16 0"}, {4, "bCount 64 0"}, {6, "bCount 96 0"}, {8, "bCount 112 0"}};
  for (const auto& c : cases) {
    Calls();
    int64_t count = -1;
    EXPECT_TRUE(context_->DoGetRecordCount(&count, u"Customer", c.options, 0)) << nError();
    EXPECT_EQ(count, 3) << "the provider's answer, no walk over the records";
    EXPECT_EQ(Calls(), c.calls) << c.options;
  }
}


// Customer with a quantity key, a label, a composite key of both, a text
// memo and a binary one.
fixture::AnalysisSpec Parts() {
  fixture::AnalysisFile file;
  file.name = u"Customer";
  file.physicalName = u"cust";
  fixture::AnalysisItem quantity, label, both, notes, blob;
  quantity.name = u"Quantity";
  quantity.type = 5;
  quantity.size = 4;
  quantity.keyWord = kKeyWithDuplicates;
  label.name = u"Label";
  label.size = 4;
  both.name = u"QuantityLabel";
  both.size = 0;
  both.keyWord = 0x1000 | 0x2000;
  // The two parts are items 0 and 1 with 4 bytes each, so a composite key built by the engine is 8
  // bytes long.
  both.components = {{0, 4, 0}, {1, 4, 0}};
  notes.name = u"Notes";
  notes.type = 40;
  notes.size = 8;
  blob.name = u"Blob";
  blob.type = 18;
  blob.size = 8;
  // The order fixes the item numbers seen in the provider's log: counted from 0, Notes is 3 and
  // Blob is 4.
  file.items = {quantity, label, both, notes, blob};
  fixture::AnalysisSpec spec;
  spec.name = u"Parts";
  spec.files = {file};
  return spec;
}

TEST_F(ProviderFiles, AWalkWithoutAKeyFollowsTheKeyWhoseFilterTheProviderHoldsActive) {
  ASSERT_TRUE(bSetQuantity(0)) << nError();
  Table().rows = {{10, 0, 0}, {20, 0, 0}};
  // This read makes Quantity the key used last, which is the key the reads without a key below may
  // fall back on.
  ASSERT_TRUE(context_->ReadFirst(u"Customer", u"Quantity", 0)) << nError();
  const struct {
    bool answers, active;
    const char16_t* walkKey;
  } cases[] = {{true, true, u"Quantity"}, {true, false, u""}, {false, false, u"Quantity"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.answers) * 2 + int(c.active));
    Table().answersFilter = c.answers;  // a provider that leaves the flag as preset: active
    Table().filterActive = c.active;
    Table().walkKeys.clear();
    Calls();
    EXPECT_TRUE(context_->ReadFirst(u"Customer", u"", 0)) << nError();
    EXPECT_EQ(Calls().substr(0, 15), "bIsFilterActive");
    ASSERT_FALSE(Table().walkKeys.empty());
    EXPECT_EQ(Table().walkKeys.front(), c.walkKey);
  }
}

TEST_F(ProviderFiles, APositionSetOnAKeyIsFoundOnlyWithinBothBoundsOfTheProvidersFilter) {
  ASSERT_TRUE(bSetQuantity(0)) << nError();
  Table().rows = {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
  Table().current = 2;
  Table().out = false;
  // The position counts as found when the provider puts it within both bounds; one side beyond its
  // bound is enough to lose that. The record is read in either case, so its quantity stays 20.
  const struct {
    int32_t low, high;
    bool found;
  } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.low * 2 + c.high);
    Table().lowSide = c.low;
    Table().highSide = c.high;
    Calls();
    ASSERT_TRUE(context_->SetPositionFraction(u"Customer", u"Quantity", 500, 1041)) << nError();
    EXPECT_NE(Calls().find("bGetBoundState"), std::string::npos);
    // Starting from the opposite of the expected answer shows that the call really wrote the flag.
    bool found = !c.found;
    ASSERT_TRUE(context_->IsFound(&found, u"Customer"));
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(nQuantity(), 20) << "the record is read wherever the bounds say it lies";
  }
}

TEST_F(ProviderFiles, SavedPlacesKeepTheProvidersBookmarksUntilTheirLastHandleGoes) {
  ASSERT_TRUE(bSetQuantity(0)) << nError();
  Table().rows = {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
  ASSERT_TRUE(context_->ReadRecord(u"Customer", 2, 0)) << nError();
  int32_t second = -1, third = -1;
  Calls();
  // The test table numbers a bookmark as 100 and the current row, so record 2 gives 102 and record
  // 3 gives 103 in the calls below.
  ASSERT_TRUE(context_->SavePosition(&second, u"Customer", u"Quantity", 0)) << nError();
  EXPECT_EQ(Calls(), "bSavePosition 2");
  ASSERT_TRUE(context_->ReadRecord(u"Customer", 3, 0)) << nError();
  ASSERT_TRUE(context_->SavePosition(&third, u"Customer", u"Quantity", 0)) << nError();
  Calls();
  EXPECT_EQ(context_->ComparePositions(second, third), 42) << "the provider's order";
  EXPECT_EQ(Calls(), "bComparePositions 102 103");
  ASSERT_TRUE(context_->RestorePosition(second, 0)) << nError();
  const std::string restore = Calls();
  EXPECT_NE(restore.find("bRestorePosition 102 0 0"), std::string::npos) << restore;
  EXPECT_NE(restore.find("bFreePosition 102"), std::string::npos) << "the handle went with the restore";
  EXPECT_EQ(nQuantity(), 20) << "back on the bookmarked record";
  ASSERT_TRUE(context_->FreePosition(third)) << nError();
  EXPECT_EQ(Calls(), "bFreePosition 103");

  // A bookmark and its copy share the provider's bookmark.
  int32_t mark = -1, copy = -1;
  ASSERT_TRUE(context_->SaveBookmark(&mark, u"Customer", u"Quantity")) << nError();
  ASSERT_TRUE(context_->CopyBookmark(&copy, mark)) << nError();
  Calls();
  ASSERT_TRUE(context_->FreeBookmark(mark)) << nError();
  EXPECT_EQ(Calls(), "") << "the copy still holds it";
  ASSERT_TRUE(context_->FreeBookmark(copy)) << nError();
  EXPECT_EQ(Calls(), "bFreePosition 102");

  // A place the provider made no bookmark of compares as 1 without a call.
  Table().makesBookmarks = false;
  ASSERT_TRUE(context_->SavePosition(&second, u"Customer", u"Quantity", 0)) << nError();
  Table().makesBookmarks = true;
  ASSERT_TRUE(context_->SavePosition(&third, u"Customer", u"Quantity", 0)) << nError();
  Calls();
  // With a bookmark on one side only, there is nothing the provider could compare.
  EXPECT_EQ(context_->ComparePositions(second, third), 1);
  ASSERT_TRUE(context_->FreePosition(second)) << nError();
  EXPECT_EQ(Calls(), "") << "nothing to give back";

  // Closing the file gives back the bookmarks of its places still held.
  ASSERT_TRUE(context_->SaveBookmark(&mark, u"Customer", u"Quantity")) << nError();
  Calls();
  // Both places lie on record 2, so both bookmarks are numbered 102. They were saved separately
  // and are given back separately, unlike the copied bookmark above.
  ASSERT_TRUE(context_->CloseFiles(u"Customer")) << nError();
  EXPECT_EQ(Calls(), "bFreePosition 102 | bFreePosition 102") << "the saved position's and the bookmark's";
}

TEST_F(ProviderFiles, AMemoIsReadFromTheProviderWhenItsItemHasAValue) {
  CDatabaseContext* context = pConnectedParts();
  ASSERT_TRUE(context);
  CTestTable& table = *provider_.tables.back();
  table.rows = {{10, 0, 0}};
  table.memo = "memo";
  const struct {
    uint8_t bits;
    const char* memo;
    const char* calls;
  } cases[] = {{0xFF, "memo", "bReadMemo 3"}, {0x00, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    // bGetRecord does not write the bitmap, so this value decides for the read below whether the
    // memo counts as present.
    table.image.bits = c.bits;
    ASSERT_TRUE(context->ReadRecord(u"Customer", 1, 0)) << context->LastError().nCode;
    Calls();
    CTypedValue value;
    ASSERT_TRUE(context->GetNamedItemValue(&value, u"Customer", u"Notes", -1)) << context->LastError().nCode;
    const void* bytes = nullptr;
    uint32_t length = 0;
    value.nGetContentPtr(&bytes);
    value.nGetContentSize(&length);
    // A text memo's value ends with its terminator.
    std::string text(static_cast<const char*>(bytes), bytes ? length : 0);
    while (!text.empty() && text.back() == 0) text.pop_back();
    EXPECT_EQ(text, c.memo);
    EXPECT_EQ(Calls().substr(0, std::string(c.calls).size()), c.calls);
  }
  EXPECT_EQ(table.image.destroyed, table.imagesGiven) << "every record image given back";
}

TEST_F(ProviderFiles, ATableMadeAnewLeavesTheMemoPlacesOfTheRecordHeld) {
  CDatabaseContext* context = pConnectedParts();
  ASSERT_TRUE(context);
  CTypedValue text;
  text.SetString(u"ab");
  ASSERT_TRUE(context->SetNamedItemValue(u"Customer", u"Notes", -1, text)) << context->LastError().nCode;
  uint32_t before[2] = {9, 9};
  ASSERT_TRUE(context->GetMemoNumber(u"Customer", u"Notes", &before[0], &before[1]));
  ASSERT_TRUE(context->bCreateFile(u"Customer", u"")) << context->LastError().nCode;
  uint32_t after[2] = {9, 9};
  ASSERT_TRUE(context->GetMemoNumber(u"Customer", u"Notes", &after[0], &after[1]));
  EXPECT_EQ(after[0], before[0]) << "the provider keeps its table's memos";
  EXPECT_EQ(after[1], before[1]);
  // Equal answers would also come about if both calls had reported 0xFFFFFFFF, so that value is
  // ruled out separately.
  EXPECT_NE(after[0], 0xFFFFFFFFu);
}

TEST_F(ProviderFiles, AMemoGivenToTheRecordIsSentToTheProviderWithTheRecordsWrite) {
  CDatabaseContext* context = pContextWith(Parts());
  Connect(*context);
  CTypedValue one, text;
  one.SetInt32(1);
  text.SetString(u"ab");
  ASSERT_TRUE(context->SetItemValue(u"Customer", 1, -1, u"", one)) << context->LastError().nCode;
  CTestTable& table = *provider_.tables.back();
  Calls();
  ASSERT_TRUE(context->AddRecord(u"Customer", 0)) << context->LastError().nCode;
  EXPECT_EQ(Calls().find("bWriteMemo"), std::string::npos) << "no memo was given";
  ASSERT_TRUE(context->SetNamedItemValue(u"Customer", u"Notes", -1, text)) << context->LastError().nCode;
  ASSERT_TRUE(context->AddRecord(u"Customer", 0)) << context->LastError().nCode;
  // The memo has to travel after the edit has begun and before the add that stores the record.
  EXPECT_NE(Calls().find("bBeginEdit 2 | bWriteMemo 3 | bAdd"), std::string::npos);
  ASSERT_EQ(table.written.size(), 1u);
  // The string is built with its length because its zero bytes would otherwise end it: "ab" as
  // 16-bit characters is a, 0, b, 0 on a little-endian machine.
  EXPECT_EQ(table.written[0].substr(0, 4), std::string("a\0b\0", 4)) << "the memo's wide text as it is held";

  // A binary memo goes as its bytes; an empty one as null.
  const struct {
    const char* bytes;
    const char* sent;
  } blobs[] = {{"x", "x"}, {"", "<null>"}};
  for (const auto& b : blobs) {
    SCOPED_TRACE(b.sent);
    table.written.clear();
    CTypedValue value;
    value.SetType(kTypeBuffer);
    value.nSetContent(b.bytes, uint32_t(std::strlen(b.bytes)));
    ASSERT_TRUE(context->SetNamedItemValue(u"Customer", u"Blob", -1, value)) << context->LastError().nCode;
    Calls();
    ASSERT_TRUE(context->AddRecord(u"Customer", 0)) << context->LastError().nCode;
    EXPECT_NE(Calls().find("bWriteMemo 4"), std::string::npos);
    ASSERT_FALSE(table.written.empty());
    // The last memo sent is compared, since the record may send its Notes before its Blob.
    EXPECT_EQ(table.written.back(), b.sent);
  }
}

TEST_F(ProviderFiles, ABinaryMemoTakenFromADeviceFileIsWrittenByTheProviderFromThatFile) {
  CDatabaseContext* context = pConnectedParts();
  ASSERT_TRUE(context);
  CTestTable& table = *provider_.tables.back();
  WriteHost("scan.bin", "scanned");
  const std::u16string path = u"\\scan.bin";
  ASSERT_TRUE(context->AttachMemo(u"Customer", u"Blob", &path, 23, nullptr)) << context->LastError().nCode;
  Calls();
  ASSERT_TRUE(context->AddRecord(u"Customer", 0)) << context->LastError().nCode;
  const std::string calls = Calls();
  EXPECT_NE(calls.find("bWriteMemoFromFile 4"), std::string::npos) << calls;
  // The blank before the number matters: "bWriteMemo 4" is not part of "bWriteMemoFromFile 4", so
  // this looks for the other call alone.
  EXPECT_EQ(calls.find("bWriteMemo 4"), std::string::npos) << "the content is not sent as well";
  ASSERT_EQ(table.memoPaths.size(), 1u);
  const std::u16string sent = table.memoPaths[0];
  // Only the last 8 characters, the file's name, are compared, as the folder in front of it
  // depends on where the test runs.
  EXPECT_EQ(sent.substr(sent.size() - 8), u"scan.bin") << "the device path of the file";
}

TEST_F(ProviderFiles, OnlyAnXBaseTableFromLevelSevenBuildsTheValueOfACompositeKey) {
  const struct {
    const char16_t* provider;
    uint32_t level;
    bool byProvider;
  } cases[] = {{u"XBase", 7, true}, {u"XBase", 6, false}, {u"MySQL", 12, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    CDatabaseContext* context = pContextWith(Parts());
    Connect(*context, c.provider);
    CTypedValue one;
    one.SetInt32(1);
    ASSERT_TRUE(context->SetItemValue(u"Customer", 1, -1, u"", one)) << context->LastError().nCode;
    // The level is set after the open and before the key is built, so the engine has to go by the
    // table's present level.
    provider_.tables.back()->version = c.level;
    Calls();
    CTypedValue quantity, label, built;
    quantity.SetInt32(7);
    label.SetString(u"ab");
    ASSERT_TRUE(context->BuildKeyValueOfValues(&built, u"Customer", u"QuantityLabel", {quantity, label}))
        << context->LastError().nCode;
    const void* bytes = nullptr;
    uint32_t length = 0;
    built.nGetContentPtr(&bytes);
    built.nGetContentSize(&length);
    const std::string value(static_cast<const char*>(bytes), bytes ? length : 0);
    // The answer "xb" can only be the provider's. In the other two cases the engine builds the key
    // from the two values itself and the log stays empty.
    EXPECT_EQ(value == "xb", c.byProvider) << value.size();
    EXPECT_EQ(Calls(), c.byProvider ? "bBuildSearchValue 2" : "");
    context->CloseFiles(u"Customer");
  }
}

TEST_F(ProviderFiles, TheTablesOwnBinaryFormAndTheTransferNoticesWaitForTheirLevels) {
  ASSERT_TRUE(bSetQuantity(1)) << nError();
  CDataSource* source = context_->Core().pFindOpenDataSource(u"Customer");
  CPhysicalFile* file = source->pGetPhysicalFile();
  // The two transfer notices need level 7 and the question about the binary form level 11. Below
  // 11 the engine answers false without asking the table.
  const struct {
    uint32_t level;
    bool binary;
    const char* calls;
  } levels[] = {{6, false, ""},
                {7, false, "bExtraFileCallA | bExtraFileCallB"},
                {11, true, "nGetNativeFlag | bExtraFileCallA | bExtraFileCallB"}};
  for (const auto& row : levels) {
    SCOPED_TRACE(row.level);
    Table().version = row.level;
    Calls();
    EXPECT_EQ(source->bIsItemBinary(), row.binary);
    file->Reserved60();
    file->Reserved61();
    EXPECT_EQ(Calls(), row.calls);
  }
}

// The quantities a walk on the Customer table's key reads, in order, to
// its end.
std::vector<int32_t> WalkQuantities(CDatabaseContext& context, bool backward) {
  const auto step = [&](bool start) {
    if (start)
      return backward ? context.ReadLast(u"Customer", u"Quantity", 0) : context.ReadFirst(u"Customer", u"Quantity", 0);
    return backward ? context.ReadPrevious(u"Customer", u"Quantity", 0) : context.ReadNext(u"Customer", u"Quantity", 0);
  };
  std::vector<int32_t> read;
  // The quantity is taken after each successful read, and the first failed read ends the walk. The
  // limit of 10 stops a walk that would not end by itself, since the tests here use at most four
  // rows.
  for (bool more = step(true); more && read.size() < 10; more = step(false)) read.push_back(nQuantityOf(context));
  return read;
}

TEST_F(ProviderFiles, AWalkOnAFilteredKeyOfAnXBaseTableKeepsToTheRangeTheEngineTests) {
  const struct {
    const char16_t* provider;
    bool backward;
    std::vector<int32_t> read;
  } cases[] = {{u"XBase", false, {20, 30}},
               {u"XBase", true, {30, 20}},
               // Any other table keeps its filter itself: this one keeps none.
               {u"MySQL", false, {20, 30, 40}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.provider, c.provider + 5) + (c.backward ? " backward" : ""));
    CDatabaseContext* context = nullptr;
    CTestTable& table =
        FilteredCustomers(context, c.provider, 20, 30, {{10, 0, 10}, {20, 0, 20}, {30, 0, 30}, {40, 0, 40}});
    // Dropping the log here leaves out the keys made for the bounds while the filter was set, so
    // the count below covers the walk alone.
    Calls();
    EXPECT_EQ(WalkQuantities(*context, c.backward), c.read);
    // The bounds were made keys with the filter: the walk builds only the
    // keys of the records it passes.
    EXPECT_EQ(nCallsNamed("bBuildKeyValue 1"), 0);
    EXPECT_EQ(table.buffersFreed, table.buffersMade) << "every key buffer given back to the table";
    EXPECT_EQ(table.image.destroyed, table.imagesGiven);
    context->CloseFiles(u"Customer");
  }
}

TEST_F(ProviderFiles, AnXBaseTablesKeyItemKeepsItsPlaceRangeAndValueSearchedInItsSearchState) {
  CDatabaseContext* context = nullptr;
  FilteredCustomers(context, u"XBase", 20, 30, {{10, 0, 10}, {20, 0, 20}, {30, 0, 30}, {40, 0, 40}});
  auto* source = dynamic_cast<CFileDataSource*>(context->Core().pFindOpenDataSource(u"Customer"));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->nGetPhysicalKind(), uint32_t(kPhysicalProvider));
  CItemSearchState* quantity = source->pFindItem(u"Quantity")->pGetSearchState();
  ASSERT_NE(quantity, nullptr) << "a key of a provider's table has its search state";
  // The engine keeps the bounds of an XBase filter in the key's search state. The walk below stays
  // in the range because of them, as the table itself knows nothing of the filter.
  EXPECT_FALSE(quantity->LowerBound().empty());
  EXPECT_FALSE(quantity->UpperBound().empty());
  EXPECT_EQ(WalkQuantities(*context, false), (std::vector<int32_t>{20, 30}));
  CTypedValue twenty;
  twenty.SetInt32(20);
  ASSERT_TRUE(context->SeekFirstByValue(u"Customer", u"Quantity", &twenty, 0)) << context->LastError().nCode;
  EXPECT_EQ(quantity->nMode(), kSearchExact);
  EXPECT_FALSE(quantity->SearchValue().empty());
  EXPECT_TRUE(quantity->bPositioned()) << "the place found is the state's";
  EXPECT_EQ(quantity->llGetRecordNumber(), source->wGetCurrentRecordNumber());
  source->RemoveFilter(true);
  EXPECT_TRUE(quantity->LowerBound().empty());
  // With the bounds gone, the same walk meets the rows on both sides of the old range again.
  EXPECT_EQ(WalkQuantities(*context, false), (std::vector<int32_t>{10, 20, 30, 40}));
  context->CloseFiles(u"Customer");
}

TEST_F(ProviderFiles, AnXBaseRangeReadThatTheTableStartsOutsideTheRangeWalksIntoIt) {
  CDatabaseContext* context = nullptr;
  // The table's seek of 25 lands on the record of 10.
  CTestTable& table = FilteredCustomers(context, u"XBase", 25, 35, {{10, 0, 25}, {25, 0, 0}, {30, 0, 0}, {50, 0, 0}});
  // The walk passes over the 10, reads 25 and 30, and ends at 50, the first quantity above the
  // bound 35.
  EXPECT_EQ(WalkQuantities(*context, false), (std::vector<int32_t>{25, 30}));
  // A table whose seek finds nothing: the walk starts from the end.
  table.rows = {{10, 0, 0}, {30, 0, 0}, {40, 0, 0}};
  EXPECT_EQ(WalkQuantities(*context, false), (std::vector<int32_t>{30}));
  EXPECT_EQ(WalkQuantities(*context, true), (std::vector<int32_t>{30}));
  // Nothing inside the range: the end of the file.
  table.rows = {{10, 0, 0}, {40, 0, 0}};
  EXPECT_EQ(WalkQuantities(*context, false), std::vector<int32_t>{});
  EXPECT_EQ(table.buffersFreed, table.buffersMade);
}

TEST_F(ProviderFiles, AnXBaseTableBuildsTheKeyOfItsCurrentRecordsCompositeKey) {
  // For an item other than Quantity the test table makes its key of the label's text alone, so
  // "ab" is the table's work. The key built by the engine is 8 bytes: 7 as 07 00 00 00, then ab
  // filled up to 4 bytes.
  const struct {
    const char16_t* provider;
    std::string key;
  } cases[] = {{u"XBase", "ab"}, {u"MySQL", std::string("\x07\0\0\0ab\0\0", 8)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.size());
    CDatabaseContext* context = pContextWith(Parts());
    Connect(*context, c.provider);
    CTypedValue seven, label;
    seven.SetInt32(7);
    label.SetString(u"ab");
    ASSERT_TRUE(context->SetItemValue(u"Customer", 1, -1, u"", seven)) << context->LastError().nCode;
    ASSERT_TRUE(context->SetNamedItemValue(u"Customer", u"Label", -1, label)) << context->LastError().nCode;
    CTypedValue built;
    ASSERT_TRUE(context->BuildKeyValue(&built, u"Customer", u"QuantityLabel")) << context->LastError().nCode;
    const void* bytes = nullptr;
    uint32_t length = 0;
    built.nGetContentPtr(&bytes);
    built.nGetContentSize(&length);
    EXPECT_EQ(std::string(static_cast<const char*>(bytes), bytes ? length : 0), c.key);
    CTestTable& table = *provider_.tables.back();
    EXPECT_EQ(table.buffersFreed, table.buffersMade);
    context->CloseFiles(u"Customer");
  }
}

TEST_F(ProviderFiles, AnXBaseSearchOnAFilteredKeyFindsTheFirstMatchingRecordInsideTheRange) {
  CDatabaseContext* context = nullptr;
  // The table's seek of 30 lands on the record of 10, outside the range.
  CTestTable& table = FilteredCustomers(context, u"XBase", 20, 40, {{10, 0, 30}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
  // From the row of 10 the engine has to go on to record 3 for the 30. For 35 the range holds no
  // such quantity, and the search must fail although 40 would be the next one.
  const struct {
    int32_t sought;
    bool found;
  } cases[] = {{30, true}, {35, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sought);
    CTypedValue value;
    value.SetInt32(c.sought);
    EXPECT_EQ(context->SeekFirstByValue(u"Customer", u"Quantity", &value, 0), c.found) << context->LastError().nCode;
    if (c.found) EXPECT_EQ(table.current, 3) << "on the record of 30";
  }
  EXPECT_EQ(table.buffersFreed, table.buffersMade);
}

TEST_F(ProviderFiles, AnXBaseSearchOfATextPrefixInsideTheRangeStartsFromTheRangesBound) {
  fixture::AnalysisSpec spec = Parts();
  spec.files[0].items[1].keyWord = kKeyWithDuplicates;
  // For XBase the table is sent the range's lower bound "ab" and lands on row 1, since it compares
  // just the first letter; the engine then goes on to "ac" in row 3. For MySQL the prefix itself
  // is sent and row 1, where that seek lands, is kept.
  const struct {
    const char16_t* provider;
    const char* sought;
    int64_t found;
  } cases[] = {{u"XBase", "ab", 3},
               // Any other table seeks the prefix and stands where its seek led.
               {u"MySQL", "ac", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sought);
    CDatabaseContext* context = pContextWith(spec);
    Connect(*context, c.provider);
    CTypedValue one, low, high, prefix;
    one.SetInt32(1);
    low.SetString(u"ab");
    high.SetString(u"az");
    prefix.SetString(u"ac");
    ASSERT_TRUE(context->SetItemValue(u"Customer", 1, -1, u"", one)) << context->LastError().nCode;
    CTestTable& table = *provider_.tables.back();
    table.rows = {{1, 0, 'a', "aa"}, {2, 0, 'a', "ab"}, {3, 0, 'a', "ac"}, {4, 0, 'b', "ba"}};
    std::u16string key;
    ASSERT_TRUE(context->SetFilterByValues(&key, u"Customer", u"Label", &low, &high, u""));
    EXPECT_TRUE(context->SearchByKey(u"Customer", u"Label", &prefix, true, 0x1000, true))
        << context->LastError().nCode;
    EXPECT_EQ(table.sought.substr(0, 2), c.sought);
    EXPECT_EQ(table.current, c.found);
    EXPECT_EQ(table.buffersFreed, table.buffersMade);
    context->CloseFiles(u"Customer");
  }
}

TEST_F(ProviderFiles, ASearchOnATextKeySendsTheTableTheTextWithoutItsPadding) {
  fixture::AnalysisSpec spec = Parts();
  spec.files[0].items[1].keyWord = kKeyWithDuplicates;
  CDatabaseContext* context = pContextWith(spec);
  Connect(*context, u"MySQL");
  CTypedValue one, sought;
  one.SetInt32(1);
  ASSERT_TRUE(context->SetItemValue(u"Customer", 1, -1, u"", one)) << context->LastError().nCode;
  CTestTable& table = *provider_.tables.back();
  table.rows = {{1, 0, 'a', "ab"}, {2, 0, 'a', "ac"}};
  // The label is 4 bytes long, so "ac" goes without the zeros that would fill it up, "abcdef" is
  // cut to "abcd", and an empty text is sent as no bytes at all.
  const struct {
    const char16_t* text;
    uint32_t options;
    const char* sent;
  } cases[] = {{u"ac", 0x1000, "ac"}, {u"ac", 0, "ac"}, {u"abcdef", 0x1000, "abcd"}, {u"", 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    sought.SetString(c.text);
    // The marker would remain if no seek reached the table, so the case with the empty text cannot
    // pass by accident.
    table.sought = "unset";
    context->SearchByKey(u"Customer", u"Label", &sought, true, c.options, true);
    EXPECT_EQ(table.sought, std::string(c.sent)) << "the text's own bytes, cut to the key";
  }
  context->CloseFiles(u"Customer");
}

TEST_F(ProviderFiles, AFiltersBoundsReachTheTableAsValuesOfTheKeysTypeAndAnXBaseTableKeepsNone) {
  // A MySQL table gets both bounds as numbers; raw key bytes would have been recorded as -2. For
  // XBase the table gets no call at all, so its fields keep their -1, which the later checks use
  // to tell the two cases apart.
  const struct {
    const char16_t* provider;
    const char* calls;
    int32_t low, high;
  } cases[] = {{u"MySQL", "bSetFilter 1 1", 20, 30}, {u"XBase", "", -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calls);
    CDatabaseContext* context = pContextWith(Parts());
    Connect(*context, c.provider);
    CTypedValue one, twenty, thirty;
    one.SetInt32(1);
    twenty.SetInt32(20);
    thirty.SetInt32(30);
    ASSERT_TRUE(context->SetItemValue(u"Customer", 1, -1, u"", one)) << context->LastError().nCode;
    CTestTable& table = *provider_.tables.back();
    Calls();
    std::u16string key;
    ASSERT_TRUE(context->SetFilterByValues(&key, u"Customer", u"Quantity", &twenty, &thirty, u""));
    // The engine answers for the filter it keeps; any other table for its own.
    EXPECT_EQ(key, c.low == -1 ? u"Quantity" : u"");
    std::string calls = Calls();
    // The 14 characters are "bSetFilter 1 1", the call with both bounds present, without whatever
    // follows in the log.
    EXPECT_EQ(calls.find("bSetFilter") == std::string::npos ? "" : calls.substr(calls.find("bSetFilter"), 14), c.calls);
    EXPECT_EQ(table.filterLow, c.low);
    EXPECT_EQ(table.filterHigh, c.high);
    // An XBase filter on an item that is no key is refused.
    CPhysicalFile* file = context->Core().pFindOpenDataSource(u"Customer")->pGetPhysicalFile();
    // Item 1, counted from 0, is the label, which Parts does not make a key. The engine can keep
    // an XBase range only on a key, hence the error 71027; for the other table the same call
    // raises nothing and the code is 0.
    const CItemDescription& label = *file->pGetDescription()->pGetItem(1);
    SKeyBrowse browse;
    const uint8_t bound[4] = {'a'};
    const int32_t code = Raised([&] { file->FilterRange(label, browse, bound, 4, nullptr, 0); }).nCode;
    EXPECT_EQ(code, c.low == -1 ? 71027 : 0);
    context->CloseFiles(u"Customer");
  }
}

}  // namespace
