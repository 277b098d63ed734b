// The encrypted values of the save records: their starting values (the first start, and erasing
// the progress) and the check that every one of them decrypts as its kind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "persistence/result.h"
#include "persistence/save_file.h"
#include "persistence/value_encryptor.h"

namespace persistence {

inline constexpr std::string_view kTemaInicial = "Basic";

// puntosGuardados, nivelesGuardados, nivelExperiencia, fondoGuardado := 0; puntosExperiencia :=
// 0.0; temaGuardado := "Basic"; each freshly encrypted. The flags, switches, tutorial flag,
// install key and version are left as they are.
void ResetProgress(SaveRecords& records, const ValueEncryptor& encryptor);

// Decrypts every encrypted record as its kind; the first failure names the field. Loading reads
// the texts only, so this is what tells a file of another key or with a damaged value up front.
Status CheckValues(const SaveRecords& records, const ValueEncryptor& encryptor);

// Replaces every flag that does not decrypt as a boolean by a fresh encrypted false, so that one
// damaged flag costs only its own challenge. Names the flags replaced; empty when there were none.
std::string ResetUnreadableFlags(std::vector<std::string>& flags, const ValueEncryptor& encryptor);

}  // namespace persistence
