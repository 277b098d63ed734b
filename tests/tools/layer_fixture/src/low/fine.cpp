// Fine: its own folder, downwards, the standard library.
#include <vector>
#include "low/own.h"

#include "base/bottom.h"
