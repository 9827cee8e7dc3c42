#pragma once
// CSerializer: what the binary, XML and JSON serializers share: the root
// value, the run's reference table (the objects met, with their ids, and the
// places that wait for one while reading) and description table (the
// classes met), the filling of places, and the two drivers of a run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vm/variables/serialization/DescriptionTable.h"
#include "vm/variables/serialization/ReferenceTable.h"
#include "vm/variables/serialization/SerializerInterfaces.h"
#include "vm/types/valuetypes/ValueType.h"

class CClassDescription;
class CExecContext;
class CInstance;
class CMemberScope;
class CXError;
class INamedType;
class IVariable;

// Option flags of a run; bits 0xff00 are the caller's choice of form.
enum : uint32_t {
  kSerializeBinary = 0x100,
  kSerializeXml = 0x200,
  kSerializeJson = 0x400,
};

// Finds the class a stored entry names; it never loads or initialises a
// component. Null (error set or not) when no class of that name is known.
class IClassResolver {
 public:
  virtual CClassDescription* pFindClass(const char16_t* pszShortName, const char16_t* pszQualifiedName,
                                        CXError* pError) noexcept = 0;

 protected:
  ~IClassResolver() = default;
};

class CSerializer : public ISerializer, public IReferenceContext {
 public:
  CSerializer(CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept;
  virtual ~CSerializer();
  CSerializer(const CSerializer&) = delete;
  CSerializer& operator=(const CSerializer&) = delete;

  // Writes the value held in storage of that type and hands the result to
  // the destination variable. Roots: arrays (34, 4130), structures (36),
  // class instances (37, 4133, 16421), associative arrays (62) and lists,
  // queues and stacks (113); anything else gives error 2602.
  bool bSerialize(const void* pStorage, const CValueType& type, IVariable* pDestination) noexcept;
  // Reads the source variable's bytes into storage of that type.
  bool bDeserialize(IVariable* pSource, void* pStorage, const CValueType& type) noexcept;
  // The same with a variable as the root, handed over through its own visit
  // operation: a plain value (its storage and type, accepted as above) or a
  // collection member of one instance (code 109).
  bool bSerializeVariable(IVariable* pRoot, IVariable* pDestination) noexcept;
  bool bDeserializeVariable(IVariable* pSource, IVariable* pRoot) noexcept;

  // Binary and JSON need no root name; the XML form keeps it.
  void SetRootName(const char16_t*) noexcept override {}
  // Keeps the root value when its type code can be serialized.
  uint32_t nAcceptRoot(const void* pStorage, const CValueType& type) noexcept override;
  // An instance handed over as a variable is the root as an object (code
  // 111), held with one count until the end of the run.
  uint32_t nAcceptObjectRoot(CInstance* pInstance) noexcept;

  void SetClassResolver(IClassResolver* pResolver) noexcept { m_pResolver = pResolver; }
  CXError* pError() const noexcept { return m_pError; }
  CExecContext* pContext() const noexcept { return m_pContext; }
  uint32_t nOptions() const noexcept { return m_nOptions; }

 protected:
  // Error 2602 for a root not accepted, unless the acceptance answered
  // kRootError with its own error set.
  bool bRefuseRoot(uint32_t nAnswer) noexcept;
  // Keeps the root without looking at its code (formats that take more roots).
  uint32_t nKeepRoot(const void* pStorage, const CValueType& type) noexcept;

  // Format operations.
  virtual bool bWriteRoot(const uint8_t* pStorage, const CValueType& type) noexcept = 0;
  virtual bool bReadRoot(uint8_t* pStorage, const CValueType& type) noexcept = 0;
  // A collection member of one instance as the root; refused (error 2602)
  // unless the format carries collection members.
  virtual bool bWriteMemberRoot(CInstance* pInstance, const struct CCollectionMember& member) noexcept;
  virtual bool bReadMemberRoot(CInstance* pInstance, const struct CCollectionMember& member) noexcept;

  // Makes the class that a stored entry names for a place declared with
  // pDeclared: the declared class itself, or one found by the resolver that
  // derives from it. Null with the error set otherwise.
  CClassDescription* pClassForEntry(const SClassEntry& entry, CClassDescription* pDeclared) noexcept;
  // Gives an object (or null) to a place: a class instance slot (the class
  // must be its declared one or derive from it), a variant (code 111 held)
  // or an object slot (the object must be of its declared type). False with
  // the error set.
  bool bFillPlace(const SWaitingPlace& place, CInstance* pInstance) noexcept override;
  // Formats without records after the root have none to read.
  bool bHasEntry(size_t) noexcept override { return false; }
  bool bCheckEntry(SObjectRecord&) noexcept override { return false; }
  // The class of an object named in the input: the held object's when its
  // class has that name (or no name is given), else the one the resolver
  // finds; it must be of the declared object type (or derive from a class
  // of that name) when one is given. Null with the error set otherwise.
  CClassDescription* pObjectClass(std::u16string_view name, INamedType* pType, CInstance* pHeld) noexcept;
  // The instance a record of that class rebuilds, with a new count: the
  // one the place holds when it is usable and of that class, else a new one.
  CInstance* pInstanceForPlace(CInstance* pHeld, CClassDescription* pClass) noexcept;

  CReferenceTable m_references;
  CDescriptionTable m_descriptions;

 private:
  void ReleaseRecords() noexcept;

  CExecContext* m_pContext;
  CXError* m_pError;
  uint32_t m_nOptions;
  IClassResolver* m_pResolver = nullptr;
  uint8_t* m_pRoot = nullptr;  // the accepted root's storage
  uint8_t m_rootObject[sizeof(void*)] = {};  // an object root, with its count
  CValueType m_rootType;
};

// Counts the nesting of one walk.
class CDepthGuard {
 public:
  explicit CDepthGuard(uint32_t& n) noexcept : m_n(++n) {}
  ~CDepthGuard() { --m_n; }
  CDepthGuard(const CDepthGuard&) = delete;
  CDepthGuard& operator=(const CDepthGuard&) = delete;
  bool bTooDeep(uint32_t nLimit) const noexcept { return m_n > nLimit; }

 private:
  uint32_t& m_n;
};

// Whether a type code (Null bit ignored) is accepted as the root of a run.
bool bIsSerializableRoot(uint16_t nCode) noexcept;
// Gives an array object its dimensions: set when it has none yet, else
// re-dimensioned (elements kept where they fit).
bool bShapeArray(class CArray* pArray, uint32_t nDimensions, const int32_t* pSizes, CExecContext* pContext,
                 CXError* pError) noexcept;
// The members of a scope that the walk writes in mode 0, in order.
std::vector<uint32_t> SerializedMembers(CMemberScope* pScope) noexcept;
// The name under which a member is written and matched: the text of its
// display annotation when it has one, else its own name.
std::u16string SerializedName(const class CVariableEntry& member);
