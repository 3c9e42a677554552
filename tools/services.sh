#!/usr/bin/env bash
# Starts or stops what the tests need, all private to the build folder, so that
# two checkouts can run their tests side by side and nothing the machine
# already runs is touched. The Windows tests run in lanes (SHEETDESK_LANES,
# default 1), each with everything of its own:
#   - Xvfb on a display it picks itself (-displayfd);
#   - a Wine prefix (lane 00 the build's, the others copies of it) and its
#     wineserver kept alive for the whole run;
#   - a PostgreSQL cluster on the first free loopback port from 55432;
#   - a cupsd of our own (own configuration, spool and socket) with one PDF
#     printer whose backend writes each job as a PDF into the lane's folder,
#     and a printer "REFUSING" that takes no job (for the tests of refused
#     jobs).
# Each lane's environment is written to $BUILD_WIN/lanes/<lane>/env, for
# tools/wine-lane.sh, and the lanes to $BUILD_WIN/lanes.json, the resource
# file CTest hands them out by: one Windows test a lane at a time.
# Every process started is remembered by its pid and stopped by it.
# Usage: services.sh start|stop   (start prints lane 00's environment to
# export)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
# The servers' own users (postgres, and lp for CUPS's filters) must reach
# their folders. A build folder they cannot enter (a clone in root's home),
# or one so deep that the servers' sockets in it would pass the 107 bytes of
# a socket's path, gets its services' folder under /var/tmp, linked from the
# build folder.
mkdir -p "$BUILD_ROOT"
if [ ! -e "$BUILD_ROOT/services" ] && { [ "$(printf %s "$BUILD_ROOT" | wc -c)" -gt 60 ] ||
     ! runuser -u nobody -- test -x "$BUILD_ROOT" 2>/dev/null; }; then
  reachable=$(mktemp -d /var/tmp/sheetdesk-services.XXXXXX)
  chmod 755 "$reachable"
  ln -s "$reachable" "$BUILD_ROOT/services"
fi
state=$(readlink -f "$BUILD_ROOT/services")
mkdir -p "$state"
# The servers' commands run as their users start in a folder they can enter.
cd "$state"

pgbin=/usr/lib/postgresql/15/bin
# The login of the server that logs in by its password (every other is
# trusted), and its password: all the separators of a connection string.
checked_user=sheetdesk_password
checked_password='p;w}d{=1'
lane_count=${SHEETDESK_LANES:-1}
case "$lane_count" in
  [1-9] | [1-9][0-9]) ;;
  *) echo "services: SHEETDESK_LANES must be a number from 1 to 99, not \"$lane_count\"" >&2; exit 2 ;;
esac

# The folders of lane $1 ("00", "01", ...): lane 00 keeps the places a
# single run always had.
use_lane() {
  lane=$1
  if [ "$lane" = 00 ]; then
    lane_state=$state
    prefix=$WINEPREFIX
  else
    lane_state="$state/lanes/$lane"
    prefix="$BUILD_WIN/lanes/$lane/wineprefix"
  fi
  pgdata="$lane_state/pgdata"
  pgsock="$lane_state/pgsock"
  cups="$lane_state/cups"
  pdfdir="$lane_state/pdf"
}

