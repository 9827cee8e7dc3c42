#pragma once
// The JSON service of the XML component as other deliverables see it: every
// interface below is called through its operations in declaration order (the
// order is the contract), each taking the interface pointer first.
#include <cstdint>

class CRefString;
class CTypedValue;
class CXError;
class IJsonArray;
class IJsonObject;
class IJsonVisitor;
class IJsonWriter;

// A member name with its comparison key (the name folded for case and
// accents). Operation 0 fills the key in when it is still null.
class JsonNameKey {
 public:
  virtual void FillKey() noexcept = 0;

  const char16_t* name = u"";     // never null
  const char16_t* key = nullptr;  // null until computed

 protected:
  ~JsonNameKey() = default;
};

// Results of the visitor's callbacks and of a walk.
enum JsonWalk : int32_t { kJsonStop = 0, kJsonDone = 1, kJsonDescend = 2, kJsonFailed = 3 };

class IJsonVisitor {
 public:
  virtual int32_t nVersion() noexcept = 0;                                       // 0: 1
  virtual int32_t nScalar(CTypedValue* value) noexcept = 0;                      // 1
  virtual int32_t nObject(IJsonObject* object) noexcept = 0;                     // 2
  virtual int32_t nMember(JsonNameKey* name, class IJsonValue* value) noexcept = 0;  // 3
  virtual int32_t nArray(IJsonArray* array) noexcept = 0;                        // 4
  virtual int32_t nElement(class IJsonValue* element) noexcept = 0;             // 5

 protected:
  ~IJsonVisitor() = default;
};

// Kinds of a JSON value.
enum JsonKind : int32_t { kJsonScalar = 0, kJsonObject = 1, kJsonArray = 2 };

class IJsonValue {
 public:
  virtual int32_t nVersion() noexcept = 0;                                  // 0: 1
  virtual int32_t AddRef() noexcept = 0;                                    // 1
  virtual int32_t Release() noexcept = 0;                                   // 2
  virtual int32_t nKind() noexcept = 0;                                     // 3
  // A scalar copied into the caller's value with its own type code (the
  // caller converts it toward the code it wants; a parsed null keeps its
  // null flag), or null when the value is a container or has no payload.
  virtual CTypedValue* pScalar(CTypedValue* out, uint16_t typeCode) noexcept = 0;  // 4
  virtual void SetScalar(const CTypedValue* value) noexcept = 0;            // 5
  // The members of an object (new reference) with their count in
  // memberCount (may be null), or null when the value is no object.
  virtual IJsonObject* pObject(int32_t* memberCount) noexcept = 0;          // 6
  virtual IJsonObject* pMakeObject() noexcept = 0;                          // 7: new reference
  virtual IJsonArray* pArray() noexcept = 0;                                // 8: new reference
  virtual IJsonArray* pMakeArray() noexcept = 0;                            // 9: new reference
  virtual int32_t nVisit(IJsonVisitor* visitor) noexcept = 0;               // 10
  virtual int32_t bToText(CRefString* out, CXError* error) noexcept = 0;    // 11
  virtual int32_t bIsNull() noexcept = 0;                                   // 12

 protected:
  ~IJsonValue() = default;
};

class IJsonObject {
 public:
  virtual int32_t nVersion() noexcept = 0;                                  // 0: 1
  virtual int32_t AddRef() noexcept = 0;                                    // 1
  virtual int32_t Release() noexcept = 0;                                   // 2
  virtual int32_t nCount() noexcept = 0;                                    // 3
  virtual const char16_t* pszNameAt(int32_t index) noexcept = 0;            // 4: borrowed
  virtual IJsonValue* pFind(JsonNameKey* key) noexcept = 0;                 // 5: new reference
  virtual IJsonValue* pValueAt(int32_t index) noexcept = 0;                 // 6: new reference
  virtual IJsonValue* pAddMember(const char16_t* name) noexcept = 0;        // 7: new reference
  virtual int32_t nVisitMembers(IJsonVisitor* visitor) noexcept = 0;        // 8

 protected:
  ~IJsonObject() = default;
};

