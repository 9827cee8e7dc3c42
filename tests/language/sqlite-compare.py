"""Checks the rows a language program traced against SQLite.

The program traces its records as "data <values>" lines and, for each case,
a "case <name>" line followed by one "row <values>" line per row it read.
The source names the table ("// sqlite table: CREATE TABLE ...") and, for
each case, the query whose rows must be the same in the same order
("// sqlite <name>: SELECT ...") or the same in any order
("// sqlite any <name>: SELECT ...").
"""
import sqlite3
import sys


def main(source, output):
    table, queries = None, {}
    for line in open(source, encoding="utf-8"):
        line = line.rstrip("\r\n")
        if line.startswith("// sqlite table: "):
            table = line[len("// sqlite table: "):]
        elif line.startswith("// sqlite "):
            head, query = line[len("// sqlite "):].split(": ", 1)
            words = head.split()
            queries[words[-1]] = (query, words[0] == "any")
    data, rows, case = [], {}, None
    for line in open(output, encoding="utf-8"):
        words = line.split()
        if words[:1] == ["data"]:
            data.append([int(w) for w in words[1:]])
        elif words[:1] == ["case"]:
            case = words[1]
            rows[case] = []
        elif words[:1] == ["row"]:
            rows[case].append([int(w) for w in words[1:]])
    db = sqlite3.connect(":memory:")
    db.execute(table)
    if data:
        marks = ",".join("?" * len(data[0]))
        db.executemany("INSERT INTO t VALUES (%s)" % marks, data)
    failed = False
    for name, (query, any_order) in queries.items():
        expected = [list(r) for r in db.execute(query)]
        got = rows.get(name)
        if got is None:
            print("case %s: not traced" % name)
            failed = True
            continue
        if any_order:
            expected, got = sorted(expected), sorted(got)
        if expected != got:
            print("case %s: %d rows, SQLite gives %d" % (name, len(got), len(expected)))
            for a, b in zip(got, expected):
                if a != b:
                    print("  first difference: %s, SQLite %s" % (a, b))
                    break
            failed = True
        else:
            print("case %s: %d rows as SQLite" % (name, len(got)), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
