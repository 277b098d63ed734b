// Fine: beside itself, found relative to the file.
#include "own.h"
