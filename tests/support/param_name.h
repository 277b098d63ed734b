// Names a parameterised case after its `name` field, so a failure says which row it was.
#pragma once

#include <string>

namespace support {

struct ParamName {
  template <class Info>
  std::string operator()(const Info& row) const {
    return row.param.name;
  }
};

}  // namespace support
