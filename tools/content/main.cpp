// tessera-content: the content tool, one subcommand per job.

#include "build.hpp"
#include "pack.hpp"

#include <cstdio>
#include <string_view>

namespace {

// A table row: `main` matches the first program argument against `name` and hands the remaining
// arguments to `run`, whose return value becomes the exit status.
struct Command {
  std::string_view name;
  int (*run)(int argc, char** argv);  // argv[0] is the subcommand's name
  std::string_view summary;
};

constexpr Command kCommands[] = {
    {"build", tessera::content::build_main, "build the Scripture editions and the pins from the sources"},
    {"pack", tessera::content::pack_main, "pack the interface and a content tree into a store"},
};

// Lists each command with its name padded to eight columns. The exit status is 0 when help was
// asked for on stdout and 2 when the listing reports a usage error on stderr.
int usage(std::FILE* out) {
  std::fputs("usage: tessera-content <command> [options]\n\ncommands:\n", out);
  for (const auto& c : kCommands) {
    std::fprintf(out, "  %-8.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                 static_cast<int>(c.summary.size()), c.summary.data());
  }
  return out == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  // With no command given, print the usage as an error and exit 2.
  if (argc < 2) return usage(stderr);
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") return usage(stdout);
  for (const auto& c : kCommands) {
    // Shifting by one leaves the subcommand to parse its options from its own argv[1] onward.
    if (c.name == name) return c.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "tessera-content: unknown command %s\n", argv[1]);
  return usage(stderr);
}
