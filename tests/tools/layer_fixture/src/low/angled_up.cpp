#include <high/top.h>
