#pragma once
// CMemberScope: the members and bases of a class or structure, with the
// lookups by name that honour access levels and walk the bases in order.
// The creator holds the first reference; each base link holds one on its base.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/NameKey.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/valuetypes/ValueType.h"

class CExecContext;
class CMemberScope;
class CXError;
class IInstanceHolder;

struct SBaseLink {
  CMemberScope* pBase = nullptr;  // one reference held
  uint32_t nOffset = 0;           // of the base part in the instance data
  uint8_t nAccess = 0;            // access of the derivation
};

class CMemberScope : public IValueTypeDescription {
 public:
  CMemberScope() noexcept = default;
  ~CMemberScope() override;

  // Value-type description answers: the instance size and the name.
  uint32_t nStorageSize() noexcept override { return m_nInstanceSize; }
  uint32_t nStorageSizeForModel(uint32_t, bool) noexcept override { return m_nInstanceSize; }
  bool Write(CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return false; }
  bool bRead(CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return false; }
  bool bNeedsSizedForm(uint16_t) noexcept override { return false; }
  bool WriteSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return false; }
  bool bReadSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*, uint32_t) noexcept override {
    return false;
  }
  bool bEqual(IValueTypeDescription* pOther) noexcept override { return pOther == this; }
  const char16_t* pszName() noexcept override { return m_name.c_str(); }

  const std::u16string& Name() const noexcept { return m_name; }
  void SetName(std::u16string name) { m_name = std::move(name); }
  const std::u16string& SecondName() const noexcept { return m_secondName; }
  void SetSecondNameFromName() { m_secondName = m_name; }

  uint64_t m_nCodeId = ~uint64_t(0);  // the class's own code element, -1 when none
  uint32_t m_nBasePartSize = 0;
  uint32_t m_nInstanceSize = 0;
  uint32_t m_nStaticSize = 0;
  CAttributeList* m_pAttributes = nullptr;  // owned

  std::vector<SBaseLink> m_bases;
  std::vector<CVariableEntry*> m_variables;  // entries owned by the scope
  std::vector<CPropertyEntry*> m_properties;
  std::vector<CMethodEntry*> m_methods;
  std::vector<CConstantEntry*> m_constants;
  std::vector<CNamedItemEntry*> m_namedItems;
  CMethodEntry* m_pConstructor = nullptr;
  CMethodEntry* m_pDestructor = nullptr;

  // Links a base at the offset (one reference taken) and adds its instance
  // size to this scope's instance size and base part size.
  bool AddBase(CMemberScope* pBase, uint8_t nAccess, uint32_t nOffset) noexcept;
  // Deletes every base link and entry; breaks cycles before the last release.
  virtual void Clear() noexcept;

  // Lookups with access: the own list first, then each base in order with
  // the access combined across the link. *pAccess becomes the member's
  // combined access. bByWrittenName first compares the names as written.
  CVariableEntry* pFindVariable(const CNameKey& key, uint8_t* pAccess, bool bByWrittenName) noexcept;
  CPropertyEntry* pFindProperty(const CNameKey& key, uint8_t* pAccess, uint8_t* pGetterAccess,
                                uint8_t* pSetterAccess, bool bByWrittenName) noexcept;
  CConstantEntry* pFindConstant(const CNameKey& key, uint8_t* pAccess, bool bByWrittenName) noexcept;
  CMethodEntry* pFindMethod(const CNameKey& key, uint8_t* pAccess) noexcept;
  // Named items by the key's lookup form or by number, with access.
  CNamedItemEntry* pFindNamedItem(const CNameKey& key, uint8_t* pAccess) noexcept;
  CNamedItemEntry* pFindNamedItemByNumber(uint32_t nNumber, uint8_t* pAccess) noexcept;

  // A variable whose mapped name (display-name attribute, else the name as
  // written; folded) equals the key's lookup form, in this scope or its
  // bases; *pOffset gets its offset from the start of this scope's data.
  CVariableEntry* pFindVariableByMappedName(const CNameKey& key, uint32_t* pOffset) noexcept;
  // The text of a member for users: its display-name attribute, else its
  // name as written; the class form gives the class's own.
  static std::u16string pEntryText(const CMemberEntry& entry);
  std::u16string pEntryText() const;

  // A variable by lookup name with its address: a static member's offset in
  // its declaring scope's static block, an instance member's offset from the
  // start of this scope's data (base parts and base links added).
  bool bFindVariable(const CNameKey& key, uint32_t* pAddress, CValueType* pType, CMemberScope** ppDeclaring,
                     const CAttributeList** ppAttributes) noexcept;
  // A property or method by lookup name in this scope or its bases, with the
  // declaring scope and the base offset accumulated on the way.
  CPropertyEntry* pFindPropertyDeep(const char16_t* pszLookup, CMemberScope** ppDeclaring,
                                    uint32_t* pOffset) noexcept;
  CMethodEntry* pFindMethodDeep(const char16_t* pszLookup, CMemberScope** ppDeclaring, uint32_t* pOffset) noexcept;
  // 1 for the scope itself, 1 + the depth through the first base that leads
  // to it, 0 when it is no ancestor.
  uint32_t nInheritanceDepth(const CMemberScope* pBase) const noexcept;

  // The storage of every non-static member in instance data, bases first
  // (a base part at data + its link's offset, a member at data + the base
  // part size + its offset; InstanceMembers.cpp). bInitMembers sets each up
  // by its value type, naming it "name#member", object slots with the flags
  // of their declaration; on failure the members set up are released again.
  // FreeMembers releases them; the holder (the instance whose members these
  // are) is handed to object slots, so a composed object gives its owner back.
  bool bInitMembers(uint8_t* pData, CExecContext* pContext, uint32_t nConstruction, const char16_t* pszName,
                    CXError* pError) noexcept;
  void FreeMembers(uint8_t* pData, CExecContext* pContext, IInstanceHolder* pHolder = nullptr) noexcept;
  // Whether every instance member, bases' included, is plain: it starts as
  // zero bytes and holds nothing to release (numbers, booleans,
  // characters), so its set-up is zeroing and its release nothing. The
  // answer is kept until members or bases change in any scope
  // (NoteMembersChanged) or a storage kind is registered.
  bool bAllMembersPlain() noexcept;
  // Called wherever members or bases are added or removed (the class
  // reader, AddBase, Clear, bAddMember of structures): every kept
  // plainness answer is worked out again.
  static void NoteMembersChanged() noexcept;

  // Own entries by exact lookup name, null when absent.
  CMethodEntry* pOwnMethod(std::u16string_view lookupName) const noexcept;
  CPropertyEntry* pOwnProperty(std::u16string_view lookupName) const noexcept;

 private:
  CVariableEntry* pLocateVariable(std::u16string_view lookup, uint32_t* pAddress,
                                  CMemberScope** ppDeclaring) noexcept;

  template <class Entry, class Match>
  Entry* pFindWithAccess(std::vector<Entry*> CMemberScope::*list, const Match& match, uint8_t* pAccess) noexcept;

  std::u16string m_name;
  std::u16string m_secondName;
  // bAllMembersPlain's answer (low bit) under the stamp it was worked out
  // for (the bits above); 0 answers "not plain", which is always safe.
  std::atomic<uint32_t> m_nPlainAnswer{0};
};