alive() {  # pid file
  [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null
}

# Runs the command until it succeeds while the process of the pid file
# lives: a busy machine only makes a server's start slower, while one that
# died ends the wait at once. Ten minutes only end a hang.
wait_started() {  # pid file, command...
  local pidfile=$1
  shift
  for _ in $(seq 6000); do
    "$@" && return 0
    alive "$pidfile" || { "$@"; return; }
    sleep 0.1
  done
  return 1
}

start_xvfb() {
  if alive "$lane_state/xvfb.pid" && [ -s "$lane_state/display" ] &&
     xdpyinfo -display ":$(cat "$lane_state/display")" >/dev/null 2>&1; then
    return
  fi
  rm -f "$lane_state/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$lane_state/display" >"$lane_state/xvfb.log" 2>&1 </dev/null &
  echo $! >"$lane_state/xvfb.pid"
  wait_started "$lane_state/xvfb.pid" test -s "$lane_state/display" ||
    { echo "Xvfb did not start (see $lane_state/xvfb.log)" >&2; exit 1; }
}

postgres_running() {
  runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdata" status >/dev/null 2>&1
}

start_postgres() {
  mkdir -p "$pgsock"
  chown postgres:postgres "$state" "$lane_state" "$pgsock" 2>/dev/null || true
  if [ ! -f "$pgdata/PG_VERSION" ]; then
    install -d -o postgres -g postgres "$pgdata"
    runuser -u postgres -- "$pgbin/initdb" -D "$pgdata" -E UTF8 --locale=C -A trust >/dev/null
  fi
  if ! postgres_running || [ ! -s "$lane_state/pg.port" ]; then
    # The first port from 55432 that no one listens on; a server that fails
    # to bind (another lane or run took the port meanwhile) moves on to the
    # next. The range holds the lanes of every run on the machine.
    local port started=""
    for port in $(seq 55432 56431); do
      ss -Hltn "sport = :$port" 2>/dev/null | grep -q . && continue
      if runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdata" -l "$lane_state/postgres.log" -w -t 600 \
           -o "-p $port -k $pgsock -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null 2>&1; then
        echo "$port" >"$lane_state/pg.port"
        started=1
        break
      fi
    done
    [ -n "$started" ] || { echo "PostgreSQL did not start (see $lane_state/postgres.log)" >&2; exit 1; }
  fi
  local port; port=$(cat "$lane_state/pg.port")
  local psql=(runuser -u postgres -- psql -h "$pgsock" -p "$port" -d postgres -qtA)
  if [ -z "$("${psql[@]}" -c "select 1 from pg_roles where rolname='sheetdesk'")" ]; then
    "${psql[@]}" -c "create role sheetdesk login superuser password 'sheetdesk'"
  fi
  if [ -z "$("${psql[@]}" -c "select 1 from pg_database where datname='sheetdesk'")" ]; then
    "${psql[@]}" -c "create database sheetdesk owner sheetdesk encoding 'UTF8'"
  fi
  # One login the server checks by its password (it trusts every other):
  # the tests of passwords that hold the separators of a connection string.
  if [ -z "$("${psql[@]}" -c "select 1 from pg_roles where rolname='$checked_user'")" ]; then
    "${psql[@]}" -c "create role $checked_user login superuser password '$checked_password'"
  fi
  if ! grep -q "^host all $checked_user " "$pgdata/pg_hba.conf"; then
    sed -i "1i host all $checked_user 127.0.0.1/32 scram-sha-256" "$pgdata/pg_hba.conf"
    runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdata" reload >/dev/null
  fi
}

write_cups_files() {
  mkdir -p "$cups/etc/ppd" "$cups/spool/tmp" "$cups/cache" "$cups/run" "$cups/log" "$cups/bin/backend" "$pdfdir"
  chmod 1777 "$pdfdir"
  # The machine's filters and helpers, our own backend.
  local d
  for d in filter daemon cgi-bin notifier driver monitor; do
    [ -e "/usr/lib/cups/$d" ] && ln -sfn "/usr/lib/cups/$d" "$cups/bin/$d"
  done
  install -m 0700 "$here/cups-pdf-backend.sh" "$cups/bin/backend/sheetdesk-pdf"
  cat >"$cups/etc/cupsd.conf" <<CONF
Listen $cups/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$cups/etc/cups-files.conf" <<CONF
ServerRoot $cups/etc
ServerBin $cups/bin
RequestRoot $cups/spool
TempDir $cups/spool/tmp
CacheDir $cups/cache
StateDir $cups/run
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
Printcap $cups/run/printcap
FileDevice Yes
SystemGroup root
CONF
}

cups_lp() {  # a CUPS client command against our server
  CUPS_SERVER="$cups/cups.sock" "$@"
}

cups_running() {
  [ -S "$cups/cups.sock" ] && LC_ALL=C cups_lp lpstat -r 2>/dev/null | grep -q "is running"
}

start_cups() {
  if ! alive "$lane_state/cupsd.pid"; then
    write_cups_files
    rm -f "$cups/cups.sock"
    cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" \
      </dev/null >"$cups/log/cupsd.out" 2>&1 &
    echo $! >"$lane_state/cupsd.pid"
    wait_started "$lane_state/cupsd.pid" cups_running ||
      { echo "cupsd did not start (see $cups/log)" >&2; exit 1; }
  fi
  local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  add_pdf_printer PDF "$ppd"
  cups_lp lpadmin -d PDF
  add_pdf_printer REFUSING "$ppd"
  cups_lp cupsreject REFUSING
  # A PDF printer with the unprintable margins of an ordinary printer: 5 mm
  # (14.17 points) on every side of every paper.
  margin_ppd "$ppd" >"$cups/margins.ppd"
  add_pdf_printer MARGINS "$cups/margins.ppd"
}

# A PDF printer of ours, unless it is there already. What lpadmin says is
# shown only when it fails (it always warns that PPD files are deprecated).
add_pdf_printer() {  # name, PPD file
  cups_lp lpstat -p "$1" >/dev/null 2>&1 && return
  local said
  said=$(cups_lp lpadmin -p "$1" -v "sheetdesk-pdf:$pdfdir" -E -P "$2" 2>&1) || {
    printf 'services: the printer %s could not be added:\n%s\n' "$1" "$said" >&2
    exit 1
  }
}

# The PDF printer's PPD with margins of 5 mm: each imageable area shrunk by
# them, and the hardware margins said.
margin_ppd() {  # the PDF printer's PPD
  awk -v m=14.17 '
    /^\*HWMargins:/ { print "*HWMargins: " m " " m " " m " " m; next }
    /^\*ImageableArea / && match($0, /"[^"]*"/) {
      split(substr($0, RSTART + 1, RLENGTH - 2), a, " ")
      printf "%s\"%.2f %.2f %.2f %.2f\"\n", substr($0, 1, RSTART - 1), a[1] + m, a[2] + m, a[3] - m, a[4] - m
      next
    }
    { print }' "$1"
}

