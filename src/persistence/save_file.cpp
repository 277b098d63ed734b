#include "persistence/save_file.h"

#include <ctime>
#include <optional>

#include "engine/platform/durable_file.h"
#include "engine/platform/small_file.h"
#include "persistence/nrbf_reader.h"
#include "persistence/nrbf_writer.h"

namespace persistence::save_file {
namespace {

// In file order; used for error messages only.
constexpr const char* kRecordNames[] = {
    "version",           "cimiento",     "puntosGuardados", "nivelesGuardados",
    "soundsMute",        "musicMute",    "showTutorial",    "nivelExperiencia",
    "puntosExperiencia", "temaGuardado", "fondoGuardado",   "retosSuperados",
};

// Records count from 1, so record 12 is entry 11; a number outside 1 to 12 would read past the
// table.
std::string RecordName(int record) {
  return "record " + std::to_string(record) + " (" + kRecordNames[record - 1] + ")";
}

// Reads the records in order and keeps the first fault.
class RecordReader {
 public:
  explicit RecordReader(std::span<const std::uint8_t> bytes) : reader_(bytes) {}

  // The member pointer picks the kind of stream expected next, and T follows from its return type.
  template <class T, class Field>
  void Read(Result<T> (nrbf::Reader::*read)(), Field& field) {
    const int record = next_++;
    // After a failed stream the reader's position means nothing, so later calls leave their fields
    // at the defaults.
    if (error_) return;
    if (reader_.AtEnd()) {
      error_ = "the file ends before " + RecordName(record);
      return;
    }
    Result<T> value = (reader_.*read)();
    if (!value) {
      error_ = RecordName(record) + ": " + value.error();
      return;
    }
    // Reached on success only; a failed read never changes the field.
    field = std::move(value).value();
  }

  nrbf::Reader& reader() { return reader_; }
  const std::optional<std::string>& error() const { return error_; }

 private:
  nrbf::Reader reader_;
  int next_ = 1;
  std::optional<std::string> error_;
};

// Writes the records in order, after what `bytes` holds, and keeps the first fault.
class RecordWriter {
 public:
  explicit RecordWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  void Single(float value) {
    // These two kinds cannot fail but still count, otherwise a bad cimiento would be reported as
    // record 1 instead of record 2.
    ++next_;
    nrbf::WriteSingle(bytes_, value);
  }
  void Boolean(bool value) {
    ++next_;
    nrbf::WriteBoolean(bytes_, value);
  }
  void Text(const std::string& text) { Check(nrbf::WriteString(bytes_, text)); }
  void List(const std::vector<std::string>& items) { Check(nrbf::WriteStringList(bytes_, items)); }

  const std::optional<std::string>& error() const { return error_; }

 private:
  // Writing goes on after a fault, so the bytes are then incomplete and the caller must drop them
  // when error() is set.
  void Check(const Status& written) {
    const int record = next_++;
    if (!written && !error_) error_ = RecordName(record) + ": " + written.error();
  }

