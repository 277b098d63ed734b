/*
 * Checks the save codec in memory, then the save file on disk. FirstStart builds a full set of
 * records, Encode turns it into bytes, and the codec tests shorten or alter those bytes before
 * Decode sees them, so an expected error or damage text belongs to one known change. The
 * SaveFileStore tests run Save, Load, Writer, SetAside and CopyAside in a fresh temporary folder
 * and compare whole file contents and folder listings. Encrypted values are compared as stored
 * text, so a test keeps the records it wrote instead of building them again.
 */
#include "persistence/save_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "persistence/bytes.h"
#include "persistence/install_key.h"
#include "persistence/nrbf_writer.h"
#include "persistence/saved_values.h"
#include "persistence/value_encryptor.h"
#include "support/scratch_folder.h"

namespace persistence {
namespace {

namespace fs = std::filesystem;
using support::Contents;
using support::Put;
using test::Bytes;

// Built on first use and then shared, so what FirstStart encrypts can be decrypted later in a test
// with the same key.
const ValueEncryptor& Encryptor() {
  static const ValueEncryptor encryptor("0123456789abcdef");
  return encryptor;
}

// What the first start of a game with `challenges` challenges writes.
SaveRecords FirstStart(int challenges) {
  // The fixed seed makes the generator start from the same state on each call. The encrypted
  // values still differ between calls, because each encryption draws a fresh IV.
  engine::Random random(42);
  SaveRecords records;
  records.version = 1.06f;
  records.cimiento = EncryptDecrypt(GenerarClave(random, "device-1"));
  ResetProgress(records, Encryptor());
  // One separately encrypted flag per challenge. With 0 challenges the list stays empty, but
  // Encode still writes it as record 12.
  for (int i = 0; i < challenges; ++i)
    records.retosSuperados.push_back(Encryptor().EncryptBool(false));
  return records;
}

// The bytes of a file with only records 1 to 11: a save's file minus its (empty) flag list.
Bytes ElevenRecords(SaveRecords records) {
  // The list must be empty before encoding: only then does the file end in exactly the bytes of
  // emptyList, and cutting that many bytes leaves the end of record 11. The parameter is a copy,
  // so the caller keeps its flags.
  records.retosSuperados.clear();
  Bytes bytes = save_file::Encode(records).value();
  Bytes emptyList;
  // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns void.
  EXPECT_TRUE(nrbf::WriteStringList(emptyList, {}).ok());
  bytes.resize(bytes.size() - emptyList.size());
  return bytes;
}

TEST(SaveFileCodec, FirstStartRecordsRoundTrip) {
  const SaveRecords written = FirstStart(12);
  const Bytes bytes = save_file::Encode(written).value();
  Result<DecodedSave> read = save_file::Decode(bytes);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->recordCount, 12);
  EXPECT_FALSE(read->NeedsUpgrade());
  // Compares the encrypted texts as they are stored. The decryptions below then show that those
  // texts hold the starting values.
  EXPECT_EQ(read->records, written);

