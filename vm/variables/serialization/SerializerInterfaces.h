#pragma once
// The interfaces through which values are walked into a serializer and read
// back from it. Every format (binary, XML, JSON) implements the same slots
// in the same order, so the value classes and the member walks never know
// which format they feed. Slots answer false (or null) on failure after
// setting the serializer's error object.
#include <cstdint>

class CMemberScope;
class CValueType;
class CXError;
class IVariable;
class ISerializer;

// Format ids answered by IObjectWriter::nFormatId and IOwnFormSink::nFormatId.
enum : uint32_t {
  kFormatXml = 1,
  kFormatBinary = 2,
  kFormatJson = 3,
};

// Answers of IObjectWriter::nWriteOwnForm and of the objects' own form.
enum : uint32_t {
  kOwnFormWritten = 0,
  kOwnFormNotDone = 1,
  kOwnFormFailed = 2,
};

// Answers of the root acceptance.
enum : uint32_t {
  kRootStored = 1,
  kRootNotSerializable = 2,
  kRootError = 3,
};

// What a root value offers the drivers: it walks itself into the
// serializer, or fills itself from it. Counted; the root keeps one count.
class ISerializable {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  virtual bool bWriteTo(ISerializer* pSerializer, uint32_t nFlags) noexcept = 0;
  virtual bool bReadFrom(ISerializer* pSerializer, uint32_t nFlags) noexcept = 0;

 protected:
  ~ISerializable() = default;
};

// The structure walk: begin instance, begin body, one base part per base
// class, after the bases, one call per kept member, end body, end instance.
// Modes: 0 every member, 1 attribute members only, 2 the others.
class IMemberWriter {
 public:
  virtual bool bBeginInstance(CMemberScope* pScope, const uint8_t* pData, uint32_t nMode) noexcept = 0;  // 0
  virtual void EndInstance(CMemberScope* pScope) noexcept = 0;                                           // 1
  virtual bool bBeginBody(CMemberScope* pScope, const uint8_t* pData, uint32_t nMode) noexcept = 0;      // 2
  virtual bool bBasePart(CMemberScope* pBase, const uint8_t* pData, uint32_t nMode) noexcept = 0;        // 3
  virtual bool bAfterBases(CMemberScope* pScope) noexcept = 0;                                           // 4
  virtual bool bMember(CMemberScope* pScope, uint32_t nIndex, const uint8_t* pData) noexcept = 0;        // 5
  virtual void EndBody(CMemberScope* pScope) noexcept = 0;                                               // 6

 protected:
  ~IMemberWriter() = default;
};

// The object walk: format id; own form, else begin object, begin members
// (a saved state), each kept member, members done, each kept collection
// member, end members with the saved state, end object.
class IObjectWriter {
 public:
  virtual uint32_t nFormatId() noexcept = 0;                                                            // 0
  virtual uint32_t nWriteOwnForm(void* pObject) noexcept = 0;                                           // 1
  virtual bool bBeginObject(CMemberScope* pScope) noexcept = 0;                                         // 2
  virtual bool bBeginMembers(CMemberScope* pScope, void** ppSaved, uint32_t nFlags) noexcept = 0;       // 3
  virtual bool bMember(CMemberScope* pScope, uint32_t nIndex, void* pObject) noexcept = 0;              // 4
  virtual void MembersDone() noexcept = 0;                                                              // 5
  virtual bool bCollectionMember(CMemberScope* pScope, uint32_t nIndex, void* pObject) noexcept = 0;    // 6
  virtual void EndMembers(CMemberScope* pScope, void* pSaved, uint32_t nFlags) noexcept = 0;            // 7
  virtual void EndObject() noexcept = 0;                                                                // 8
  // Whether the member record (its flag byte) is kept: bit 1.
  virtual bool bKeepMember(uint8_t nMemberFlags) noexcept = 0;                                          // 9
  virtual bool bKeepCollectionMember(uint8_t nMemberFlags) noexcept = 0;                                // 10

 protected:
  ~IObjectWriter() = default;
};

// Handed to objects that write or read their own form. Slots 2-5 mean what
// each format gives them: XML appends raw bytes (2) and forwards to the
// current node (3); JSON answers the sink itself (2, 3), its writer (4) and
// the members of the JSON object being read (5).
class IOwnFormSink {
 public:
  virtual uint32_t nLevel() noexcept = 0;                              // 0: 2
  virtual uint32_t nFormatId() noexcept = 0;                           // 1
  virtual void* pSlot2(const void* pData, uint32_t nLength) noexcept = 0;  // 2
  virtual void* pSlot3(void* pFirst, void* pSecond) noexcept = 0;     // 3
  virtual void* pWriter() noexcept = 0;                                // 4
  virtual void* pMembersRead() noexcept = 0;                           // 5
  virtual uint32_t nOptions() noexcept = 0;                            // 6

 protected:
  ~IOwnFormSink() = default;
};

// The serializer's own table as the drivers use it: the root name, the
// acceptance of the root, the two ends of a run, the repeat rule and the
// record loops. Slot numbers follow the shared order of the formats.
class ISerializer {
 public:
  virtual void SetRootName(const char16_t* pszName) noexcept = 0;  // 0
  // 1-14: the type visitor's acceptance of the root (kRoot* answers).
  virtual uint32_t nAcceptRoot(const void* pStorage, const CValueType& type) noexcept = 0;
  virtual bool bWriteOutput(IVariable* pDestination) noexcept = 0;  // 15
  virtual bool bReadInput(IVariable* pSource) noexcept = 0;         // 16
  // 20: whether an object met a second time may be written again.
  virtual bool bRepeatAllowed() const noexcept = 0;
  virtual bool bResolvePending() noexcept = 0;       // 39
  virtual bool bWritePendingRecords() noexcept = 0;  // 42

 protected:
  ~ISerializer() = default;
};
