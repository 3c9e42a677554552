// Codes and names of the items of a sheet and the long texts of their
// rows: pure text routines, shared by the field editor, the canvas menus
// and the sheet checks.
#pragma once

#include <string>
#include <vector>

// The lowest free code at or above `first` ("0001", "T001", "B001") among
// `taken`, the codes of its range in ascending order; "" when the range
// (up to 999) is full.
std::string NextFreeAreaCode(const std::vector<std::string>& taken, const std::string& first);
// `text` cut into `pieces` parts of at most `room` bytes each, never inside
// a double-byte character; what does not fit is dropped.
std::vector<std::string> SplitTextPieces(const std::string& text, size_t room, size_t pieces);

// The output columns a field row names: its name, or, repeated (`first` 0
// or more and `count` above 0), the name followed by "%02d" of each number
// from `first` on.
std::vector<std::string> FieldColumnNames(const std::string& name, int first, int count);
// Two output columns clash when they are one name in any case, or when one
// is the other followed by two digits: the list and the card name the
// cells of a column's rows (at most 50) and the members of a repeated field
// by the column's name and a number in two digits, so "人数02" would stand
// for row 2 of "人数" as well as for itself.
bool ColumnNamesClash(const std::string& a, const std::string& b);
// The first of `taken` that one of `columns` clashes with, "" for none.
std::string ClashingColumn(const std::vector<std::string>& columns, const std::vector<std::string>& taken);
// The name of a copy of the field `name`, repeated as the field is: the
// number the name ends in (1 when it ends in none) raised to the first
// whose columns clash with none of `taken`, in as many digits as the name's
// number had (one when it had none), the rest of the name cut between
// characters so that every column name keeps within `room` bytes; "" when
// no number up to 999 is free.
std::string CopyFieldName(const std::string& name, int first, int count, const std::vector<std::string>& taken,
                          size_t room);
