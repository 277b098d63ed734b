// The save file "data.bin": twelve MS-NRBF streams back to back, one per record, rewritten whole
// at every save (through a temporary file, so a failed write leaves the old file as it was, and
// keeping the file it replaces as "data.bin.prev") and read once at start-up. The records hold
// the encrypted texts as they are; nothing here encrypts or decrypts.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/latest_file_writer.h"
#include "persistence/result.h"

namespace persistence {

inline constexpr float kFirstVersionWithRetos = 1.05f;  // files from this version on have record 12
inline constexpr float kUpgradedVersion = 1.06f;        // what an older file carries once upgraded
inline constexpr std::size_t kMaxSaveFileBytes = 4u << 20;

// The records in file order, named after the controller's saved fields.
struct SaveRecords {
  float version = kUpgradedVersion;
  std::string cimiento;          // the install key, scrambled
  std::string puntosGuardados;   // encrypted integer: the total score
  std::string nivelesGuardados;  // encrypted integer: the highest level reached
  bool soundsMute = false;
  bool musicMute = false;
  bool showTutorial = true;
  std::string nivelExperiencia;             // encrypted integer: the player level
  std::string puntosExperiencia;            // encrypted float: experience towards the next level
  std::string temaGuardado;                 // encrypted text: the theme name
  std::string fondoGuardado;                // encrypted integer: the background number
  std::vector<std::string> retosSuperados;  // encrypted booleans, in catalogue order

  bool operator==(const SaveRecords&) const = default;
};

struct DecodedSave {
  SaveRecords records;
  int recordCount = 12;  // 11: no flag list was read (retosSuperados is empty)
  // Why something after record 11 was lost (a missing or damaged flag list, a null flag, bytes
  // after the last record); empty for a whole file. Records 1 to 11 are sound either way.
  std::string damage;

  // A file older than 1.05 is upgraded by the caller: a fresh flag list (one false per
  // challenge) replaces retosSuperados and version becomes kUpgradedVersion; the save that
  // follows start-up then writes the upgraded file. Compared as 32-bit floats.
  bool NeedsUpgrade() const { return records.version < kFirstVersionWithRetos; }
};

namespace save_file {

// Fails only on a text that is not valid UTF-8 (the file could not be read back).
Result<std::vector<std::uint8_t>> Encode(const SaveRecords& records);

// Records 1 to 11 always; record 12 from version 1.05 on, and read if present below it. A fault
// in records 1 to 11 (a short file, a record of another type) is an error naming the record and
// the byte offset. Past them a fault loses only what follows, named in `damage`: a missing or
// unreadable flag list leaves retosSuperados empty, a null flag is read as an empty text, and
// bytes after the last record are left unread.
Result<DecodedSave> Decode(std::span<const std::uint8_t> bytes);

struct Loaded {
  enum class Status { Missing, Loaded, Damaged };
  Status status = Status::Missing;
  DecodedSave save;  // Loaded, possibly with save.damage
  std::string
      reason;  // Damaged: why the file cannot be used (unreadable, too large, Decode's error)
};

// "<path>.prev": the file that the last save replaced.
std::filesystem::path PreviousPath(const std::filesystem::path& path);

// Reads and decodes the file at `path`.
Loaded Load(const std::filesystem::path& path);

// Writes `records` to "<path>.tmp" (made from the file at PreviousPath when there is one), flushes
// it to the device, moves the file at `path` to PreviousPath and renames the temporary file to
// `path`, all before it returns. On any failure the old file is left as it was, the temporary file
// is removed (with it the previous copy it was made from), and the error says why.
Status Save(const std::filesystem::path& path, const SaveRecords& records);

// The game's saves, to one path again and again: each is encoded on the calling thread and
// written as Save does, on a writer thread where there is one (see engine::LatestFileWriter). It
// keeps the file names and the buffers, so a save allocates nothing once they have grown.
class Writer {
 public:
  explicit Writer(std::filesystem::path path, bool threaded = engine::kThreads);

  // Fails at once only when nothing could be encoded (and so nothing is written); the write's
  // own failure comes from TakeFailures.
  Status Save(const SaveRecords& records);
  void Wait() { file_.Wait(); }  // until every save handed over is on the device, or failed
  std::vector<std::string> TakeFailures() { return file_.TakeFailures(); }
  const std::filesystem::path& path() const { return file_.path(); }

 private:
  engine::LatestFileWriter file_;
  std::vector<std::uint8_t> bytes_;
};

// Moves a damaged file aside to "<name>.damaged-<UTC time, e.g. 20261224T001500Z>" in the same
// folder (with "-2", "-3", ... when that name is taken) and returns the new path; never deletes.
Result<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                       std::chrono::system_clock::time_point now);

// The same name, but the file is copied and stays in place: for a file still in use.
Result<std::filesystem::path> CopyAside(const std::filesystem::path& path,
                                        std::chrono::system_clock::time_point now);

}  // namespace save_file
}  // namespace persistence