# Wine's own libraries in a prefix (most of its 700 MB): written when the
# prefix is made, only read by the programs.
prefix_libraries=(drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs)

# A lane's own Wine prefix: a copy of the build's (its libraries linked, the
# rest copied: the registry, the users' folders and what the tests install),
# made again when the build's was set up anew (tools/prepare-runtime.sh
# names its settings by stamp files) and the lane's server is not running.
copy_prefix() {
  local stamps
  stamps=$(cd "$WINEPREFIX" && ls -A | grep '^\.sheetdesk-' | sort | tr '\n' ' ')
  [ -f "$prefix/system.reg" ] && [ "$(cat "$prefix/.copied-stamps" 2>/dev/null)" = "$stamps" ] && return
  if WINEPREFIX="$prefix" "$WINESERVER" -k0 2>/dev/null; then
    return  # running: the copy stays until the lane is stopped
  fi
  rm -rf "$prefix"
  mkdir -p "$prefix"
  local excluded=() library
  for library in "${prefix_libraries[@]}"; do excluded+=(--exclude="./$library"); done
  tar -C "$WINEPREFIX" "${excluded[@]}" -cf - . | tar -C "$prefix" -xf -
  for library in "${prefix_libraries[@]}"; do
    [ ! -d "$WINEPREFIX/$library" ] || cp -al "$WINEPREFIX/$library" "$prefix/$library"
  done
  printf '%s' "$stamps" >"$prefix/.copied-stamps"
}

