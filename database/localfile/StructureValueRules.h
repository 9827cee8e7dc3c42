#pragma once
// The value an item carries into an item of another type when a file's
// structure changes. Texts that cannot be dates, and numbers that cannot be
// times, become the empty or zero value; time and date texts become the
// date-times and durations they spell; a duration gives its hours.
class CItemDescription;
class CTypedValue;

// Changes the value read from `from` before it is assigned to `to`; the
// assignment then converts it to the new item's type.
void AdaptValueToNewType(const CItemDescription& to, const CItemDescription& from, CTypedValue& value);
