#pragma once
// Checks a written chapter file with the rules the interface's chapter loader applies, so that a
// file the build writes is never one the reader would reject as "The chapter bundle is
// incomplete.", plus a few consistency rules of the format (note ids, segment ids).

#include <optional>
#include <string>
#include <string_view>

namespace tessera::content {

// nullopt when the chapter passes; otherwise the first problem, in words.
std::optional<std::string> validate_chapter(std::string_view json, const std::string& release_id,
                                            const std::string& book, int chapter);

}  // namespace tessera::content
