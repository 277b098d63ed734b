#include "../high/top.h"
