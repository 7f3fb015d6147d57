# The counting loop as a Tcl programmer writes it: inside a proc, where Tcl compiles to bytecode.
proc main {} {
    set s 0
    for {set i 1} {$i <= 1000000} {incr i} { set s [expr {$s + $i}] }
    set f [open ergebnis.txt w]; puts $f $s; close $f
}
main
