// Where the chosen theme and background are kept between starts: the game controller keeps them
// with the rest of the saved progress. Cosmetics find it in their scene.
#pragma once

#include <string>

class SavedLooks {
 public:
  virtual ~SavedLooks() = default;

  virtual std::string GetCurrentTemaSaved() const = 0;
  virtual void SetCurrentTemaToSave(const std::string& temaName) = 0;
  virtual int GetCurrentFondoSaved() const = 0;
  virtual void SetCurrentFondoToSave(int ID) = 0;
  virtual void SaveData() = 0;  // writes the save file now
};
