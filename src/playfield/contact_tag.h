// What the play field's contacts tell objects apart by: set on the objects by the scene assembly,
// compared by the cakes, the drops and the continue token.
#pragma once

#include <cstdint>

enum class ContactTag : std::uint8_t { Cake, Drop, CakeCollector, CreamCollector };