  const SaveRecords& r = read->records;
  const ValueEncryptor& e = Encryptor();
  EXPECT_EQ(r.version, 1.06f);
  EXPECT_EQ(e.DecryptInt(r.puntosGuardados).value(), 0);
  EXPECT_EQ(e.DecryptInt(r.nivelesGuardados).value(), 0);
  EXPECT_EQ(e.DecryptInt(r.nivelExperiencia).value(), 0);
  EXPECT_EQ(e.DecryptInt(r.fondoGuardado).value(), 0);
  EXPECT_EQ(e.DecryptFloat(r.puntosExperiencia).value(), 0.0f);
  EXPECT_EQ(e.DecryptText(r.temaGuardado).value(), "Basic");
  EXPECT_FALSE(r.soundsMute);
  EXPECT_FALSE(r.musicMute);
  EXPECT_TRUE(r.showTutorial);
  ASSERT_EQ(r.retosSuperados.size(), 12u);
  for (const std::string& flag : r.retosSuperados) EXPECT_FALSE(e.DecryptBool(flag).value());
  EXPECT_EQ(EncryptDecrypt(r.cimiento), EncryptDecrypt(written.cimiento));
}

// Fields are told apart by value: soundsMute is true while musicMute stays false, and even two
// fields with the same plain value have different encrypted texts, so records read in the wrong
// order would not compare equal.
TEST(SaveFileCodec, EveryFieldReachesItsRecord) {
  SaveRecords written = FirstStart(3);
  written.version = 2.5f;
  written.soundsMute = true;
  written.showTutorial = false;
  written.puntosGuardados = Encryptor().EncryptInt(9001);
  written.temaGuardado = Encryptor().EncryptText("Chocolate");
  written.retosSuperados[1] = Encryptor().EncryptBool(true);
  Result<DecodedSave> read = save_file::Decode(save_file::Encode(written).value());
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->records, written);
}

// Below version 1.05 a file may stop after record 11: that counts as a file to upgrade, not as a
// damaged one.
TEST(SaveFileCodec, AVersion104FileOfElevenRecordsNeedsTheUpgrade) {
  SaveRecords old = FirstStart(0);
  old.version = 1.04f;
  Result<DecodedSave> read = save_file::Decode(ElevenRecords(old));
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->recordCount, 11);
  EXPECT_TRUE(read->NeedsUpgrade());
  EXPECT_TRUE(read->records.retosSuperados.empty());
  EXPECT_EQ(read->records.cimiento, old.cimiento);

  // The caller's upgrade, then the save that follows start-up.
  SaveRecords upgraded = read->records;
  upgraded.version = kUpgradedVersion;
  // Encrypts once and copies that text into all 12 places. The flags are then identical strings,
  // which the list must carry as 12 separate entries.
  upgraded.retosSuperados.assign(12, Encryptor().EncryptBool(false));
  Result<DecodedSave> again = save_file::Decode(save_file::Encode(upgraded).value());
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again->recordCount, 12);
  EXPECT_EQ(again->records.version, 1.06f);
  EXPECT_FALSE(again->NeedsUpgrade());
}

// The version decides whether an upgrade is needed, not the number of records: at 1.0 the answer
// stays yes although record 12 is there and is counted.
TEST(SaveFileCodec, AnOldVersionWithAFlagListStillReadsIt) {
  // A save always writes record 12, so a build whose version is below 1.05 leaves one.
  SaveRecords records = FirstStart(2);
  records.version = 1.0f;
  Result<DecodedSave> read = save_file::Decode(save_file::Encode(records).value());
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->recordCount, 12);
  EXPECT_TRUE(read->NeedsUpgrade());
}

// A fault in records 1 to 11 makes Decode fail as a whole, with an error that names the record.
// Compare the next test, where a fault further on is only noted as damage.
TEST(SaveFileCodec, RefusesFilesWhoseFirstElevenRecordsAreDamaged) {
  const SaveRecords records = FirstStart(2);
  const Bytes whole = save_file::Encode(records).value();

  // Record 5 written as a string instead of a Boolean.
  Bytes swapped;
  // Writes records 1 to 4 as they should be, so the string that follows lands in the place of
  // record 5. Nothing more is needed, because decoding stops there.
  nrbf::WriteSingle(swapped, records.version);
  for (const std::string* text :
       {&records.cimiento, &records.puntosGuardados, &records.nivelesGuardados})
    ASSERT_TRUE(nrbf::WriteString(swapped, *text).ok());
  ASSERT_TRUE(nrbf::WriteString(swapped, "false").ok());

  // The cut at 140 bytes falls inside record 3 for these records. It depends on the length of the
  // texts before it, so a longer or shorter cimiento may call for another number. The reasons stop
  // at "byte " to leave the exact offset open.
  const struct {
    const char* name;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"empty file", {}, "the file ends before record 1 (version)"},
      {"cut inside record 3", Bytes(whole.begin(), whole.begin() + 140),
       "record 3 (puntosGuardados): byte "},
      {"record 5 of another type", swapped, "record 5 (soundsMute): byte "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result<DecodedSave> read = save_file::Decode(c.bytes);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
  }
}

