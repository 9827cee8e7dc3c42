#pragma once
// The summary of an error that the error display shows: where it happened
// (element, line, component), the file it names, its message and the
// system's message with its code, one line each.
#include <string>

class CXError;

std::u16string ErrorSummaryText(const CXError& error);
