// Trains the dictionaries the tests of rendered characters read with, once
// at build time for every such test program: for each set and each number
// of rendered samples a class, "<folder>/<set>-<per class>.dic", as
// TrainRenderedDict trains it (the sanitizer build's own code, so the tests
// read what they would train themselves).
// Usage: mupa_rendered_dicts <folder> <per class>...
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/ocrlib/frame/rendered_session.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mupa_rendered_dicts <folder> <per class>...\n");
    return 2;
  }
  std::string error;
  const std::unique_ptr<glyphs::GlyphRenderer> renderer = glyphs::GlyphRenderer::Open(&error);
  if (!renderer) {
    std::fprintf(stderr, "mupa_rendered_dicts: %s\n", error.c_str());
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const int perClass = std::atoi(argv[i]);
    for (glyphs::CharSet set :
         {glyphs::CharSet::kDigits, glyphs::CharSet::kCapitals, glyphs::CharSet::kKatakana}) {
      DictFileSpec spec;
      BuildReport report;
      const std::string path = RenderedDictPath(argv[1], set, perClass);
      if (TrainRenderedDict(*renderer, set, perClass, &spec, &report, &error) != 0 ||
          WriteDictBytes(path, EncodeDictFile(spec)) != 0) {
        std::fprintf(stderr, "mupa_rendered_dicts: %s: %s\n", path.c_str(), error.c_str());
        return 1;
      }
    }
  }
  return 0;
}
