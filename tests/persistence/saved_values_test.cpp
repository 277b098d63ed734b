/*
 * Checks resetting and validating the encrypted values in a set of records, without any file. Both
 * tests start from Played, whose values differ from those of a reset: one resets a copy and
 * compares it with the untouched set, the other damages one field at a time and expects
 * CheckValues to name it. Damage is either text that cannot be decrypted or a value that decrypts
 * to the wrong kind of plain bytes.
 */
#include "persistence/saved_values.h"

#include <gtest/gtest.h>

#include <string>

namespace persistence {
namespace {

const ValueEncryptor& Encryptor() {
  static const ValueEncryptor encryptor("0123456789abcdef");
  return encryptor;
}

// The cimiento is plain filler: CheckValues accepts this set, so it does not try to decrypt that
// field.
SaveRecords Played() {
  const ValueEncryptor& e = Encryptor();
  SaveRecords r;
  r.version = 1.06f;
  r.cimiento = "scrambled-key";
  r.puntosGuardados = e.EncryptInt(5400);
  r.nivelesGuardados = e.EncryptInt(12);
  r.soundsMute = true;
  r.showTutorial = false;
  r.nivelExperiencia = e.EncryptInt(3);
  r.puntosExperiencia = e.EncryptFloat(41.5f);
  r.temaGuardado = e.EncryptText("Chocolate");
  r.fondoGuardado = e.EncryptInt(2);
  r.retosSuperados = {e.EncryptBool(true), e.EncryptBool(false)};
  return r;
}

TEST(PersistenceSavedValues, ResetProgressTouchesOnlyTheProgress) {
  const SaveRecords before = Played();
  SaveRecords after = before;
  ResetProgress(after, Encryptor());
  const ValueEncryptor& e = Encryptor();
  EXPECT_EQ(e.DecryptInt(after.puntosGuardados).value(), 0);
  EXPECT_EQ(e.DecryptInt(after.nivelesGuardados).value(), 0);
  EXPECT_EQ(e.DecryptInt(after.nivelExperiencia).value(), 0);
  EXPECT_EQ(e.DecryptInt(after.fondoGuardado).value(), 0);
  EXPECT_EQ(e.DecryptFloat(after.puntosExperiencia).value(), 0.0f);
  EXPECT_EQ(e.DecryptText(after.temaGuardado).value(), "Basic");
  // Equal encrypted texts show that the flags were left alone. Encrypting the same values again
  // would draw new IVs and give other texts.
  EXPECT_EQ(after.retosSuperados, before.retosSuperados);
  EXPECT_EQ(after.cimiento, before.cimiento);
  EXPECT_EQ(after.version, before.version);
  EXPECT_EQ(after.soundsMute, before.soundsMute);
  EXPECT_EQ(after.musicMute, before.musicMute);
  EXPECT_EQ(after.showTutorial, before.showTutorial);
}

TEST(PersistenceSavedValues, CheckValuesNamesTheFirstValueThatDoesNotDecrypt) {
  EXPECT_TRUE(CheckValues(Played(), Encryptor()).ok());
  const std::string empty = Encryptor().EncryptText("");  // no plain bytes: no number, no flag
  // Lambdas without captures convert to plain function pointers, which is why the empty text is
  // passed in as an argument.
  const struct {
    const char* field;
    void (*damage)(SaveRecords&, const std::string&);
  } cases[] = {
      {"puntosGuardados",
       [](SaveRecords& r, const std::string&) { r.puntosGuardados = "not Base64!"; }},
      {"nivelesGuardados", [](SaveRecords& r, const std::string& e) { r.nivelesGuardados = e; }},
      {"nivelExperiencia", [](SaveRecords& r, const std::string&) { r.nivelExperiencia.clear(); }},
      {"puntosExperiencia",
       [](SaveRecords& r, const std::string&) {
         r.puntosExperiencia = Encryptor().EncryptBool(true);  // one plain byte, a float needs four
       }},
      {"temaGuardado",
       [](SaveRecords& r, const std::string&) {
         r.temaGuardado = Encryptor().EncryptText("\xFF");
       }},
      {"fondoGuardado", [](SaveRecords& r, const std::string& e) { r.fondoGuardado = e; }},
      {"retosSuperados[1]", [](SaveRecords& r, const std::string& e) { r.retosSuperados[1] = e; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // A fresh set for each case, so that an earlier case's damage cannot be the first one found.
    SaveRecords records = Played();
    c.damage(records, empty);
    const Status status = CheckValues(records, Encryptor());
    ASSERT_FALSE(status.ok());
    // A search from the end limited to position 0 matches only at the start, so the field name
    // must open the message.
    EXPECT_EQ(status.error().rfind(std::string(c.field) + ": ", 0), 0u) << status.error();
  }
}

}  // namespace
}  // namespace persistence
