#!/usr/bin/env bash
# Compares this tree's program with another build's where a user would see or
# feel a difference, in one run. Usage:
#   bench/compare-builds.sh OTHER_TREE [TURNS] [CPUS]
# OTHER_TREE is a source tree with its bench preset built (build-bench/), e.g.
#   git clone . /tmp/before && git -C /tmp/before checkout COMMIT &&
#   (cd /tmp/before && scripts/build.sh bench)
# 1. Bytes: for each command line of a table (help, version, usage and value
#    errors, --replay over generated reports: passed and failed checks, hostile
#    device and step names, malformed files, stricter limits, JUnit files) the
#    two programs must write the same stdout, stderr, exit status and JUnit
#    file; the builds' own directories are written as BUILD in both.
#    --list-screens runs in an Xvfb of its own.
# 2. bench_compare: the screens after start and after the same strokes, and
#    the reports of those strokes with their times masked; move to pixel,
#    start to full pattern and peak memory, the builds in turns (TURNS each).
# 3. Touch to pixel through XWayland and natively: each build's bench_touch,
#    in turns. Everything timed runs pinned to CPUS (default 12,13).
# 4. The check step's repaint, its texts fitted to the screen: each build's
#    bench_check_paint, in turns, where the other tree has built it too (a tree
#    from before it can be given the bench: copy bench/CheckPaintBench.cpp and
#    bench/CMakeLists.txt into it).
# Prints every difference found and ends 1 if there was one; ONLY_BYTES=1
# stops after the first part, ONLY_CHECK_PAINT=1 runs the fourth alone.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
other=$(cd "$1" && pwd)
turns=${2:-10}
cpus=${3:-12,13}
new=$root/build-bench
old=$other/build-bench
out=$(mktemp -d /tmp/compare-builds.XXXXXX)
echo "results in $out"
differ=0

# --- 4. the check step's repaint (run last, or alone) ---------------------------
check_paint() {
  if [[ ! -x $old/bench/bench_check_paint ]]; then
    echo "check repaint: $old has no bench_check_paint"
    return
  fi
  for turn in $(seq "$turns"); do
    for build in old new; do
      dir=$old; [[ $build == new ]] && dir=$new
      taskset -c "$cpus" "$dir/bench/bench_check_paint" 2>/dev/null | grep -E '^(check repaint|fitted instruction)' | sed "s/^/$build /" \
        >>"$out/check-paint.txt"
    done
  done
  python3 - "$out/check-paint.txt" <<'PY'
import re, statistics, sys
rows, fitted = {}, {}
for line in open(sys.argv[1]):
    build, rest = line.split(" ", 1)
    if m := re.match(r"fitted instruction (\S+ \S+): ([0-9.]+) ms, on one line ([0-9.]+) ms", rest):
        fitted.setdefault(m.group(1), []).append((float(m.group(2)), float(m.group(3))))
        continue
    case, ms = re.match(r"check repaint (\S+ \S+): ([0-9.]+) ms", rest).groups()
    rows.setdefault(case, {}).setdefault(build, []).append(float(ms))
for case, runs in fitted.items():
    f, o = statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs)
    print(f"instruction {case}, this build: fitted {f:.4f} ms, drawn on one line {o:.4f} ms")
for case, builds in rows.items():
    o, n = statistics.median(builds["old"]), statistics.median(builds["new"])
    print(f"check repaint {case}, median of {len(builds['new'])} turns: {n:.4f} ms against {o:.4f} ms, ratio {n / o:.3f}")
PY
}
if [[ -n ${ONLY_CHECK_PAINT:-} ]]; then
  check_paint
  exit 0
fi

# --- 1. bytes ---------------------------------------------------------------
inputs=$out/inputs
mkdir -p "$inputs" "$out/old" "$out/new"
"$new/bench/bench_check_report" >"$inputs/pass.json"
"$new/bench/bench_check_report" wobble >"$inputs/fail.json"
python3 - "$inputs" <<'PY'
import json, sys, copy
d = sys.argv[1]
good = json.load(open(f"{d}/pass.json"))
bad = json.load(open(f"{d}/fail.json"))
hostile = ['<&>"\' ]]> --', "a\nb\tc\rd", "\u0001\u001b[31mred\u001b[0m\u007f", "Gerät ✓ 触摸 🖐",
           "\ud800", "", "x" * 5000, "%s%n%d{}", "INVALID-UTF8", "</failure></testcase><testcase name='x'>"]
