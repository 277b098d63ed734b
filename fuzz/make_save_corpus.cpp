// Writes the seed corpus of the save-file fuzzer: whole files made by the writer (named valid-*)
// and damaged copies of them (named damaged-*). Usage: make_save_corpus <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "persistence/install_key.h"
#include "persistence/nrbf_writer.h"
#include "persistence/save_file.h"
#include "persistence/saved_values.h"
#include "persistence/value_encryptor.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

persistence::SaveRecords Records(const persistence::ValueEncryptor& encryptor, int flags,
                                 int completed) {
  engine::Random random(7);
  persistence::SaveRecords records;
  records.cimiento =
      persistence::EncryptDecrypt(persistence::GenerarClave(random, "corpus-device"));
  persistence::ResetProgress(records, encryptor);
  for (int i = 0; i < flags; ++i)
    records.retosSuperados.push_back(encryptor.EncryptBool(i < completed));
  return records;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const persistence::ValueEncryptor encryptor;
  namespace save_file = persistence::save_file;

  const Bytes firstStart = save_file::Encode(Records(encryptor, 12, 0)).value();
  Put(folder, "valid-first-start.bin", firstStart);
  Put(folder, "valid-three-completed.bin", save_file::Encode(Records(encryptor, 12, 3)).value());
  Put(folder, "valid-no-challenges.bin", save_file::Encode(Records(encryptor, 0, 0)).value());

  // A 1.04 file: the records up to 11, without the (here empty) flag list a save appends.
  persistence::SaveRecords old = Records(encryptor, 0, 0);
  old.version = 1.04f;
  Bytes eleven = save_file::Encode(old).value();
  Bytes emptyList;
  (void)persistence::nrbf::WriteStringList(emptyList, {});
  eleven.resize(eleven.size() - emptyList.size());
  Put(folder, "valid-version-1.04.bin", eleven);

  // Values no build writes, which start-up must take all the same (an edited file, a list of
  // backgrounds that has become shorter).
  constexpr int kMax = std::numeric_limits<int>::max();
  const struct {
    const char* name;
    void (*edit)(persistence::SaveRecords&, const persistence::ValueEncryptor&);
  } unusual[] = {
      {"valid-background-9.bin", [](auto& r, auto& e) { r.fondoGuardado = e.EncryptInt(9); }},
      {"valid-background-minus-1.bin",
       [](auto& r, auto& e) { r.fondoGuardado = e.EncryptInt(-1); }},
      {"valid-unknown-theme.bin",
       [](auto& r, auto& e) { r.temaGuardado = e.EncryptText("Licorice"); }},
      {"valid-at-the-integer-limit.bin",
       [](auto& r, auto& e) {
         r.puntosGuardados = r.nivelesGuardados = r.nivelExperiencia = e.EncryptInt(kMax);
       }},
      {"valid-negative-total-and-level.bin",
       [](auto& r, auto& e) { r.puntosGuardados = r.nivelesGuardados = e.EncryptInt(-5); }},
  };
  for (const auto& u : unusual) {
    persistence::SaveRecords records = Records(encryptor, 12, 3);
    u.edit(records, encryptor);
    Put(folder, u.name, save_file::Encode(records).value());
  }

  Put(folder, "damaged-empty.bin", {});
  Put(folder, "damaged-truncated-in-record-3.bin",
      Bytes(firstStart.begin(), firstStart.begin() + 140));
  Put(folder, "damaged-truncated-before-last-byte.bin",
      Bytes(firstStart.begin(), firstStart.end() - 1));
  Bytes trailing = firstStart;
  trailing.push_back(0x0B);
  Put(folder, "damaged-trailing-byte.bin", trailing);
  Bytes wrongType = firstStart;
  wrongType[17] = 0x06;  // record 1's class record turned into a string record
  Put(folder, "damaged-record-type.bin", wrongType);
  Bytes huge = firstStart;
  huge[55 + 17 + 5] = 0xFF;  // record 2's string length now claims far more than the file holds
  Put(folder, "damaged-string-length.bin", huge);
  Bytes list;
  (void)persistence::nrbf::WriteStringList(list, Records(encryptor, 12, 0).retosSuperados);
  Bytes badList = firstStart;
  badList[firstStart.size() - list.size() + 17] =
      0x06;  // record 12's class record turned into a string
  Put(folder, "damaged-record-12.bin", badList);
  return 0;
}
