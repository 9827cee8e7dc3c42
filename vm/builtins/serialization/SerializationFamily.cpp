#include "vm/builtins/serialization/SerializationFamily.h"

#include "vm/builtins/serialization/SerializationFunctions.h"

namespace {

const SBuiltinNameRow kNames[] = {
    {123, u"Sérialise", u"Serialize"},
    {124, u"Désérialise", u"Deserialize"},
    {324, u"VersJSON", u"ToJSON"},
};

// The variables are passed by reference: the handler receives their slots.
const SBuiltinSyntaxRow kSyntaxes[] = {
    {123, "-:[16458][16458]i", &SerializeVariable},
    {123, "-:[16458][16458]it", &SerializeVariable},
    {124, "i:[16458][16458]i", &DeserializeVariable},
    {324, "[19]:*", &ValueToJson},
    {325, "v:t", &JsonToValue},
};

}  // namespace

SBuiltinFamily SerializationFamily() noexcept { return {kNames, kSyntaxes}; }
