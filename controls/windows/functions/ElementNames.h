#pragma once
// The names of the library's language elements, and the error a language
// function raises when it is used on an object of a kind it does not take.
#include <cstdint>
#include <string>

class CField;
class CFunctionCall;
class ILanguageObject;

// The name of language element `element` of the library in the run's
// language (English for an English run, French otherwise); empty past the
// table's last element or for an element the library does not offer.
std::u16string GetLanguageElementName(uint32_t element);

// The name of the object's kind as errors show it (the message of its
// kind, "button" for a button); empty when it cannot be read.
std::u16string KindTextOf(ILanguageObject& object) noexcept;

// Raises 10416 on the call: the running element's name, the object's
// name, the name of its kind and the kind the element takes (a calendar).
void RaiseElementNotForObject(const CFunctionCall& call, CField* field) noexcept;
