#pragma once
// The named character references of HTML 4.01 plus "apos", hashed into 130
// buckets by the sum of their lower-case names.
#include <cstddef>

inline constexpr unsigned kEntityBuckets = 130;

// One string per bucket: entries of ('0' + name length, four decimal digits of
// the code point, the lower-case name), one after another.
extern const char16_t* const EntityTable[kEntityBuckets];

// Looks up a reference name as written (1 to 9 ASCII units); 0 when unknown.
// A name that is held as a case pair resolves to the member written with the
// same letter case, else to the capitalised member.
int LookUpEntity(const char16_t* name, int length);
