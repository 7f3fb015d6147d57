#!/bin/sh
# Time to show a window with 50 elements, headless, against a one-line script without windows.
# Usage: bench/windows/run.sh [build folder]   (prints the mean wall time of 20 runs of each)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The listing: one window, 50 elements of the common kinds in a grid, then the end.
{
    printf '^Fuenfzig\n'
    printf "Fenster\tFünfzig Elemente|G'Haupt' W'200' H'150' E\n"
    i=0
    while [ $i -lt 50 ]; do
        x=$(( (i % 5) * 38 + 4 )); y=$(( (i / 5) * 14 + 4 ))
        case $((i % 5)) in
            0) printf "Element\tKnopf %d|I'E%d' X'%d' Y'%d' W'34' H'8'\n" $i $i $x $y ;;
            1) printf "Element\tText %d|T I'E%d' X'%d' Y'%d' W'34' H'8'\n" $i $i $x $y ;;
            2) printf "Element\tMarke %d|L I'E%d' X'%d' Y'%d' W'34' H'8'\n" $i $i $x $y ;;
            3) printf "Element\tKasten %d|K I'E%d' X'%d' Y'%d' W'34' H'8'\n" $i $i $x $y ;;
            4) printf "Element\tWahl %d|P I'E%d' X'%d' Y'%d' W'34' H'8'\n" $i $i $x $y ;;
        esac
        i=$((i + 1))
    done
    printf "Variable\tx=[Anzeige.Element(E49).X]\n"
} > "$work/fuenfzig.txt"
printf '^Eins\nVariable\tx=1\n' > "$work/eins.txt"
"$build/orbekc" "$work/fuenfzig.txt" "$work/fuenfzig.ob3"
"$build/orbekc" "$work/eins.txt" "$work/eins.ob3"

# Mean wall and CPU (user + system) time of 20 runs, in milliseconds. CPU time is the steadier
# figure on a busy machine.
measure() {
    /usr/bin/time -f "%e %U %S" -o "$work/time" sh -c '
        n=0
        while [ $n -lt 20 ]; do
            env -u DISPLAY -u WAYLAND_DISPLAY ORBEK_HEADLESS=1 "$0" "$1" >/dev/null 2>&1
            n=$((n + 1))
        done' "$build/orbek" "$1"
    awk '{ printf "wall %.1f ms, cpu %.1f ms", $1 * 50, ($2 + $3) * 50 }' "$work/time"
}

echo "one line, no window:      $(measure "$work/eins.ob3")"
echo "window with 50 elements:  $(measure "$work/fuenfzig.ob3")"
