#pragma once
// Helpers shared by the content build tests: the fixture sources, reading JSON files, temporary
// folders.

#include <rapidjson/document.h>

#include <filesystem>
#include <string>

namespace tessera::content::testing {

inline std::filesystem::path project_root() { return TESSERA_PROJECT_ROOT; }
inline std::filesystem::path fixture_sources() { return project_root() / "content" / "fixtures" / "sources"; }

// A fresh, empty folder under the system's temporary folder, removed when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& name);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

rapidjson::Document read_json(const std::filesystem::path& file);

// A JSON string value as a std::string.
inline std::string str(const rapidjson::Value& value) { return std::string(value.GetString(), value.GetStringLength()); }

}  // namespace tessera::content::testing
