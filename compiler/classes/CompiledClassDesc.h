#pragma once
// CCompiledClassDesc: the description of a class or structure the compiler
// compiles: its name, bases, data members, methods, constants and
// properties with their types, offsets and attribute lists, and the writer
// of the stream form that the machine's class reader reads back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "compiler/attributes/AttributeListForm.h"
#include "compiler/types/CompiledType.h"

class CBinaryStream;
class CCompiledClassDesc;

// Gives the name a class is written under in a reference or a base entry.
class IClassNameProvider {
 public:
  virtual std::u16string ClassName(const CCompiledClassDesc& desc) = 0;

 protected:
  ~IClassNameProvider() = default;
};

struct SClassBaseEntry {
  std::shared_ptr<CCompiledClassDesc> base;  // holds one use of the base
  uint32_t offset = 0;
  uint8_t flags = 0;
};

struct SClassMemberEntry {
  static constexpr uint8_t kShared = 0x40;  // one value for all instances
  std::u16string name;
  std::u16string key;
  uint8_t flags = 0;
  AttributeValues attributes;
  CCompiledType type;
  uint32_t offset = 0;
};

struct SClassPropertyEntry {
  std::u16string name;
  std::u16string key;
  CCompiledType type;
  uint8_t getterAccess = 2;
  uint8_t setterAccess = 2;
  uint32_t values[2] = {};
  uint32_t extra = 0;
  AttributeValues attributes;
};

struct SMethodOverloadRecord {
  uint32_t values[3] = {};
};

struct SClassMethodEntry {
  static constexpr uint32_t kConstructorWord = 9u << 16;
  static constexpr uint32_t kDestructorWord = 10u << 16;
  std::u16string name;
  std::u16string key;
  uint8_t flags = 0;
  uint32_t values[2] = {};
  uint32_t methodWord = 0;
  AttributeValues attributes;
  std::vector<SMethodOverloadRecord> overloads;
};

struct SClassConstantEntry {
  std::u16string name;
  uint8_t flags = 0;
  CTypedValue value;
};

class CCompiledClassDesc {
 public:
  enum : uint32_t { kMemberDeclared = 1, kWriting = 2 };

  explicit CCompiledClassDesc(std::u16string name = {});
  // Leaves the derived-class lists of its bases.
  ~CCompiledClassDesc();
  CCompiledClassDesc(const CCompiledClassDesc&) = delete;
  CCompiledClassDesc& operator=(const CCompiledClassDesc&) = delete;

  // Writes the stream form; nothing while the description is being written
  // (a class that reaches itself through its members).
  void WriteDescription(CBinaryStream& stream, IClassNameProvider* names) noexcept;
  // Always false: a value type naming the class is written with its code
  // and the full stream form, never in the extended form.
  bool bHasExtra(uint16_t code) const noexcept;
  // The 32-bit value 1 and the class's name from the provider.
  static void WriteReference(const CCompiledClassDesc& desc, CBinaryStream& stream, IClassNameProvider* names) noexcept;
  // The display name rebuilt from the class name; empty when none.
  const char16_t* pszGetDisplayName();
  // Makes this class derive from base at the offset: this class joins the
  // base's derived classes, the base entry holds a use of the base, and
  // the base's instance size adds to both size words.
  void AddBaseClass(const std::shared_ptr<CCompiledClassDesc>& base, uint8_t flags, uint32_t offset);
  // Declares a data member at the member offset and advances it; answers
  // the type's storage size. The member takes the list's values, or none
  // without a list.
  uint32_t nDeclareDataMember(const std::u16string& key, const CCompiledType& type,
                              const AttributeValues* attributeList);
  // Declares a data member of a structure of that storage size: the
  // members lie one after the other, each at a multiple of 4 bytes, as the
  // machine lays a structure out.
  void DeclareStructureMember(const std::u16string& key, const CCompiledType& type,
                              const AttributeValues* attributeList, uint32_t size);

  const std::u16string& Name() const noexcept { return m_name; }
  uint32_t nInstanceSize() const noexcept { return m_instanceSize; }
  uint32_t nSecondSize() const noexcept { return m_secondSize; }
  uint32_t nState() const noexcept { return m_state; }
  uint32_t nMemberOffset() const noexcept { return m_memberOffset; }
  const std::vector<CCompiledClassDesc*>& DerivedClasses() const noexcept { return m_derived; }
  const std::vector<SClassBaseEntry>& Bases() const noexcept { return m_bases; }
  const std::vector<SClassMemberEntry>& Members() const noexcept { return m_members; }

  uint64_t classId = 0;
  AttributeValues attributes;
  std::vector<SClassMethodEntry> methods;
  std::vector<SClassConstantEntry> constants;
  std::vector<SClassPropertyEntry> properties;

 private:
  void WriteSections(CBinaryStream& stream, IClassNameProvider* names) noexcept;

  std::u16string m_name;
  std::u16string m_displayName;
  uint32_t m_instanceSize = 0;
  uint32_t m_secondSize = 0;
  uint32_t m_state = 0;
  std::vector<CCompiledClassDesc*> m_derived;
  std::vector<SClassBaseEntry> m_bases;
  std::vector<SClassMemberEntry> m_members;
  uint32_t m_memberOffset = 0;
};

// The class itself when its name is the key, else the first match depth
// first among its bases in list order; the access flags take each crossed
// base entry's flags. Null when none matches.
CCompiledClassDesc* pFindBaseByName(CCompiledClassDesc& desc, const std::u16string& key, uint8_t* access) noexcept;
// The data member of that name (case and accents ignored) of the class,
// else the first one found in its bases in order, depth first; or null.
const SClassMemberEntry* pFindClassMember(const CCompiledClassDesc& desc, const std::u16string& name) noexcept;
// Whether the class or one of its bases has a method of that name.
bool bHasClassMethod(const CCompiledClassDesc& desc, const std::u16string& name) noexcept;
// Whether base is the class or one of its bases; *offset is the sum of the
// base offsets along the first path found depth first.
bool bBaseClassOffset(const CCompiledClassDesc& desc, const CCompiledClassDesc& base, uint32_t* offset) noexcept;
