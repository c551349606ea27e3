#pragma once

#include <string>

namespace zelktest {

/// A fresh folder under the system's temporary folder, removed with everything in it when the
/// object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    /// path() + "/" + name
    std::string file(const std::string& name) const;

  private:
    std::string path_;
};

} // namespace zelktest
