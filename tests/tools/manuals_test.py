#!/usr/bin/env python3
"""The manuals the build writes beside the programs: the files the help
command opens ("操作説明書.PDF", "注意事項.PDF" in "マニュアル") and the one
the tally print settings open ("百分率算出.PDF"), each a PDF that poppler
reads, with the chapters it is for, and every page's text inside the page's
margins. With the operating manual's source given, the manual holds each of
its pictures with its caption, and each picture shows a window: neither
black nor of one colour (a window the display had not drawn).

Usage: manuals_test.py <program folder> [<source of the operating manual>]
"""
import os
import subprocess
import sys
import tempfile

# The names the help command and the print settings' manual key open, and
# what each manual must hold.
MANUALS = {
    "操作説明書.PDF": ["調査の流れ", "シートの定義", "調査の定義", "シートの印刷", "読み取り",
                   "修正", "集計"],
    # The 300 dpi it recommends needs USER.INI's DPI changed: where, and
    # from when.
    "注意事項.PDF": ["スキャナについて", "解像度", "白黒", "明るさ", "フィーダ", "プリンタについて",
                 "余白", "補正マーク",
                 "このお勧めに従うには、スキャナの解像度だけでなくUSER.INIのDPIも変える必要があります",
                 "プログラムのフォルダ(sheetdesk.exeのあるフォルダ)にあるUSER.INI", "次の〔読取〕から使われます"],
    "百分率算出.PDF": ["データ件数で割る", "チェック総数で割る", "設問ごとに設定", "無回答",
                  "選択数超過", "33.3"],
}
DPI = 36
SIDE_MARGIN_POINTS = 64  # the writer's side margins; closing punctuation
                         # may hang into them by one character


def run(*command):
    return subprocess.run(command, check=True, capture_output=True).stdout


def pages(path):
    for line in run("pdfinfo", path).decode().splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def ink_columns(pgm):
    """The leftmost and rightmost columns with a dark pixel of a P5 page."""
    fields = pgm.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    columns = [x for x in range(width)
               if any(pixels[y * width + x] < 128 for y in range(height))]
    return width, (columns[0], columns[-1]) if columns else None


def narrow(text):
    """ASCII for its full-width forms, in which the writer sets it."""
    return "".join(chr(ord(c) - 0xFEE0) if "！" <= c <= "～" else c for c in text)


def picture_lines(source):
    """The captions of the pictures of a manual's source, in order."""
    with open(source, encoding="utf-8") as f:
        return [line.rstrip().partition(" ")[2].partition(" ")[2] for line in f if line.startswith("! ")]


def ppm_sample(path):
    """Every seventh pixel of a binary PPM file, as RGB triples."""
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=3)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[-width * height * 3:]
    return [pixels[i:i + 3] for i in range(0, len(pixels), 21)]


def picture_faults(path, captions):
    """What is wrong with the pictures of the manual at `path`."""
    listed = run("pdfimages", "-list", path).decode().splitlines()[2:]
    if len(listed) != len(captions):
        return ["%s: %d pictures, its source has %d" % (os.path.basename(path), len(listed), len(captions))]
    faults = []
    # The number and the caption are compared without the space between.
    text = "".join(narrow(run("pdftotext", "-raw", "-enc", "UTF-8", path, "-").decode()).split())
    for number, caption in enumerate(captions, 1):
        caption = narrow("図%d%s" % (number, caption))
        if "".join(caption.split()) not in text:
            faults.append("no caption \"%s\"" % caption)
    with tempfile.TemporaryDirectory() as folder:
        run("pdfimages", path, os.path.join(folder, "picture"))
        for number, name in enumerate(sorted(os.listdir(folder)), 1):
            pixels = ppm_sample(os.path.join(folder, name))
            black = pixels.count(b"\0\0\0")
            if len(set(pixels)) < 8 or black * 2 > len(pixels):
                faults.append("picture %d (%s): no window shown" % (number, captions[number - 1]))
    return faults


def main():
    folder = os.path.join(sys.argv[1], "マニュアル")
    faults = []
    if len(sys.argv) > 2:
        faults += picture_faults(os.path.join(folder, "操作説明書.PDF"), picture_lines(sys.argv[2]))
    for name, headings in MANUALS.items():
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            faults.append("%s: missing" % name)
            continue
        count = pages(path)
        if count < 1:
            faults.append("%s: %d pages" % (name, count))
        text = narrow(run("pdftotext", "-enc", "UTF-8", path, "-").decode())
        for heading in headings:
            if heading not in text.replace("\n", ""):
                faults.append("%s: no \"%s\"" % (name, heading))
        for page in range(1, count + 1):
            pgm = run("pdftoppm", "-r", str(DPI), "-gray", "-f", str(page), "-l", str(page), path)
            width, ink = ink_columns(pgm)
            margin = SIDE_MARGIN_POINTS * DPI / 72
            hang = 12 * DPI / 72
            if not ink:
                faults.append("%s page %d: blank" % (name, page))
            elif ink[0] < margin - 2 or ink[1] > width - margin + hang:
                faults.append("%s page %d: text from column %d to %d of %d" %
                              (name, page, ink[0], ink[1], width))
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
