#!/usr/bin/env python3
"""Takes the pictures of the example gallery (docs/bilder/*.png) under a private Xvfb.

Each example runs with a short routine "Bild" appended to its listing: it is called where the
example starts to wait for events, brings the window into a state worth showing, saves the
window with BILDSPEICHERN and ends the script. The examples write only below a temporary
XDG_DATA_HOME. Needs build/orbek, build/orbekc and xvfb-run.

    scripts/gallery_shots.py [example ...]
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Window title to grab and the lines of the routine "Bild" for each example. No line may open a
# dialog: on a display it would wait for a person.
SHOTS = {
    "patience": ("Patience", """\
Variable	Ziel1=5
Variable	Ziel2=3
Variable	Ziel4=2
Variable	Res1=30
Variable	Res3=45
Variable	ns=31
Variable	na=4
Variable	Ablage4=20
Aufruf	Anzeigen
"""),
    "adressbuch": ("Adressbuch", """\
Variable	n=5
Variable	Name1=Müller
Variable	Vorname1=Hans
Variable	Strasse1=Hauptstraße 1
Variable	Ort1=10115 Berlin
Variable	Telefon1=030 1234567
Variable	Email1=hans.mueller@example.de
Variable	Name2=Schulz
Variable	Vorname2=Anna
Variable	Strasse2=Marienplatz 8
Variable	Ort2=80331 München
Variable	Telefon2=089 555123
Variable	Email2=anna.schulz@example.de
Variable	Name3=Öztürk
Variable	Vorname3=Aylin
Variable	Strasse3=Königsallee 12
Variable	Ort3=40212 Düsseldorf
Variable	Telefon3=0211 987654
Variable	Email3=
Variable	Name4=Becker
Variable	Vorname4=Jürgen
Variable	Strasse4=Am Markt 3
Variable	Ort4=28195 Bremen
Variable	Telefon4=0421 24680
Variable	Email4=j.becker@example.de
Variable	Name5=Weiß
Variable	Vorname5=Lena
Variable	Strasse5=Goethestraße 40
Variable	Ort5=04109 Leipzig
Variable	Telefon5=0341 112233
Variable	Email5=lena@example.de
Aufruf	Liste_fuellen
Mauszeiger	AS R'Adressen' X'20' Y'21' T'1'
"""),
    "dateiwerkzeug": ("Dateiwerkzeug", """\
Aufruf	Vorschau
"""),
    "uhr": ("Uhr", """\
Mauszeiger	AS R'Uhr' X'42' Y'67' T'1'
Aufruf	Takt
"""),
    "systeminfo": ("Systeminfo", """\
Aufruf	Zeigen
"""),
}


def with_routine(listing: str, routine: str, picture: str, title: str) -> str:
    wait = "\nWarten\tE\n"
    at = listing.index(wait)
    return (listing[:at] + "\nAufruf\tBild" + listing[at:] + "\nMarke\tBild\n" + routine +
            f"Variable\tBILDSPEICHERN %FENSTER({title})%={picture}\nAbbruch\tC\n")


def bmp_to_png(bmp_path: str, png_path: str) -> None:
    data = open(bmp_path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    bits, = struct.unpack_from("<H", data, 28)
    if bits != 24:
        raise SystemExit(f"{bmp_path}: {bits} bits per pixel, expected 24")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        src = height - 1 - y if height > 0 else y  # bottom-up unless the height is negative
        row = data[offset + src * stride: offset + src * stride + width * 3]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::3], row[1::3], row[0::3]
        rows.append(b"\0" + bytes(rgb))

    def chunk(kind: bytes, body: bytes) -> bytes:
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, abs(height), 8, 2, 0, 0, 0)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
           chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
    open(png_path, "wb").write(png)


def main() -> int:
    names = sys.argv[1:] or list(SHOTS)
    out_dir = os.path.join(ROOT, "docs", "bilder")
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        title, routine = SHOTS[name]
        with tempfile.TemporaryDirectory() as tmp:
            listing = open(os.path.join(ROOT, "examples", name + ".txt"), encoding="utf-8").read()
            bmp = os.path.join(tmp, "bild.bmp")
            source = os.path.join(tmp, name + ".txt")
            script = os.path.join(tmp, name + ".ob3")
            open(source, "w", encoding="utf-8").write(with_routine(listing, routine, bmp, title))
            subprocess.run([os.path.join(ROOT, "build", "orbekc"), source, script], check=True)
            env = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "xdg"),
                       ORBEK_PRINT_DIR=os.path.join(tmp, "druck"))
            env.pop("WAYLAND_DISPLAY", None)
            env.pop("ORBEK_HEADLESS", None)
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                            os.path.join(ROOT, "build", "orbek"), script],
                           env=env, check=False, timeout=60)
            if not os.path.exists(bmp):
                print(f"{name}: no picture was saved", file=sys.stderr)
                return 1
            png = os.path.join(out_dir, name + ".png")
            bmp_to_png(bmp, png)
            print(png)
    return 0


if __name__ == "__main__":
    sys.exit(main())
