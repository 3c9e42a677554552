#!/bin/sh
# CUPS backend of the test printer: writes each job as a PDF into the folder
# its device URI names ("sheetdesk-pdf:/path"), as "<title>-job_<id>.pdf".
# The file appears whole (written under a temporary name, then renamed).
# Beside it, "<title>-job_<id>.pdf.title" holds the name the program gave the
# document, as its PostScript header carries it (UTF-8): Wine's spooler now
# and then hands CUPS a Japanese job name with stray bytes, and the job is
# then filed under another title, yet still found by what it holds.
# Arguments as CUPS passes them: job-id user title copies options [file].
if [ $# -eq 0 ]; then
  echo 'file sheetdesk-pdf "Unknown" "PDF files of the test runs"'
  exit 0
fi
job=$1
title=$(printf '%s' "$3" | tr '/\\' '__')
[ -n "$title" ] || title=untitled
folder=${DEVICE_URI#sheetdesk-pdf:}
out="$folder/$title-job_$job.pdf"
part="$folder/.$job.part"
input=${6:-}
if [ -z "$input" ]; then
  input="$folder/.$job.ps"
  cat >"$input"
fi
if ! gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -sOutputFile="$part" "$input" >/dev/null 2>&1; then
  rm -f "$part" "$folder/.$job.ps"
  echo "ERROR: ghostscript could not write $out" >&2
  exit 1   # CUPS_BACKEND_FAILED
fi
# Wine's PostScript driver writes the name as a PostScript string of the
# program's code page: "%%Title: (\203e\203X...   )", other bytes than
# printable ASCII in octal, padded with blanks.
name=$(sed -n '1,30{s/^%%Title: //p}' "$input" | head -n 1 | tr -d '\r' |
  perl -ne 's/^\((.*)\)\s*$/$1/ or next; s/\s+$//; s/\\([0-7]{1,3})/chr(oct($1))/ge; print' |
  iconv -f CP932 -t UTF-8 2>/dev/null)
rm -f "$folder/.$job.ps"
chmod 0644 "$part"
printf '%s' "$name" >"$out.title"
mv -f "$part" "$out"
exit 0