def save(name, doc, raw=False):
    if not raw:
        try:
            doc = json.dumps(doc, ensure_ascii=False, separators=(",", ":")).encode()
        except UnicodeEncodeError:  # a lone surrogate: written escaped
            doc = json.dumps(doc, separators=(",", ":")).encode()
        doc = doc.replace(b"INVALID-UTF8", b"\xff\xfe\xc0\xaf")
    with open(f"{d}/{name}.json", "wb") as f:
        f.write(doc if isinstance(doc, bytes) else doc.encode())
for i, h in enumerate(hostile):
    for base, tag in ((good, "pass"), (bad, "fail")):
        doc = copy.deepcopy(base)
        for s in doc["strokes"]:
            s["device"] = h
        doc["touch"]["devices"] = [{"id": 7, "name": h}]
        doc["screen"]["name"] = h
        save(f"device{i}-{tag}", doc)
        for st in doc.get("steps", []):
            st["name"] = h + st["name"]
        save(f"stepname{i}-{tag}", doc)
def changed(name, f, base=good):
    doc = copy.deepcopy(base); f(doc); save(name, doc)
changed("other-format", lambda x: x.update(format="other/2"))
changed("no-screen", lambda x: x.pop("screen"))
changed("screen-text", lambda x: x["screen"].update(width="wide"))
changed("screen-huge", lambda x: x["screen"].update(width=1e300))
changed("out-of-order", lambda x: x["strokes"][2]["samples"][5].__setitem__(0, 0))
changed("sample-text", lambda x: x["strokes"][0]["samples"][1].__setitem__(1, "x"))
changed("sample-two", lambda x: x["strokes"][0]["samples"].__setitem__(1, [1, 2]))
changed("position-huge", lambda x: x["strokes"][0]["samples"][1].__setitem__(1, 1e200))
changed("time-negative", lambda x: x["strokes"][0]["samples"][0].__setitem__(0, -5))
changed("no-samples", lambda x: x["strokes"][3].__setitem__("samples", []))
changed("steps-short", lambda x: x["steps"].pop(4))
changed("step-no-stroke", lambda x: x["steps"][0].__setitem__("stroke", [99999]))
changed("step-failed", lambda x: x["steps"][3].update(verdict="fail"))
changed("no-steps", lambda x: x.pop("steps"))
changed("no-check", lambda x: (x.pop("steps"), x.pop("check")))
save("not-json", "this is no report", True)
save("empty", "", True)
save("truncated", open(f"{d}/pass.json").read()[:20000], True)
save("array", "[1, 2, 3]", True)
save("deep", "[" * 100000 + "]" * 100000, True)
save("million", '{"format":"touchtest-report/1","strokes":[' + ",".join(['{"samples":[[0,1,1]]}'] * 1000000) + "]}", True)
PY

# One command line, run by both programs in turn from the same directory with
# the same JUnit path: compares stdout, stderr, status and the JUnit file.
case_no=0
compare() {
  local name=$1; shift
  case_no=$((case_no + 1))
  for build in old new; do
    local dir=$old; [[ $build == new ]] && dir=$new
    rm -f "$out/junit.xml"
    (cd "$out" && timeout 20 "$dir/touchtest" "$@" >"$out/$build/out" 2>"$out/$build/err")
    echo $? >"$out/$build/status"
    sed -i "s#$dir#BUILD#g" "$out/$build/out" "$out/$build/err"
    if [[ -f $out/junit.xml ]]; then mv "$out/junit.xml" "$out/$build/junit.xml"; else echo "(none)" >"$out/$build/junit.xml"; fi
  done
  printf '%s | status %s | junit %s | %s\n' "$name" "$(cat "$out/new/status")" "$(wc -c <"$out/new/junit.xml")" \
    "$(head -c 300 "$out/new/out" "$out/new/err" 2>/dev/null | tr '\n' ' ' | head -c 300)" >>"$out/cases.txt"
  local what
  for what in out err status junit.xml; do
    if ! cmp -s "$out/old/$what" "$out/new/$what"; then
      differ=1
      echo "DIFFER $name ($*): $what"
      cmp "$out/old/$what" "$out/new/$what" | head -3
      diff <(head -c 2000 "$out/old/$what") <(head -c 2000 "$out/new/$what") | head -10
    fi
  done
}

compare help --help
compare help-short -h
compare version --version
compare version-short -V
while IFS='|' read -r name args; do
  # shellcheck disable=SC2086
  DISPLAY= compare "$name" $args
