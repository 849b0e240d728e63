# The anchor of bench_grid_xlsx_save: Python's xlsxwriter in its constant
# memory mode (each row written out as it is done, strings inline), the
# same cells as the benchmark's grid, every cell written as a string.
#
#   python3 xlsxwriter_save.py FILE ROWS
#
# Prints the milliseconds of the timed part: the workbook made, its rows
# written and the file closed (the cells' texts are made before the clock
# starts).
import sys
import time

import xlsxwriter

COLS = 10


def cell(r, c):
    if c == 3 and r % 10 == 0:
        return "a & b <%d>" % r
    if c % 2:
        return str(r * 10 + c)
    return "r%dc%d" % (r, c)


def main():
    path, rows = sys.argv[1], int(sys.argv[2])
    texts = [[cell(r, c) for c in range(COLS)] for r in range(rows)]
    start = time.perf_counter()
    wb = xlsxwriter.Workbook(path, {"constant_memory": True})
    ws = wb.add_worksheet("Sheet1")
    for r, row in enumerate(texts):
        for c, t in enumerate(row):
            ws.write_string(r, c, t)
    wb.close()
    print("%.3f" % ((time.perf_counter() - start) * 1000))


main()
