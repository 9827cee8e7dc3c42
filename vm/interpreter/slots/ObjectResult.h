#pragma once
// How a method of the machine's types hands back an object: into the slot
// of its access record, as the result setters store a result of code 111,
// with a failure reported on the method's own error object.
class CXError;
class IObjectBase;
struct SAccessRecord;

// False with the error set when the object cannot be held (the slot then
// holds the null object); a null object is stored as the null object.
bool bGiveObjectResult(SAccessRecord* pAccess, IObjectBase* pObject, CXError* pError) noexcept;
