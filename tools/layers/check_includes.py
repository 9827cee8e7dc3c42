#!/usr/bin/env python3
"""Checks that the sources include only what the layer map allows.

Usage: check_includes.py <source root> [<map file>]
Every quoted include of a file under a folder named by an `edge` line must
name a header of its own folder, of a folder that the edge lists, or a
header marked `shared`. When the root has vm/README.md, every
folder of vm/ and every concept folder in it must be named there (as
`name/`). Prints each offence and exits 1 when there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.c', '.cpp', '.cc')


def read_map(path):
    edges, shared = {}, set()
    with open(path, encoding='utf-8') as lines:
        for number, line in enumerate(lines, 1):
            words = line.split('#', 1)[0].split()
            if not words:
                continue
            if words[0] == 'edge' and len(words) >= 2:
                edges[words[1]] = words[2:]
            elif words[0] == 'shared' and len(words) == 2:
                shared.add(words[1])
            else:
                sys.exit(f'{path}:{number}: not an edge or shared line')
    return edges, shared


def owner(path, folders):
    """The longest mapped folder that holds the path, or None."""
    best = None
    for folder in folders:
        if path.startswith(folder + '/') and (best is None or len(folder) > len(best)):
            best = folder
    return best


def offences(root, edges, shared):
    folders = list(edges)
    known = set(folders) | {f for targets in edges.values() for f in targets}
    for folder in folders:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(directory, name)
                source = os.path.relpath(full, root).replace(os.sep, '/')
                layer = owner(source, folders)
                with open(full, encoding='utf-8', errors='replace') as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        header = match.group(1)
                        target = owner(header, known)
                        if target is None or target == layer or header in shared:
                            continue
                        if target not in edges[layer]:
                            yield f'{source}:{number}: {layer} may not include {header}'


def readme_gaps(root):
    """Folders of vm/ (layers and their concept folders) that its README
    does not name."""
    readme = os.path.join(root, 'vm', 'README.md')
    if not os.path.exists(readme):
        return
    with open(readme, encoding='utf-8') as text:
        named = text.read()
    vm = os.path.join(root, 'vm')
    for layer in sorted(os.listdir(vm)):
        if not os.path.isdir(os.path.join(vm, layer)):
            continue
        folders = [layer] + [f'{layer}/{concept}' for concept in sorted(os.listdir(os.path.join(vm, layer)))
                             if os.path.isdir(os.path.join(vm, layer, concept))]
        for folder in folders:
            if f'`{os.path.basename(folder)}/' not in named:
                yield f'vm/README.md does not name the folder vm/{folder}/'


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    root = argv[1]
    map_path = argv[2] if len(argv) == 3 else os.path.join(os.path.dirname(__file__), 'include-layers.txt')
    edges, shared = read_map(map_path)
    found = list(offences(root, edges, shared)) + list(readme_gaps(root))
    for line in found:
        print(line)
    print(f'include check: {len(found)} offence(s)')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