// Once the first eleven records are read, a fault in the rest leaves the result ok: the good
// records are kept and the fault goes into damage.
TEST(SaveFileCodec, KeepsTheFirstElevenRecordsWhenOnlyWhatFollowsIsDamaged) {
  const SaveRecords records = FirstStart(2);
  const Bytes whole = save_file::Encode(records).value();
  const Bytes eleven = ElevenRecords(records);

  // From 1.05 on record 12 is expected, so its absence is damage here, while a 1.04 file without
  // it is whole.
  SaveRecords v105 = records;
  v105.version = 1.05f;
  SaveRecords v104 = records;
  v104.version = 1.04f;
  // Records 1 to 11, then the list {"a", "b"} with its second string record made a null.
  Bytes list;
  ASSERT_TRUE(nrbf::WriteStringList(list, {"a", "b"}).ok());
  // Pins the tail that the next two steps edit: 06 starts a string record with id 4, length 1 and
  // the letter b, 0D 02 stands for two nulls, and 0B ends the message. If the writer's layout
  // changes, this fails first, before the edit can hit the wrong bytes.
  ASSERT_EQ(Bytes(list.end() - 10, list.end()), test::Hex("06 04000000 01 62 0D 02 0B"));
  // Takes out the 7 bytes of the string record and puts the single null record 0A in front of the
  // 3 bytes that remain, so the list still has as many items as it announces.
  list.erase(list.end() - 10, list.end() - 3);
  list.insert(list.end() - 3, 0x0A);
  const Bytes nullFlag = test::Cat({eleven, list});
  // Record 12's class record turned into a string record.
  Bytes badList = whole;
  // A record starts with a 17-byte header, one type byte and four 4-byte integers, so this offset
  // is the first byte after record 12's header.
  badList[eleven.size() + 17] = 0x06;
  Bytes badListOld = save_file::Encode(v104).value();
  // The same offset fits here, because only the version differs and a float takes 4 bytes whatever
  // its value.
  badListOld[eleven.size() + 17] = 0x06;
  Bytes trailing = whole;
  trailing.push_back(0x00);

  // A null flag is read as an empty text in its own place, so flags after it would keep their
  // index. A damaged list gives no flags at all, while bytes after a whole list cost nothing.
  const struct {
    const char* name;
    Bytes bytes;
    std::vector<std::string> flags;
    const char* damage;
  } cases[] = {
      {"version 1.05 without record 12",
       ElevenRecords(v105),
       {},
       "the file ends before record 12 (retosSuperados)"},
      {"a damaged record 12", badList, {}, "record 12 (retosSuperados): byte "},
      {"a damaged record 12 below 1.05", badListOld, {}, "record 12 (retosSuperados): byte "},
      {"a null flag", nullFlag, {"a", ""}, "record 12 (retosSuperados): flag 1 is null"},
      {"a byte after the last record", trailing, records.retosSuperados,
       "bytes after the last record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result<DecodedSave> read = save_file::Decode(c.bytes);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_NE(read->damage.find(c.damage), std::string::npos) << read->damage;
    EXPECT_EQ(read->records.cimiento, records.cimiento);
    EXPECT_EQ(read->records.puntosGuardados, records.puntosGuardados);
    EXPECT_EQ(read->records.fondoGuardado, records.fondoGuardado);
    EXPECT_EQ(read->records.retosSuperados, c.flags);
    // Tells the two outcomes apart by the expected flags, which works as long as no case has a
    // whole but empty list: that one would count 12 records.
    EXPECT_EQ(read->recordCount, c.flags.empty() ? 11 : 12);
  }
  // The unaltered bytes report no damage, so the damage above comes from the edits.
  EXPECT_TRUE(save_file::Decode(whole)->damage.empty());
}

// Encoding checks the text before it reaches a file, and the error names the record as Decode's
// errors do.
TEST(SaveFileCodec, EncodeRefusesATextTheReaderWouldRefuse) {
  SaveRecords records = FirstStart(1);
  records.cimiento = "\xED\xA0\x80";  // a lone surrogate in UTF-8 form
  Result<Bytes> bytes = save_file::Encode(records);
  ASSERT_FALSE(bytes.ok());
  EXPECT_NE(bytes.error().find("record 2 (cimiento)"), std::string::npos) << bytes.error();
}

// Gives each test its own empty folder and the path of a save that does not exist yet.
class SaveFileStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
    // writable string.
    std::string pattern = (fs::temp_directory_path() / "frosting-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = folder_ / "data.bin";
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<fs::path> Entries() const {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  fs::path path_;
};

TEST_F(SaveFileStore, SavedRecordsLoadBackAndTheReplacedFileIsKeptAsThePreviousOne) {
  // No file is a status of its own, apart from Damaged.
  EXPECT_EQ(save_file::Load(path_).status, save_file::Loaded::Status::Missing);
  const SaveRecords first = FirstStart(12);
  ASSERT_TRUE(save_file::Save(path_, first).ok());
  EXPECT_EQ(Entries(), std::vector<fs::path>{"data.bin"});
  SaveRecords second = first;
  second.musicMute = true;
  ASSERT_TRUE(save_file::Save(path_, second).ok());  // replaces the first

  const save_file::Loaded loaded = save_file::Load(path_);
  ASSERT_EQ(loaded.status, save_file::Loaded::Status::Loaded) << loaded.reason;
  EXPECT_EQ(loaded.save.records, second);
  EXPECT_EQ(save_file::Load(save_file::PreviousPath(path_)).save.records, first);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Entries(), (std::vector<fs::path>{"data.bin", "data.bin.prev"}));
}

// From the third save on, the temporary file is made from the previous copy's file, and one
// writer reuses its buffer: a shorter save after a longer one must keep neither one's tail.
TEST_F(SaveFileStore, ASaveWrittenOverALongerPreviousCopyIsWholeAndAlone) {
  // The third save, with no flags, is written when the previous copy is the 40-flag file, and the
  // second follows 40 flags in the buffer. The fourth grows again over the 1-flag file.
  const SaveRecords sizes[] = {FirstStart(40), FirstStart(1), FirstStart(0), FirstStart(40)};
  save_file::Writer writer(path_);
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    ASSERT_TRUE(writer.Save(sizes[i]).ok()) << "save " << i;
    // The write must be finished before the files are read, and failures met on the way are
    // collected separately from the status that Save returned.
    writer.Wait();
    EXPECT_TRUE(writer.TakeFailures().empty()) << "save " << i;
    EXPECT_EQ(Contents(path_), save_file::Encode(sizes[i]).value()) << "save " << i;
    if (i == 0) continue;
    EXPECT_EQ(Contents(save_file::PreviousPath(path_)), save_file::Encode(sizes[i - 1]).value())
        << "save " << i;
    EXPECT_EQ(Entries(), (std::vector<fs::path>{"data.bin", "data.bin.prev"})) << "save " << i;
  }
}

