#pragma once
// CMemoReference: the value of an object memo (type 30). It names the memo
// (item, file, the database context that opened the file, the record) and
// may carry the memo's bytes, a linked device file or an image object.
#include <cstdint>
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"

class CMemoReference final : public ICountedObject {
 public:
  enum : uint32_t {
    kDataGiven = 0x1,        // the inline data is the value to store
    kImageGiven = 0x10,      // an image object is the value to store
    kInlineData = 0x20,      // the inline data holds the memo's bytes
    kLinkedFile = 0x8000,    // the memo is the content of the named device file
  };

  // A new reference (one reference held by the caller); null without memory.
  static CMemoReference* pCreate() noexcept;
  void DeleteThis() noexcept override { delete this; }

  void SetItemName(const std::u16string& name) { m_itemName = name; }
  void SetFileName(const std::u16string& name) { m_fileName = name; }
  void SetContext(void* context) noexcept { m_context = context; }
  // The bytes become the inline data (flag kInlineData); false without memory.
  bool bSetInlineData(const uint8_t* bytes, uint32_t length) noexcept;
  // A linked device file: its path, content type and last write time.
  void SetLinkedFile(const std::u16string& path, uint8_t type, uint32_t time);
  void SetFlags(uint32_t flags) noexcept { m_flags = flags; }

  const std::u16string& ItemName() const noexcept { return m_itemName; }
  const std::u16string& FileName() const noexcept { return m_fileName; }
  void* pContext() const noexcept { return m_context; }
  int64_t llRecordNumber() const noexcept { return m_record; }
  const CRefString& InlineData() const noexcept { return m_data; }
  const std::u16string& LinkedPath() const noexcept { return m_linkedPath; }
  uint8_t nLinkedType() const noexcept { return m_linkedType; }
  uint32_t nLinkedTime() const noexcept { return m_linkedTime; }
  bool bHas(uint32_t flag) const noexcept { return (m_flags & flag) != 0; }

 private:
  CMemoReference() noexcept = default;
  ~CMemoReference() = default;
  std::u16string m_itemName, m_fileName, m_linkedPath;
  void* m_context = nullptr;
  int64_t m_record = -1;
  CRefString m_data;
  uint8_t m_linkedType = 0;
  uint32_t m_linkedTime = 0;
  uint32_t m_flags = 0;
};

// The memo reference a value of type 30 holds (null for any other value).
const CMemoReference* pMemoReferenceOf(const CTypedValue& value) noexcept;
// The value holds the reference (one more reference taken).
void SetMemoReference(CTypedValue& value, CMemoReference* reference) noexcept;
// A memo reference value becomes a byte string (28) of its inline data;
// any other value is left as it is. False without memory.
bool bMemoReferenceToBytes(CTypedValue& value) noexcept;
