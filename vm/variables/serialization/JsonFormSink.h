#pragma once
// The own-form sink of the JSON serializer, shared by its writing and
// reading halves.
#include "common/values/CTypedValue.h"
#include "vm/variables/serialization/JsonOwnForm.h"
#include "vm/variables/serialization/JsonSerializer.h"
#include "vm/variables/serialization/SerializerInterfaces.h"

// The sink handed to an object that writes or reads its own form: the JSON
// writer in slot 4, the members being read in slot 5, and the table that
// writes one named member by its value's own code.
class CJsonSerializer::CFormSink final : public IOwnFormSink {
 public:
  explicit CFormSink(CJsonSerializer& owner, CVariantMember* pMembersRead = nullptr) noexcept
      : m_owner(owner), m_pMembersRead(pMembersRead), m_table(owner) {}
  uint32_t nLevel() noexcept override { return 2; }
  uint32_t nFormatId() noexcept override { return kFormatJson; }
  void* pSlot2(const void*, uint32_t) noexcept override { return this; }
  void* pSlot3(void*, void*) noexcept override { return this; }
  void* pWriter() noexcept override { return m_owner.m_pWriter; }
  void* pMembersRead() noexcept override { return m_pMembersRead; }
  uint32_t nOptions() noexcept override { return m_owner.nOptions(); }
  IJsonMemberTable* pTable() noexcept { return &m_table; }

 private:
  class CTable final : public IJsonMemberTable {
   public:
    explicit CTable(CJsonSerializer& owner) noexcept : m_owner(owner) {}
    uint32_t nLevel() noexcept override { return 1; }
    bool bWriteMember(const char16_t* pszName, const CTypedValue& value) noexcept override {
      m_owner.m_pWriter->WriteName(pszName ? pszName : u"");
      return m_owner.bWriteHeld(value);
    }
    bool bWriteElement(const CTypedValue& value) noexcept override {
      m_owner.m_pWriter->WriteSeparator();
      return m_owner.bWriteHeld(value);
    }

   private:
    CJsonSerializer& m_owner;
  };
  CJsonSerializer& m_owner;
  CVariantMember* m_pMembersRead;
  CTable m_table;
};
