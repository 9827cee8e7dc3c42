#pragma once
// What a record image needs of the memo values that its memo slots hold
// and of the physical file that makes them. The memo files themselves
// belong to the local file engine; this is the interface through which a
// record buffer holds, copies, streams and sizes their values.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBinaryStream;
class CItemDescription;
class CRecordBuffer;
class IRecordMemo;

// The memo of a memo item in a record, read from its file when needed
// (null for none): how a key with a memo text part reads that part.
using KeyMemoReader = std::function<const IRecordMemo*(const CRecordBuffer& record, const CItemDescription& item)>;

// What an object memo keeps beside its bytes: the file it was taken from,
// a comment, its content type, an attribute word and the file's time.
struct SMemoDetails {
  std::u16string name;
  std::u16string comment;
  uint8_t typeCode = 3;
  uint32_t attributeWord = 0;
  uint32_t fileTime = 0;  // Unix time
};

class IRecordMemo {
 public:
  virtual void AddRef() noexcept = 0;
  virtual uint32_t Release() noexcept = 0;
  // Takes the other memo's value (deep: its bytes too).
  virtual bool bAssign(const IRecordMemo& other, bool deep) noexcept = 0;
  // A new memo with one use (deep: with its bytes), or null.
  virtual IRecordMemo* pClone(bool deep) const noexcept = 0;
  virtual uint32_t nMemorySize() const noexcept = 0;
  // The memo's stored form inside a record's stream form.
  virtual bool bWriteToStream(CBinaryStream& stream) const noexcept = 0;
  // The value's bytes and their count (null and 0 for none).
  virtual const uint8_t* pGetData(uint32_t* length) const noexcept = 0;
  // The bytes become the value.
  virtual void SetData(const uint8_t* bytes, uint32_t length) = 0;
  // A value still in its device file reads it now, raising what the read
  // cannot take; pGetData and bWriteToStream read it too, but quietly.
  virtual void LoadContent() const {}
  // Reads the value stored at a memo address of the memo file.
  virtual bool bLoadAt(int64_t address) = 0;
  // Whether the memo keeps details (text memos keep none), with them in *out.
  virtual bool bGetDetails(SMemoDetails* out) const {
    (void)out;
    return false;
  }
  // The details kept from now on; a memo that keeps none ignores them.
  virtual void SetDetails(const SMemoDetails& details) { (void)details; }
  // The value becomes the content of the device file the details name,
  // read from it when first needed and streamed from it when stored;
  // false for a memo that holds its content in memory only.
  virtual bool bLinkFile(const SMemoDetails& details) {
    (void)details;
    return false;
  }
  // The memo as the language describes it: six fields separated by tabs
  // (type, name, length, date, time, comment), or an empty text.
  virtual std::u16string DescribeMemo() const = 0;
  // The same fields for the content alone: its type and length.
  virtual std::u16string DescribeMemoContent() const = 0;

 protected:
  ~IRecordMemo() = default;
};

// The description of a memo known by its type and length alone: the
// type, two tabs, the length and three tabs; an empty text for length 0.
std::u16string DescribeMemoLength(const char16_t* type, uint32_t length);

// The data source side of a record image: the memo address of a slot in
// its current record.
class IMemoAddressSource {
 public:
  virtual int64_t llGetMemoAddress(int32_t slot) noexcept = 0;

 protected:
  ~IMemoAddressSource() = default;
};

// The physical file of a record image: it makes the memo of an item kind
// (text memo for kinds 12 and 21, object memo for 13) and reads a memo
// back from a record's stream form.
class IRecordFile {
 public:
  virtual IRecordMemo* pCreateMemo(uint32_t itemKind) noexcept = 0;
  virtual IRecordMemo* pReadMemo(CBinaryStream& stream) noexcept = 0;
  // The item's key bytes as the file keys them, taken from the record;
  // false for a file that keys with the engine's own key images.
  virtual bool bExtractKey(CRecordBuffer& /*record*/, const CItemDescription& /*item*/,
                           std::vector<uint8_t>& /*key*/) {
    return false;
  }

 protected:
  ~IRecordFile() = default;
};