TEST_F(SaveFileStore, AFailedWriteLeavesTheOldFileAsItWas) {
  ASSERT_TRUE(save_file::Save(path_, FirstStart(2)).ok());
  const Bytes before = Contents(path_);
  SaveRecords changed = FirstStart(2);
  changed.soundsMute = true;

  // A directory that holds the temporary file's name makes the write fail before data.bin is
  // touched.
  fs::create_directory(folder_ / "data.bin.tmp");  // the temporary file cannot be created
  const Status blocked = save_file::Save(path_, changed);
  ASSERT_FALSE(blocked.ok());
  EXPECT_NE(blocked.error().find("data.bin.tmp"), std::string::npos) << blocked.error();
  EXPECT_EQ(Contents(path_), before);

  fs::remove(folder_ / "data.bin.tmp");
  SaveRecords invalid = changed;
  invalid.temaGuardado = "\xFF";
  EXPECT_FALSE(save_file::Save(path_, invalid).ok());  // nothing to write: nothing replaced
  EXPECT_EQ(Contents(path_), before);
  // No temporary file is left, and no previous copy either, since only the first save succeeded.
  EXPECT_EQ(Entries(), std::vector<fs::path>{"data.bin"});

  EXPECT_FALSE(save_file::Save(folder_ / "missing-folder" / "data.bin", changed).ok());
}