  std::vector<std::uint8_t>& bytes_;
  int next_ = 1;
  std::optional<std::string> error_;
};

// Whole seconds only: two calls within one second give the same stamp. The text has 16 characters
// for a four-digit year, well within the buffer.
std::string UtcStamp(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

Result<std::filesystem::path> Aside(const std::filesystem::path& path,
                                    std::chrono::system_clock::time_point now, engine::Aside how) {
  engine::AsideResult aside = engine::SetAside(path, UtcStamp(now), how);
  if (!aside) return Error{std::move(aside.error)};
  return std::move(aside.path);
}

// On failure `bytes` keeps the records that did encode.
Status EncodeInto(const SaveRecords& r, std::vector<std::uint8_t>& bytes) {
  RecordWriter out(bytes);
  out.Single(r.version);
  out.Text(r.cimiento);
  out.Text(r.puntosGuardados);
  out.Text(r.nivelesGuardados);
  out.Boolean(r.soundsMute);
  out.Boolean(r.musicMute);
  out.Boolean(r.showTutorial);
  out.Text(r.nivelExperiencia);
  out.Text(r.puntosExperiencia);
  out.Text(r.temaGuardado);
  out.Text(r.fondoGuardado);
  out.List(r.retosSuperados);
  if (out.error()) return Error{*out.error()};
  return {};
}

}  // namespace

Result<std::vector<std::uint8_t>> Encode(const SaveRecords& records) {
  std::vector<std::uint8_t> bytes;
  if (Status encoded = EncodeInto(records, bytes); !encoded) return Error{encoded.error()};
  return bytes;
}

Result<DecodedSave> Decode(std::span<const std::uint8_t> bytes) {
  DecodedSave save;
  SaveRecords& r = save.records;
  RecordReader in(bytes);
  in.Read(&nrbf::Reader::ReadSingle, r.version);
  in.Read(&nrbf::Reader::ReadString, r.cimiento);
  in.Read(&nrbf::Reader::ReadString, r.puntosGuardados);
  in.Read(&nrbf::Reader::ReadString, r.nivelesGuardados);
  in.Read(&nrbf::Reader::ReadBoolean, r.soundsMute);
  in.Read(&nrbf::Reader::ReadBoolean, r.musicMute);
  in.Read(&nrbf::Reader::ReadBoolean, r.showTutorial);
  in.Read(&nrbf::Reader::ReadString, r.nivelExperiencia);
  in.Read(&nrbf::Reader::ReadString, r.puntosExperiencia);
  in.Read(&nrbf::Reader::ReadString, r.temaGuardado);
  in.Read(&nrbf::Reader::ReadString, r.fondoGuardado);
  // One check covers all eleven reads; nothing partly decoded is returned.
  if (in.error()) return Error{*in.error()};

  // Below 1.05 the file has no flag list; a save of such a version still writes one. From here
  // on a fault costs the flags at most, never the numbers read above.
  save.recordCount = 11;
  // From 1.05 on the list is required, so a file ending here gets the "ends before record 12"
  // fault. An older file is asked for it only when bytes remain. A NaN version compares as not
  // older and therefore needs the list too.
  if (!save.NeedsUpgrade() || !in.reader().AtEnd()) {
    nrbf::StringList flags;
    // Read into a local, so a fault leaves retosSuperados empty and recordCount at 11.
    in.Read(&nrbf::Reader::ReadStringList, flags);
    if (in.error()) {
      save.damage = *in.error();
      return save;  // the position after a failed stream is unknown: nothing further is read
    }
    for (std::size_t i = 0; i < flags.size(); ++i) {
      // Only the first null is named, but each one still adds an empty text below, which keeps the
      // later flags at their own index.
      if (!flags[i] && save.damage.empty()) {
        save.damage = RecordName(12) + ": flag " + std::to_string(i) + " is null";
      }
      r.retosSuperados.push_back(std::move(flags[i]).value_or(""));
    }
    save.recordCount = 12;
  }
  if (!in.reader().AtEnd()) {
    // A null flag may already be noted; both reasons are kept, joined by a semicolon.
    if (!save.damage.empty()) save.damage += "; ";
    save.damage += "byte " + std::to_string(in.reader().offset()) + ": bytes after the last record";
  }
  return save;
}

std::filesystem::path PreviousPath(const std::filesystem::path& path) {
  std::filesystem::path previous = path;
  // += appends to the name itself, where /= would start a new path component.
  previous += ".prev";
  return previous;
}

Loaded Load(const std::filesystem::path& path) {
  Loaded loaded;
  engine::SmallFile file = engine::ReadSmallFile(path, kMaxSaveFileBytes);
  if (file.status == engine::SmallFile::Status::Missing) return loaded;
  std::string failure = std::move(file.error);
  if (file.status == engine::SmallFile::Status::Read) {
    Result<DecodedSave> decoded = Decode(engine::BytesOf(file.bytes));
    if (decoded) {
      loaded.status = Loaded::Status::Loaded;
      loaded.save = std::move(decoded).value();
      return loaded;
    }
    failure = decoded.error();
  }
  loaded.status = Loaded::Status::Damaged;
  loaded.reason = std::move(failure);
  return loaded;
}

// `path` is not moved into the replacer: PreviousPath reads it in the same expression, and the
// order in which arguments are evaluated is not fixed.
Writer::Writer(std::filesystem::path path, bool threaded)
    : file_(engine::FileReplacer(path, {.previous = PreviousPath(path), .ownerOnly = false}),
            threaded) {}

Status Writer::Save(const SaveRecords& records) {
  // Drops what the last save left, including a partial encoding after a failure, but keeps the
  // capacity.
  bytes_.clear();
  if (Status encoded = EncodeInto(records, bytes_); !encoded) {
    return Error{"nothing written: " + encoded.error()};
  }
  file_.Write(bytes_);
  return {};
}

Status Save(const std::filesystem::path& path, const SaveRecords& records) {
  // Encoding comes first, so a text that is refused leaves the files on disk untouched.
  Result<std::vector<std::uint8_t>> bytes = Encode(records);
  if (!bytes) return Error{"nothing written: " + bytes.error()};
  return StatusOf(
      engine::ReplaceFile(path, *bytes, {.previous = PreviousPath(path), .ownerOnly = false}));
}

Result<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                       std::chrono::system_clock::time_point now) {
  return Aside(path, now, engine::Aside::Move);
}

Result<std::filesystem::path> CopyAside(const std::filesystem::path& path,
                                        std::chrono::system_clock::time_point now) {
  return Aside(path, now, engine::Aside::Copy);
}

}  // namespace persistence::save_file
