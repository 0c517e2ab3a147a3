// Comparison of single-byte strings that ignores the case of ASCII letters only.
#pragma once

// 0 when a and b are equal ignoring the case of A-Z / a-z; otherwise the sign of the first
// difference of the lower-cased bytes, as unsigned characters.
int ascii_casecmp(const char *a, const char *b);
