#pragma once
// The JSON reader: UTF-8 text into a tree of JSON values.
class CXError;
class IJsonValue;

// The root of the tree read from a zero-terminated UTF-8 text (one
// reference for the caller), or null with error 40129 on the error object
// (when one is given) when the text is not JSON.
IJsonValue* JsonParseText(const char* utf8Text, CXError* error) noexcept;
