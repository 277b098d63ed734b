// Fine: its own folder, downwards, the standard library.
#include "low/own.h"
#include <vector>

#include "base/bottom.h"
