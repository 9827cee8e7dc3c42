#pragma once
// CReferenceTable: the objects one serialisation meets, one entry each,
// with the reference id its stored form names it by. Writing: each
// structure, structure reference, class instance and object met. Reading:
// one entry per id met, with the places that wait for its object until the
// fix-up pass gives it to them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vm/types/valuetypes/ValueType.h"

class CClassDescription;
class CInstance;
class CMemberScope;

// Kinds of entries.
enum ERecordKind : uint32_t {
  kRecordUnknown = 0,
  kRecordStructure = 11,   // structure held by value
  kRecordStructRef = 12,   // structure reference
  kRecordInstance = 21,    // class instance
  kRecordObject = 31,      // object (code 111, 133, 4207)
};

// Flags of a written entry.
enum : uint32_t {
  kWrittenMarked = 0x10,
};

// A place that receives an entry's object once it is known.
struct SWaitingPlace {
  uint8_t* pStorage = nullptr;  // the structure data, or the 12-byte object slot
  CValueType type;              // declared type of the place (plain copy)
};

struct SObjectRecord {
  ERecordKind nKind = kRecordUnknown;
  // The instance, or the structure data (reading a structure reference:
  // the structure itself).
  void* pObject = nullptr;
  CMemberScope* pDescription = nullptr;  // class or structure description
  uint32_t nId = 0;
  bool bHeld = false;                    // reading: the entry holds a count on the object
  bool bMarked = false;                  // writing: flag 0x10 given
  std::vector<SWaitingPlace> places;     // reading: the places still waiting
};

// What the format of a run gives the table.
class IReferenceContext {
 public:
  // Whether an object met a second time is given its first entry again.
  virtual bool bRepeatAllowed() const noexcept = 0;
  // Gives a place the object (or null); false with the error set.
  virtual bool bFillPlace(const SWaitingPlace& place, CInstance* pInstance) noexcept = 0;
  // Whether the input holds the record of the entry with that index.
  virtual bool bHasEntry(size_t nIndex) noexcept = 0;
  // Steps to the entry's record and reads it, creating the object when no
  // place lent one; false with the error set.
  virtual bool bCheckEntry(SObjectRecord& entry) noexcept = 0;

 protected:
  ~IReferenceContext() = default;
};

// Receives an entry's object by its kind.
class IReferenceVisitor {
 public:
  // Kinds 11 and 12: the structure's data (pClass null); kind 21: the
  // instance's data and its class.
  virtual bool bVisitData(const SObjectRecord& entry, CClassDescription* pClass, const uint8_t* pData) noexcept = 0;
  // Kind 31: the object.
  virtual bool bVisitObject(const SObjectRecord& entry, CInstance* pObject) noexcept = 0;

 protected:
  ~IReferenceVisitor() = default;
};

class CReferenceTable {
 public:
  CReferenceTable() = default;
  ~CReferenceTable() { Clear(); }
  CReferenceTable(const CReferenceTable&) = delete;
  CReferenceTable& operator=(const CReferenceTable&) = delete;

  // Writing: the entry of an object already met (the same object, and for
  // kind 11 the same description) when the context allows a repeat, else
  // null; a new entry, whose id is the number of entries so far, for an
  // object not met yet.
  SObjectRecord* FindOrAddWrittenObject(IReferenceContext& context, ERecordKind nKind, void* pObject,
                                        CMemberScope* pSecond, uint32_t nFlags);
  // Writing: a new entry whatever was met before.
  SObjectRecord* pAddWrittenObject(ERecordKind nKind, void* pObject, CMemberScope* pSecond, uint32_t nFlags);

  // Reading: the entry of an id (made, with the ids before it, when new),
  // of that kind: an entry of no kind yet takes it (and the description
  // when one is given). Null when the id is nLimit or beyond, or when the
  // entry is of a kind that cannot serve this one: a structure held by
  // value has one place, a structure reference is shared only as one, and
  // class instances and objects serve each other.
  SObjectRecord* FindOrAddReferenceEntry(uint32_t nId, ERecordKind nKind, CMemberScope* pValue, uint32_t nLimit);
  // The same for a place that refers to the entry: the place is given the
  // object at once when the entry has it, else waits in the entry. Null
  // when the entry cannot be had or the place cannot take the object.
  SObjectRecord* FindOrAddReference(IReferenceContext& context, const SWaitingPlace& place, uint32_t nId,
                                    ERecordKind nKind, CMemberScope* pValue, uint32_t nLimit);
  // The entry takes the object (and the count given with it) and every
  // waiting place is filled with it; false at the first place that refuses.
  bool bResolveEntry(IReferenceContext& context, SObjectRecord& entry, CInstance* pObject,
                     CMemberScope* pDescription);
  // The fix-up pass: each entry whose record the input holds is read in
  // order (records beyond the entries are read as no place's); it stops at
  // the first failure.
  bool ResolveReferences(IReferenceContext& context);

  size_t nCount() const noexcept { return m_entries.size(); }
  bool bEmpty() const noexcept { return m_entries.empty(); }
  SObjectRecord& operator[](size_t nIndex) const noexcept { return *m_entries[nIndex]; }
  // Releases the counts the entries hold and forgets every entry.
  void Clear() noexcept;

 private:
  struct SKeyHash {
    size_t operator()(const std::pair<void*, CMemberScope*>& key) const noexcept {
      return std::hash<void*>()(key.first) * 31 + std::hash<void*>()(key.second);
    }
  };
  std::vector<std::unique_ptr<SObjectRecord>> m_entries;
  // Writing: the entry of each object met, by its index.
  std::unordered_map<std::pair<void*, CMemberScope*>, uint32_t, SKeyHash> m_written;
};

// Passes the entry's object to the visitor by its kind; true for an entry
// of no kind.
bool VisitReference(IReferenceVisitor& visitor, const SObjectRecord& entry);
