// The JSON of the reading corpus's truth files, read into a tree of values.
// Just enough JSON for files another program wrote: objects, arrays,
// strings (UTF-8, \u escapes), numbers, true, false and null. Portable.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;  // UTF-8
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  bool IsNull() const { return kind == Kind::kNull; }
  // The member `name` of an object; a null value when there is none (or
  // this is no object), so that lookups chain.
  const JsonValue& operator[](const std::string& name) const;
  // The text of a string, else "".
  const std::string& Text() const;
  // A number as an int, else `otherwise`.
  int Int(int otherwise = 0) const;
  // True only for `true`.
  bool True() const { return kind == Kind::kBool && boolean; }
};

// Parses `text` whole into `value`. False with `error` (the byte offset and
// what was expected) on anything that is not one JSON value, or nests
// deeper than 64 levels.
bool ParseJson(const std::string& text, JsonValue* value, std::string* error);
