#!/usr/bin/env python3
"""The include check against small trees: what the map allows passes, an
upward include that is not shared is refused with its place."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..', '..'))
CHECK = os.path.join(ROOT, 'tools', 'layers', 'check_includes.py')
MAP = os.path.join(ROOT, 'tools', 'layers', 'include-layers.txt')


def run_check(files):
    """Runs the check with the project's map over a tree of the given files."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as out:
                out.write(text)
        done = subprocess.run([sys.executable, CHECK, root, MAP], capture_output=True, text=True)
        return done.returncode, done.stdout


class IncludeCheck(unittest.TestCase):
    def test_allowed_includes_pass(self):
        cases = {
            'downward': ('vm/interpreter/loop/Loop.cpp', '#include "vm/types/values/Conversion.h"\n'),
            'own layer': ('vm/types/values/A.cpp', '#include "vm/types/classes/Instance.h"\n'),
            'shared interpreter state': ('vm/types/values/A.cpp', '#include "vm/types/state/StackEntry.h"\n'),
            'shared start-up service': ('vm/code/project/A.cpp', '#include "vm/types/state/SingleThreadMode.h"\n'),
            'common below the machine': ('vm/types/values/A.cpp', '#include "common/strings/CRefString.h"\n'),
            'system header': ('vm/types/values/A.cpp', '#include <cstdint>\n'),
        }
        for reason, (path, text) in cases.items():
            with self.subTest(reason):
                code, output = run_check({path: text})
                self.assertEqual(code, 0, output)

    def test_upward_includes_are_refused(self):
        cases = {
            'value layer into the interpreter': ('vm/types/values/A.cpp', 'vm/interpreter/loop/RunningCode.h'),
            'variables into the code layer': ('vm/variables/arrays/A.h', 'vm/code/project/Project.h'),
            'code layer into start-up': ('vm/code/project/A.cpp', 'vm/startup/LibraryStart.h'),
            'common into the machine': ('common/strings/A.cpp', 'vm/types/values/Conversion.h'),
        }
        for reason, (path, header) in cases.items():
            with self.subTest(reason):
                code, output = run_check({path: f'// a file\n#include "{header}"\n'})
                self.assertEqual(code, 1, output)
                self.assertIn(f'{path}:2: ', output)
                self.assertIn(header, output)


if __name__ == '__main__':
    unittest.main()
