// Entry point of KorvaneS.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argv;
  if (argc < 2) {
    std::fprintf(stderr, "usage: KorvaneS <ScriptFile> [parameter ...]\n");
    return 255;
  }
  return 0;
}
