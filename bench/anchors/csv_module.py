# The anchor of bench_grid_csv: Python's csv module on the same cells.
#
#   python3 csv_module.py write FILE ROWS   writes the benchmark's table
#   python3 csv_module.py read FILE         reads every row of the file
#
# Prints the milliseconds of the timed part (the writer's rows are made
# before the clock starts; the reader keeps every row, as a grid does).
import csv
import sys
import time


def cell(r, c):
    if c == 3 and r % 10 == 0:
        return 'say "%d", then' % r
    if c % 2:
        return str(r * 10 + c)
    return "r%dc%d" % (r, c)


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "write":
        rows = [[cell(r, c) for c in range(10)] for r in range(int(sys.argv[3]))]
        start = time.perf_counter()
        with open(path, "w", newline="", encoding="cp1252") as f:
            csv.writer(f, lineterminator="\r\n").writerows(rows)
    else:
        start = time.perf_counter()
        with open(path, newline="", encoding="cp1252") as f:
            rows = list(csv.reader(f))
    print("%.3f" % ((time.perf_counter() - start) * 1000))


main()
