// Counts heap allocations made through the global operator new of the benchmark program, so a
// benchmark can report how many a steady frame makes.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

}  // namespace bench
