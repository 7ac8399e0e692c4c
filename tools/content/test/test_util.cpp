/*
 * Implements the temporary-folder and JSON-reading helpers for the content tests, where each
 * TempDir removes its folder when it is destroyed.
 */
#include "test_util.hpp"

#include "file_util.hpp"

#include <random>
#include <stdexcept>
#include <unistd.h>

namespace tessera::content::testing {

TempDir::TempDir(const std::string& name) {
  std::random_device rd;
  // The name joins the given name, the process id and a random number, so parallel test processes
  // and repeated runs each get a distinct folder.
  path_ = std::filesystem::temp_directory_path() /
          ("tessera-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  // Clears any leftover folder that has the same name, so the test always starts from an empty
  // folder.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Uses the error_code overload so that a failed removal cannot throw from the destructor.
  std::filesystem::remove_all(path_, ec);
}

rapidjson::Document read_json(const std::filesystem::path& file) {
  const std::string text = read_source_file(file);
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  // The message names the file but not where the parse failed.
  if (doc.HasParseError()) throw std::runtime_error(file.string() + ": not JSON");
  return doc;
}

}  // namespace tessera::content::testing
