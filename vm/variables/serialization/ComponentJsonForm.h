#pragma once
// The JSON form of the objects of a component's type whose record names
// routines that serialise an object and read it back: the object writes
// its own members into the JSON object the serializer opens, and fills
// itself from the members read.
#include "common/component/ObjectSerializer.h"
#include "vm/variables/serialization/JsonOwnForm.h"

class CComponentJsonForm final : public IOwnJsonForm {
 public:
  // The component's object an instance wraps (null for another instance).
  using ObjectOfInstance = void* (*)(CInstance* pInstance) noexcept;

  CComponentJsonForm(ObjectOfInstance pfnObjectOf, ObjectSerializeRoutine pfnWrite,
                     ObjectSerializeRoutine pfnRead) noexcept
      : m_pfnObjectOf(pfnObjectOf), m_pfnWrite(pfnWrite), m_pfnRead(pfnRead) {}
  // A routine that does nothing for JSON leaves the object not written
  // (error 2612) or not read (the run fails).
  uint32_t nWriteOwnForm(CInstance* pObject, IOwnFormSink* pSink, IJsonMemberTable* pTable,
                         CXError* pError) noexcept override;
  bool bReadOwnForm(CInstance* pObject, IOwnFormSink* pSink, CXError* pError) noexcept override;

 private:
  ObjectOfInstance m_pfnObjectOf;
  ObjectSerializeRoutine m_pfnWrite;
  ObjectSerializeRoutine m_pfnRead;
};
