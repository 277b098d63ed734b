/*
 * Works on the encrypted texts inside the save records through a ValueEncryptor: it fills in
 * starting values, tests that the texts decrypt and replaces flags that do not. CheckValues
 * changes nothing and stops at the first bad flag, while ResetUnreadableFlags repairs the list in
 * place, after which an unreadable flag no longer fails the check.
 */
#include "persistence/saved_values.h"

#include <string>

namespace persistence {
namespace {

// Drops the decrypted value and puts the field name before the reason.
template <class T>
Status Check(const Result<T>& decrypted, const std::string& field) {
  if (!decrypted) return Error{field + ": " + decrypted.error()};
  return {};
}

}  // namespace

void ResetProgress(SaveRecords& records, const ValueEncryptor& encryptor) {
  records.puntosGuardados = encryptor.EncryptInt(0);
  records.nivelesGuardados = encryptor.EncryptInt(0);
  records.nivelExperiencia = encryptor.EncryptInt(0);
  records.fondoGuardado = encryptor.EncryptInt(0);
  records.puntosExperiencia = encryptor.EncryptFloat(0.0f);
  records.temaGuardado = encryptor.EncryptText(kTemaInicial);
}

Status CheckValues(const SaveRecords& r, const ValueEncryptor& e) {
  // All six are decrypted before the loop looks at them; the array order decides which failure is
  // reported. cimiento is not among them.
  Status checks[] = {
      Check(e.DecryptInt(r.puntosGuardados), "puntosGuardados"),
      Check(e.DecryptInt(r.nivelesGuardados), "nivelesGuardados"),
      Check(e.DecryptInt(r.nivelExperiencia), "nivelExperiencia"),
      Check(e.DecryptFloat(r.puntosExperiencia), "puntosExperiencia"),
      Check(e.DecryptText(r.temaGuardado), "temaGuardado"),
      Check(e.DecryptInt(r.fondoGuardado), "fondoGuardado"),
  };
  for (const Status& check : checks) {
    if (!check) return check;
  }
  // An empty list passes.
  for (std::size_t i = 0; i < r.retosSuperados.size(); ++i) {
    if (Status check =
            Check(e.DecryptBool(r.retosSuperados[i]), "retosSuperados[" + std::to_string(i) + "]");
        !check) {
      return check;
    }
  }
  return {};
}

std::string ResetUnreadableFlags(std::vector<std::string>& flags, const ValueEncryptor& e) {
  std::string replaced;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    // This tests whether decryption succeeded, not the flag's value: a readable false is kept as
    // it is.
    if (e.DecryptBool(flags[i])) continue;
    flags[i] = e.EncryptBool(false);
    // Indexes 2 and 5 build "2, 5", reported as retosSuperados[2, 5].
    replaced += (replaced.empty() ? "" : ", ") + std::to_string(i);
  }
  return replaced.empty() ? replaced
                          : "retosSuperados[" + replaced + "] do not decrypt, started as false";
}

}  // namespace persistence
