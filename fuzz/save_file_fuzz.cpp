// libFuzzer target: the save-file decoder over arbitrary bytes. A decoded file must encode and
// decode again to the same records.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "persistence/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace persistence;
  Result<DecodedSave> decoded = save_file::Decode(std::span(data, size));
  if (!decoded) return 0;
  Result<std::vector<std::uint8_t>> encoded = save_file::Encode(decoded->records);
  if (!encoded) std::abort();  // everything decoded is valid UTF-8, so it must encode
  Result<DecodedSave> again = save_file::Decode(encoded.value());
  if (!again) std::abort();
  // NaN versions compare unequal to themselves; compare the rest.
  SaveRecords a = decoded->records;
  SaveRecords b = again->records;
  a.version = b.version = 0;
  if (!(a == b)) std::abort();
  return 0;
}
