#pragma once

#include <stdexcept>
#include <string>

namespace zelk {

/// Every failure of the core library: the text says what went wrong in words a user can act
/// on, and names the file concerned.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace zelk
