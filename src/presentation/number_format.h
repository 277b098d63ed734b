// How numbers read on screen: every counter, score and stage number alike, in plain decimal
// digits with a minus sign for a negative value and no leading zeros, so that the same number
// looks the same on every screen.
#pragma once

#include <string>

std::string WholeNumber(long long value);
// The same, written over `text` in its own storage: for a counter that changes every frame.
void WriteWholeNumber(std::string& text, long long value);

// Rounded to a whole number, halves away from zero (59.6 is "60", 0.5 is "1").
void WriteRoundedWholeNumber(std::string& text, float value);
