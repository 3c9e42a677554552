#!/usr/bin/env bash
# Counts the instructions the reader of another commit spends on a sheet on
# the very pages this tree's benchmark reads, where that commit's page
# generator draws other pages or its reader no longer builds with this
# tree's generator: the accuracy benchmark saves each page of the benchmark
# sheet and of the designer's defaults it reads (seeds 1 to `sheets`) with
# all it is read against (SHEETDESK_SAVED_PAGES, bench/saved_page.h); a
# worktree of `commit` builds bench/saved_pages_read.cpp, copied in with its
# target, in the release configuration; and callgrind counts that commit's
# ReadPageInMemory on the pages as bench/reading_instructions.sh counts this
# tree's, each kind in a process of its own. The commit's ReadPageInMemory,
# SheetImage, SheetPaperRow, ReferenceMarks and SheetFieldSpec must be this
# tree's (bench/saved_page.cpp saves them member by member).
# Usage: bench/reading_instructions_of.sh commit [sheets] [seeds|dpi ...]
#   (default 20, seeds 200 300 400)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:?usage: reading_instructions_of.sh commit [sheets] [resolutions: seeds or a dpi ...]}
sheets=${2:-20}
shift $(($# < 2 ? $# : 2))
resolutions=("$@")
[ ${#resolutions[@]} -gt 0 ] || resolutions=(seeds 200 300 400)

bash "$root/bench/build.sh" native
bench=${BENCH_ROOT:-$root/build/bench}/native/bin/reading_accuracy_bench
# The pages take a megabyte or two each: beside the builds, not in /tmp.
work=$(mktemp -d "$root/build/instructions-of.XXXXXX")
trap 'git -C "$root" worktree remove --force "$work/tree" 2>/dev/null; rm -rf "$work"' EXIT

git -C "$root" worktree add --detach "$work/tree" "$commit" >/dev/null 2>&1
cp "$root"/bench/saved_page.h "$root"/bench/saved_page.cpp "$root"/bench/saved_pages_read.cpp \
   "$root"/bench/callgrind_toggle.h "$work/tree/bench/"
# A commit since this program came has its target already.
grep -q "saved_pages_read" "$work/tree/bench/CMakeLists.txt" ||
  cat >>"$work/tree/bench/CMakeLists.txt" <<'CMAKE'
add_executable(saved_pages_read saved_pages_read.cpp saved_page.cpp)
target_link_libraries(saved_pages_read PRIVATE sheet_page_reader)
target_include_directories(saved_pages_read PRIVATE ${bench_root})
CMAKE
if ! { cmake -S "$work/tree" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$work/build" --target saved_pages_read -j "${SHEETDESK_BUILD_JOBS:-$(nproc)}"
     } >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  exit 1
fi
reader=$work/build/bin/saved_pages_read

kinds=(benchmark defaults)
titles=("the benchmark sheet" "the designer's defaults")
for dpi in "${resolutions[@]}"; do
  mkdir -p "$work/$dpi"
  SHEETDESK_SAVED_PAGES="$work/$dpi" "$bench" "$sheets" 1 0 sheets "${dpi/seeds/0}" >"$work/$dpi/bench.log"
  for kind in "${kinds[@]}"; do
    valgrind --tool=callgrind --instr-atstart=no --toggle-collect='*ReadPageInMemory*' \
      --callgrind-out-file="$work/$dpi/callgrind.$kind" \
      "$reader" "$work/$dpi/$kind"-*.page >"$work/$dpi/$kind.log" 2>"$work/$dpi/$kind.valgrind" &
  done
done
wait

status=0
for dpi in "${resolutions[@]}"; do
  at=$([ "$dpi" = seeds ] && echo "the seeds' resolutions" || echo "$dpi dpi")
  for k in 0 1; do
    log=$work/$dpi/${kinds[$k]}.log
    if ! grep -q "pages, " "$log"; then
      echo "$commit's reader failed at $at:" >&2
      tail -n 20 "$log" "$work/$dpi/${kinds[$k]}.valgrind" >&2
      status=1
      continue
    fi
    awk -v kind="${titles[$k]}" -v at="$at" -v n="$sheets" -v commit="$commit" -v read="$(grep "pages, " "$log")" \
      '/^totals:/ { printf "instructions a sheet, %s, %s (seeds 1-%d), %s: %.1f M (%s)\n",
                    kind, at, n, commit, $2 / n / 1e6, read; exit }' "$work/$dpi/callgrind.${kinds[$k]}"
  done
done
exit $status
