// korvane_schema_gen: writes the schemas and the script reference from the parsers' tables, checks
// that the committed copies are up to date, and tells whether the harness's readers accept a file.
//
//   korvane_schema_gen --write ROOT      write schema/*.xsd and docs/script-reference.md under ROOT
//   korvane_schema_gen --check ROOT      exit 1 (naming the file) when a committed copy differs
//   korvane_schema_gen --accepts FILE    exit 0 when the reader of FILE's root accepts it, else 1
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/schema_gen/parse_check.h"
#include "tools/schema_gen/schemas.h"
#include "tools/schema_gen/script_reference.h"

namespace {

struct Output {
  const char* path;
  std::string text;
};

std::vector<Output> Outputs() {
  using namespace korvane::schema;
  return {{"schema/korvane.xsd", ScriptSchema()},
          {"schema/korvane-msgset.xsd", MsgSetSchema()},
          {"schema/korvane-mqmd-rfh2.xsd", ControlBlockSchema()},
          {"docs/script-reference.md", ScriptReference()}};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

int Usage() {
  std::fputs("usage: korvane_schema_gen --write ROOT | --check ROOT | --accepts FILE\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string mode = argv[1];
  const std::string arg = argv[2];
  if (mode == "--accepts") return korvane::schema::ReaderAccepts(arg);
  if (mode != "--write" && mode != "--check") return Usage();
  int status = 0;
  for (const Output& out : Outputs()) {
    const std::string path = arg + "/" + out.path;
    if (mode == "--check") {
      if (ReadFile(path) != out.text) {
        std::fprintf(stderr, "%s is out of date: run korvane_schema_gen --write (the 'schema' target)\n",
                     path.c_str());
        status = 1;
      }
      continue;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out.text;
    if (!file) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      status = 1;
    }
  }
  return status;
}
