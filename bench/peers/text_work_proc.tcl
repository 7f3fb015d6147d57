# The text work inside a proc, where Tcl compiles to bytecode.
proc main {} {
    set in [open eingabe.txt r]
    set out [open ausgabe.txt w]
    fconfigure $out -translation crlf
    while {[gets $in z] >= 0} {
        set f [lindex [split $z ";"] 1]
        set r [string map {beta BETA} $z]
        puts $out "$r;$f"
    }
    close $in; close $out
}
main
