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

mean_ms() {
    start=$(date +%s%N)
    n=0
    while [ $n -lt 20 ]; do
        env -u DISPLAY -u WAYLAND_DISPLAY ORBEK_HEADLESS=1 "$build/orbek" "$1" >/dev/null 2>&1
        n=$((n + 1))
    done
    end=$(date +%s%N)
    echo $(( (end - start) / 20000000 ))
}

echo "one line, no window:        $(mean_ms "$work/eins.ob3") ms"
echo "window with 50 elements:    $(mean_ms "$work/fuenfzig.ob3") ms"
