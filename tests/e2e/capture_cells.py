"""Reads a tmux capture-pane -e dump into 80 x 25 cells and compares it with
a golden .screen (the glyphs) and .attr ('N' 07h, 'H' 70h, '?' other).
With --no-color, 'N' is the terminal's own colours and 'H' reverse video.
With --normal-as-default, 'N' is 07h or the terminal's own colours: wine's
console host writes 07h to a terminal as its default colours."""
import re
import sys

ROWS, COLUMNS = 25, 80
SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def select(parameters, fg, bg, reverse):
    numbers = [int(p) if p else 0 for p in re.split("[;:]", parameters)] if parameters else [0]
    i = 0
    while i < len(numbers):
        n = numbers[i]
        if n == 0:
            fg, bg, reverse = None, None, False
        elif n == 7:
            reverse = True
        elif n == 27:
            reverse = False
        elif 30 <= n <= 37:
            fg = n - 30
        elif 90 <= n <= 97:
            fg = n - 90 + 8
        elif n == 39:
            fg = None
        elif 40 <= n <= 47:
            bg = n - 40
        elif 100 <= n <= 107:
            bg = n - 100 + 8
        elif n == 49:
            bg = None
        elif n in (38, 48) and i + 2 < len(numbers) and numbers[i + 1] == 5:
            fg, bg = (numbers[i + 2], bg) if n == 38 else (fg, numbers[i + 2])
            i += 2
        i += 1
    return fg, bg, reverse


def cells(path):
    rows = []
    fg = bg = None
    reverse = False
    blank = (" ", None, None, False)
    with open(path, encoding="utf-8") as dump:
        for line in dump.read().split("\n")[:ROWS]:
            row = []
            at = 0
            for match in SGR.finditer(line):
                row += [(c, fg, bg, reverse) for c in line[at:match.start()]]
                fg, bg, reverse = select(match.group(1), fg, bg, reverse)
                at = match.end()
            row += [(c, fg, bg, reverse) for c in line[at:]]
            rows.append((row + [blank] * COLUMNS)[:COLUMNS])
    return (rows + [[blank] * COLUMNS] * ROWS)[:ROWS]


def colour_letter(fg, bg, reverse):
    if (fg, bg, reverse) == (7, 0, False):
        return "N"
    if (fg, bg, reverse) == (0, 7, False):
        return "H"
    return "?"


def no_color_letter(fg, bg, reverse):
    if (fg, bg) != (None, None):
        return "?"
    return "H" if reverse else "N"


def normal_as_default_letter(fg, bg, reverse):
    if (fg, bg, reverse) == (None, None, False):
        return "N"
    return colour_letter(fg, bg, reverse)


LETTERS = {"": colour_letter, "--no-color": no_color_letter, "--normal-as-default": normal_as_default_letter}


def main(capture, screen, attr, mode=""):
    letter = LETTERS[mode]
    shown = cells(capture)
    glyphs = open(screen, encoding="utf-8").read().split("\n")[:ROWS]
    looks = open(attr, encoding="utf-8").read().split("\n")[:ROWS]
    ok = True
    for r in range(ROWS):
        got_text = "".join(cell[0] for cell in shown[r])
        got_look = "".join(letter(*cell[1:]) for cell in shown[r])
        # A blank that tmux leaves out at a row's end is read as a blank.
        if got_text.rstrip() != glyphs[r].rstrip():
            print(f"row {r + 1} text\n  expected |{glyphs[r]}|\n  shown    |{got_text}|")
            ok = False
        if got_look != looks[r]:
            print(f"row {r + 1} colours\n  expected |{looks[r]}|\n  shown    |{got_look}|")
            ok = False
    return 0 if ok else 1


sys.exit(main(*sys.argv[1:]))
