#pragma once
// The record of the search builder's own sources that the index manifest carries: repository
// path -> SHA-256 of the file, taken when the build was configured.

#include <map>
#include <string>

namespace tessera::content {

const std::map<std::string, std::string>& search_implementation();

}  // namespace tessera::content
