#pragma once
// The event reader: a JSON text told to the caller's IJsonEvents in the
// text's order, without building a tree.
#include <cstdint>

#include "xml/json/JsonInterfaces.h"

// Checks the whole text first, so a text that is not JSON (error 40129 on
// the error object when one is given) sends no event at all; then sends
// every event, each container's count at its beginning. Answers a
// JsonEventsResult.
int32_t JsonReadEvents(const char* utf8Text, uint32_t length, IJsonEvents* events, CXError* error) noexcept;
