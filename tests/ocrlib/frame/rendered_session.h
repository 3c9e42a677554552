// A library session reading with a dictionary trained on rendered
// handwriting-style characters (native builds, where FreeType renders
// them): the tests of whatever reads rendered characters share it. The
// build trains each such dictionary once for all of them
// (rendered_dicts_main.cpp).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ocrlib/dictbuilder/rendered_training.h"
#include "tests/ocrlib/frame/mupa_test_support.h"

struct RenderedSession {
  std::unique_ptr<glyphs::GlyphRenderer> renderer;
  int16_t handle = -1, dict = -1, env = -1;
};

// The file in `folder` of the dictionary TrainRenderedDict trains on
// `perClass` rendered characters of each class of `set`.
inline std::string RenderedDictPath(const std::string& folder, glyphs::CharSet set, int perClass) {
  return folder + "/" + CharSetName(set) + "-" + std::to_string(perClass) + ".dic";
}

// Loads the dictionary the build trained on `perClass` rendered characters
// of each class of `set` and registers it in a new handle's environment
// with `mask` as its current types; opens the renderer that drew them.
// Fails the test when any step fails.
inline void OpenRenderedSession(glyphs::CharSet set, uint32_t mask, int perClass,
                                RenderedSession* s) {
  std::string error;
  s->renderer = glyphs::GlyphRenderer::Open(&error);
  ASSERT_NE(s->renderer, nullptr) << error;
  const std::string path = RenderedDictPath(SHEETDESK_RENDERED_DICTS, set, perClass);
  s->handle = MupaBegin();
  s->dict = MupaLoadPatternDict(s->handle, path.c_str());
  ASSERT_GE(s->dict, 0) << path << " (written by the build)";
  s->env = MupaOpenExecEnv(s->handle, kExecEnvMode);
  ASSERT_EQ(MupaRegisterPatternDict(s->handle, s->env, s->dict), 0);
  ASSERT_EQ(MupaSetCharType(s->handle, s->dict, mask), 0);
}