done <<'TABLE'
unknown|--bogus
stray|stray
report-no-value|--report
limit-no-value|--limit
limit-unknown|--limit foo=1
limit-no-equals|--limit accuracy
limit-text|--limit accuracy=abc
limit-negative|--limit accuracy=-1
limit-zero|--limit accuracy=0
limit-huge|--limit accuracy=1e999
limit-nan|--limit accuracy=nan
limit-trailing|--limit accuracy=1mm
panel-zero|--panel-size 0x0
panel-text|--panel-size abc
panel-half|--panel-size 10x
panel-negative|--panel-size -10x20
timeout-negative|--check --timeout -1
timeout-text|--check --timeout x
contacts-huge|--check --contacts 99
contacts-negative|--check --contacts -1
junit-alone|--junit junit.xml
timeout-alone|--timeout 5
contacts-alone|--contacts 3
replay-no-value|--replay
replay-and-check|--replay inputs/pass.json --check
replay-two|--replay inputs/pass.json inputs/fail.json
replay-missing|--replay inputs/none.json
replay-directory|--replay inputs
replay-junit-unwritable|--replay inputs/pass.json --junit /nonexistent/j.xml
replay-junit-directory|--replay inputs/pass.json --junit inputs
replay-report|--replay inputs/pass.json --report r.json
replay-hostile-name|--replay inputs/a'b<&>"]]>%s.json
junit-hostile-name|--replay inputs/fail.json --junit /nonexistent/a'b<&>"]]>%s.xml
report-hostile-name|--report /nonexistent/a'b<&>"]]>%s.json
list-and-check|--list-screens --check
screen-zero|-0
screen-text|-x
language-no-value|--language
map-touch-check|--map-touch --check
no-display|
no-display-list|--list-screens
no-display-check|--check
TABLE
for f in "$inputs"/*.json; do
  rel=inputs/$(basename "$f")
  compare "replay $rel" --replay "$rel"
  compare "replay+junit $rel" --replay "$rel" --junit junit.xml
  compare "replay strict $rel" --replay "$rel" --limit report_rate=1000 --limit accuracy=0.1 --junit junit.xml
done
Xvfb :87 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X87 ]] && break; sleep 0.1; done
DISPLAY=:87 compare list-screens --list-screens
DISPLAY=:87 compare screen-missing -9
DISPLAY=:87 compare language-missing --language nonexistent-language -9
DISPLAY=:87 compare map-touch-missing --map-touch=nonexistent
kill "$xvfb"
wait "$xvfb" 2>/dev/null
echo "bytes: $case_no command lines compared"
[[ -n ${ONLY_BYTES:-} ]] && exit $differ

# --- 2. pixels, the session's report, and the X11 figures ---------------------
taskset -c "$cpus" "$new/bench/bench_compare" "$old/touchtest" "$out" "$turns" | tee "$out/figures.txt"
[[ ${PIPESTATUS[0]} == 0 ]] || differ=1
for size in 1280x720 800x480; do
  for build in before after; do
    sed -E 's/"(started|ended)":"[^"]*"/"\1":T/g; s/"report_rate(_lowest)?_hz":[-0-9.e+]+/"report_rate\1_hz":T/g; s/\[[0-9]+,(-?[0-9.]+,-?[0-9.]+)\]/[T,\1]/g' \
      "$out/report-$build-$size.json" >"$out/masked-$build-$size.json"
  done
  if cmp "$out/masked-before-$size.json" "$out/masked-after-$size.json"; then
    echo "session report $size: identical with times masked ($(wc -c <"$out/masked-after-$size.json") bytes)"
  else
    differ=1
  fi
done

# --- 3. touch to pixel through XWayland and natively ---------------------------
for turn in $(seq "$turns"); do
  for build in old new; do
    dir=$old; [[ $build == new ]] && dir=$new
    (cd "$dir" && taskset -c "$cpus" ./bench/bench_touch) 2>&1 | grep 'touch to pixel.*median' | sed "s/^/$build /" >>"$out/touch.txt"
  done
done
python3 - "$out/touch.txt" <<'PY'
import re, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    build, rest = line.split(" ", 1)
    path = "XWayland" if "XWayland" in rest else "Wayland"
    ms = float(re.search(r"\s([0-9.]+) ms", rest).group(1))
    rows.setdefault((path, build), []).append(ms)
for path in ("XWayland", "Wayland"):
    o, n = statistics.median(rows[(path, "old")]), statistics.median(rows[(path, "new")])
    print(f"touch to pixel, {path}, median of {len(rows[(path, 'new')])} runs' medians: {n:.3f} ms against {o:.3f} ms, ratio {n / o:.2f}")
PY
check_paint
exit $differ
