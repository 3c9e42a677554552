# Sourced by the printing tools: waits for the PDF printer's file of a job.
# wait_for_pdf <folder> <job name>: prints the path of the job's PDF once
# the printer has written it (it renames the file into place when whole).
# The wait ends on the job, not on a clock: it fails once the spooler of
# CUPS_SERVER holds no job left to finish and the file is not there (a
# machine loaded to many times its cores only makes the job slower), but
# not in the first minute, before Wine may have handed the job over.
wait_for_pdf() {
  local folder=$1 name=$2 pdf jobs looks=0
  while :; do
    pdf=$(ls "$folder"/*"$name"*.pdf 2>/dev/null | head -n 1 || true)
    if [ -n "$pdf" ]; then
      echo "$pdf"
      return 0
    fi
    looks=$((looks + 1))
    if [ $((looks % 10)) -eq 0 ] && [ "$looks" -ge 600 ] && jobs=$(LC_ALL=C lpstat -o 2>/dev/null) && [ -z "$jobs" ]; then
      pdf=$(ls "$folder"/*"$name"*.pdf 2>/dev/null | head -n 1 || true)
      [ -n "$pdf" ] && { echo "$pdf"; return 0; }
      echo "no PDF of the job $name in $folder: the printer finished its jobs without it" >&2
      return 1
    fi
    [ "$looks" -lt 6000 ] || { echo "no PDF of the job $name in $folder after 10 minutes" >&2; return 1; }
    sleep 0.1
  done
}
