#pragma once
// Writing the value held in storage, with its value type, into a byte-buffer
// stream in the serializer's typed binary form.
class CBinaryStream;
class CValueType;
class CXError;
class IValueTypeContext;

// Writes the value type (CValueType::Write) and then the value as a tagged
// typed value record. Answers null on success, else a new error object (one
// reference, the caller releases it): codes without a typed-value form are
// refused as a conversion failure, a full stream as no memory.
CXError* WriteValueWithType(CBinaryStream& stream, const void* pStorage, const CValueType& type,
                            IValueTypeContext* pContext) noexcept;

// A new error object (one reference) for a stream that could not grow.
CXError* pNewStreamFullError() noexcept;
