// The numeric formats of the on-screen counters.
#pragma once

#include <string>

// Whole number with at least `digits` digits, zero-padded; a minus sign goes before the padding
// (ZeroPadded(-10, 5) is "-00010").
std::string ZeroPadded(long long value, int digits);
// The same, written over `text` in its own storage: for a counter that changes every frame.
void WriteZeroPadded(std::string& text, long long value, int digits);

// Rounded to a whole number, halves away from zero, then zero-padded (59.6 with 3 is "060").
void WriteRoundedZeroPadded(std::string& text, float value, int digits);
