#include "right/beside.h"