start_wineserver() {
  export WINEPREFIX="$prefix"
  # Fails when the server already runs, which is as good.
  "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
  export DISPLAY=":$(cat "$lane_state/display")"
  export CUPS_SERVER="$cups/cups.sock"
  # Start Wine's own long-lived processes (services, device manager, desktop)
  # now, detached from any output: started by the first test they would hold
  # CTest's output pipe open until the end of the run.
  # A wineboot that has not finished in three minutes never will: its
  # lane's processes are stopped and it starts once more.
  local attempt status
  for attempt in 1 2; do
    status=0
    timeout 180 setsid "$WINE" wineboot -u </dev/null >/dev/null 2>&1 || status=$?
    [ "$status" -eq 124 ] || break
    echo "services: wineboot did not finish in 180 s in $prefix (attempt $attempt)" >&2
    "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
  done
  # wineboot leaves the default desktop's window on the display for a few
  # seconds, holding the keyboard focus; a program started on a desktop of
  # its own meanwhile may find the keys going nowhere once it is gone.
  # It goes on its own; the wait allows for a machine many times busier
  # than its cores, and only then goes on without it.
  for _ in $(seq 600); do
    xwininfo -root -children 2>/dev/null | grep -q '"Default - Wine desktop"' || break
    sleep 0.1
  done
}

# The environment of the lane's programs, one export a line.
lane_environment() {
  local port; port=$(cat "$lane_state/pg.port")
  printf 'export WINEPREFIX=%q\n' "$prefix"
  printf 'export DISPLAY=%q\n' ":$(cat "$lane_state/display")"
  printf 'export CUPS_SERVER=%q\n' "$cups/cups.sock"
  printf 'export SHEETDESK_PG=%q\n' \
    "DRIVER={PostgreSQL ANSI};Server=127.0.0.1;Port=$port;Database=sheetdesk;Uid=sheetdesk;Pwd=sheetdesk"
  printf 'export SHEETDESK_PG_PORT=%q\n' "$port"
  printf 'export SHEETDESK_PG_CHECKED_LOGIN=%q\n' "$checked_user"
  printf 'export SHEETDESK_PG_CHECKED_PASSWORD=%q\n' "$checked_password"
  printf 'export SHEETDESK_PDF_DIR=%q\n' "$pdfdir"
}

start_lane() {
  mkdir -p "$lane_state" "$BUILD_WIN/lanes/$lane"
  start_xvfb
  start_postgres
  start_cups
  start_wineserver
  lane_environment >"$BUILD_WIN/lanes/$lane/env"
}

stop_pid() {  # pid file
  if alive "$1"; then
    local pid; pid=$(cat "$1")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$1"
}

stop_lane() {
  WINEPREFIX="$prefix" "$WINESERVER" -k 2>/dev/null || true
  if [ -f "$pgdata/PG_VERSION" ] && postgres_running; then
    runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdata" -m fast stop >/dev/null 2>&1 || true
  fi
  stop_pid "$lane_state/cupsd.pid"
  stop_pid "$lane_state/xvfb.pid"
  rm -f "$lane_state/display" "$BUILD_WIN/lanes/$lane/env"
}

# The lanes as CTest's resource file: one slot each.
write_lanes_file() {
  local n ids=()
  for n in $(seq 0 $((lane_count - 1))); do ids+=("$(printf '{"id":"%02d","slots":1}' "$n")"); done
  local IFS=,
  printf '{"version":{"major":1,"minor":0},"local":[{"lanes":[%s]}]}\n' "${ids[*]}" \
    >"$BUILD_WIN/lanes.json.new"
  mv -f "$BUILD_WIN/lanes.json.new" "$BUILD_WIN/lanes.json"
}

case "${1:-}" in
  start)
    mkdir -p "$BUILD_WIN/lanes"
    lanes=()
    for n in $(seq 0 $((lane_count - 1))); do lanes+=("$(printf %02d "$n")"); done
    # The copies first, while no lane runs a program in them; then the
    # lanes side by side, each in its own shell.
    for l in "${lanes[@]:1}"; do use_lane "$l"; copy_prefix; done
    pids=()
    for l in "${lanes[@]}"; do
      ( use_lane "$l"; start_lane ) &
      pids+=($!)
    done
    failed=0
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    [ "$failed" = 0 ] || exit 1
    write_lanes_file
    cat "$BUILD_WIN/lanes/00/env"
    ;;
  stop)
    for dir in "$state" "$state"/lanes/*/; do
      [ -d "$dir" ] || continue
      if [ "$dir" = "$state" ]; then use_lane 00; else use_lane "$(basename "$dir")"; fi
      stop_lane
    done
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