class IJsonArray {
 public:
  virtual int32_t nVersion() noexcept = 0;                                  // 0: 1
  virtual int32_t AddRef() noexcept = 0;                                    // 1
  virtual int32_t Release() noexcept = 0;                                   // 2
  virtual int32_t nCount() noexcept = 0;                                    // 3
  virtual IJsonValue* pElementAt(int32_t index) noexcept = 0;               // 4: new reference
  virtual IJsonValue* pAppend() noexcept = 0;                               // 5: new reference
  virtual int32_t nVisitElements(IJsonVisitor* visitor) noexcept = 0;       // 6

 protected:
  ~IJsonArray() = default;
};

class IJsonWriter {
 public:
  virtual int32_t nVersion() noexcept = 0;                                  // 0: 2
  virtual int32_t AddRef() noexcept = 0;                                    // 1
  virtual int32_t Release() noexcept = 0;                                   // 2
  virtual int32_t bWriteValue(const CTypedValue* value) noexcept = 0;       // 3
  virtual int32_t nBeginObject() noexcept = 0;                              // 4: the saved flag
  virtual void WriteName(const char16_t* name) noexcept = 0;                // 5
  virtual void WriteNameString(const CRefString* name) noexcept = 0;        // 6
  virtual void EndObject(int32_t saved) noexcept = 0;                       // 7
  virtual int32_t nBeginArray() noexcept = 0;                               // 8: the saved flag
  virtual void WriteSeparator() noexcept = 0;                               // 9
  virtual void EndArray(int32_t saved) noexcept = 0;                        // 10
  virtual CRefString* pGetText(CRefString* out) noexcept = 0;               // 11
  virtual CXError* pGetError() noexcept = 0;                                // 12
  virtual int32_t bWriteString(const char16_t* text) noexcept = 0;          // 13
  virtual int32_t bWriteUInt64(uint64_t value) noexcept = 0;                // 14
  virtual int32_t bWriteInt64(int64_t value) noexcept = 0;                  // 15
  virtual int32_t bWriteUInt32(uint32_t value) noexcept = 0;                // 16
  virtual int32_t bWriteInt32(int32_t value) noexcept = 0;                  // 17

 protected:
  ~IJsonWriter() = default;
};

// The caller's side of a streaming read: what one JSON text holds, in the
// text's order. Each callback answers non-zero to go on, 0 to end the read.
// The counts are those of the whole container, known before its items.
class IJsonEvents {
 public:
  virtual int32_t nVersion() noexcept = 0;                                      // 0: 1
  virtual int32_t bBeginObject(int32_t memberCount) noexcept = 0;               // 1
  // Zero-terminated wide name of length characters (borrowed).
  virtual int32_t bMemberName(const char16_t* name, int32_t length) noexcept = 0;  // 2
  virtual int32_t bEndObject() noexcept = 0;                                    // 3
  virtual int32_t bBeginArray(int32_t elementCount) noexcept = 0;               // 4
  virtual int32_t bEndArray() noexcept = 0;                                     // 5
  // The typed value the tree reader would hold (borrowed; null carries the
  // null flag).
  virtual int32_t bScalar(CTypedValue* value) noexcept = 0;                     // 6

 protected:
  ~IJsonEvents() = default;
};

// Answers of a streaming read.
enum JsonEventsResult : int32_t {
  kJsonEventsUnreadable = -1,  // not JSON (no event sent) or out of memory: error 40129
  kJsonEventsStopped = 0,      // a callback ended the read
  kJsonEventsDone = 1,         // every event was sent
};

// Class 563: the factory. It has no reference count; operation 1 frees it.
class IJsonFactory {
 public:
  virtual int32_t nVersion() noexcept = 0;                                   // 0: 2
  virtual void Free() noexcept = 0;                                          // 1
  virtual IJsonValue* pParse(const char* utf8Text, CXError* error) noexcept = 0;  // 2
  virtual IJsonValue* pNewValue() noexcept = 0;                              // 3
  virtual IJsonWriter* pNewWriter(CXError* error) noexcept = 0;              // 4
  // Version 2: the events of a UTF-8 text of the given length (borrowed, no
  // terminating zero needed), once the whole text is known to be JSON.
  virtual int32_t nReadEvents(const char* utf8Text, uint32_t length, IJsonEvents* events,
                              CXError* error) noexcept = 0;                  // 5

 protected:
  ~IJsonFactory() = default;
};

// Errors of the JSON service.
constexpr uint32_t kErrJsonUnreadable = 40129;
constexpr uint32_t kErrJsonUnwritableType = 40130;