TEST_F(SaveFileStore, ADamagedFileIsReportedAndSetAsideNotDeleted) {
  // A 17-byte header followed by 99 where a record type belongs. Offsets count from 0, so the
  // fault is reported at byte 17.
  const Bytes garbage = test::Hex("00 01000000 FFFFFFFF 01000000 00000000 99");
  Put(path_, garbage);
  const save_file::Loaded loaded = save_file::Load(path_);
  ASSERT_EQ(loaded.status, save_file::Loaded::Status::Damaged);
  EXPECT_NE(loaded.reason.find("record 1 (version): byte 17"), std::string::npos) << loaded.reason;

  using namespace std::chrono;
  // The time is in UTC, and a quarter past midnight becomes T001500Z in the file name.
  const system_clock::time_point when = sys_days{year{2026} / 12 / 24} + minutes{15};
  Result<fs::path> aside = save_file::SetAside(path_, when);
  ASSERT_TRUE(aside.ok()) << aside.error();
  EXPECT_EQ(aside.value(), folder_ / "data.bin.damaged-20261224T001500Z");
  EXPECT_EQ(Contents(aside.value()), garbage);
  EXPECT_FALSE(fs::exists(path_));

  // A second damaged file in the same second does not replace the first.
  Put(path_, test::Hex("FF"));
  Result<fs::path> second = save_file::SetAside(path_, when);
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(second.value(), folder_ / "data.bin.damaged-20261224T001500Z-2");
  EXPECT_EQ(Contents(aside.value()), garbage);
  EXPECT_EQ(Contents(second.value()), test::Hex("FF"));

  EXPECT_FALSE(save_file::SetAside(path_, when).ok());  // nothing left to move

  // A file still in use is copied under the next free name and stays where it is.
  Put(path_, test::Hex("EE"));
  // The plain name and the one ending in -2 are taken, so the copy gets -3.
  Result<fs::path> copy = save_file::CopyAside(path_, when);
  ASSERT_TRUE(copy.ok()) << copy.error();
  EXPECT_EQ(copy.value(), folder_ / "data.bin.damaged-20261224T001500Z-3");
  EXPECT_EQ(Contents(copy.value()), test::Hex("EE"));
  EXPECT_EQ(Contents(path_), test::Hex("EE"));
}

TEST_F(SaveFileStore, FilesThatCannotBeReadAreDamaged) {
  // One byte over the limit, so the size alone is reason enough to refuse it.
  Put(path_, Bytes(kMaxSaveFileBytes + 1, 0));
  const save_file::Loaded large = save_file::Load(path_);
  EXPECT_EQ(large.status, save_file::Loaded::Status::Damaged);
  EXPECT_NE(large.reason.find("larger than"), std::string::npos) << large.reason;

  fs::remove(path_);
  // A directory in the file's place is something that exists, so it must not be reported as
  // Missing.
  fs::create_directory(path_);
  EXPECT_EQ(save_file::Load(path_).status, save_file::Loaded::Status::Damaged);
}

}  // namespace
}  // namespace persistence
