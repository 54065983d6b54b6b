#!/usr/bin/env python3
"""The labels and environment tests/CMakeLists.txt asks for, against ctest's own view of every test.

Usage: test-properties-check.py <ctest> <build dir> <asked-test-properties.txt>

Each line of the asked file is: `tests<TAB>names separated by spaces` or `program<TAB>path of a test
program` (every test ctest discovers in it), then `<TAB>labels<TAB>environment`, both lists separated
by semicolons. Every test asked for has exactly those labels and that environment; every program
asked for that is built has its tests; a test asked for nothing has no environment (one set some
other way would not be checked here).
"""
import json
import os
import subprocess
import sys
import tempfile


def split(text):
    return [item for item in text.split(';') if item]


def main(ctest, build, asked_file):
    asked = []
    with open(asked_file, encoding='utf-8') as lines:
        for line in lines:
            if not line.strip():
                continue
            kind, what, labels, environment = line.rstrip('\n').split('\t')
            asked.append({'kind': kind, 'what': what.split(' ') if kind == 'tests' else what,
                          'labels': split(labels), 'environment': split(environment), 'seen': 0})
    # From a directory of its own that takes in the build's tests, so that this ctest writes its log
    # there and never over the one of the ctest running this check.
    with tempfile.TemporaryDirectory() as view:
        with open(os.path.join(view, 'CTestTestfile.cmake'), 'w', encoding='utf-8') as testfile:
            testfile.write('subdirs([==[%s]==])\n' % os.path.abspath(build))
        shown = subprocess.run([ctest, '--show-only=json-v1'], cwd=view, capture_output=True, text=True)
    if shown.returncode != 0:
        print(shown.stdout + shown.stderr)
        return 1
    faults = []
    for test in json.loads(shown.stdout)['tests']:
        name = test['name']
        properties = {item['name']: item['value'] for item in test.get('properties', [])}
        environment = properties.get('ENVIRONMENT') or []
        labels = properties.get('LABELS') or []
        command = test.get('command', [])
        mine = [a for a in asked if a['kind'] == 'tests' and name in a['what']] or \
               [a for a in asked if a['kind'] == 'program' and a['what'] in command]
        if not mine:
            if environment:
                faults.append('%s: an environment no test asked for: %s' % (name, environment))
            continue
        want = mine[0]
        want['seen'] += 1
        if environment != want['environment']:
            faults.append('%s: environment %s, asked for %s' % (name, environment, want['environment']))
        if sorted(labels) != sorted(want['labels']):
            faults.append('%s: labels %s, asked for %s' % (name, labels, want['labels']))
    for want in asked:
        # A program not built has no test to run (ctest shows one that says so).
        if want['kind'] == 'program' and not want['seen'] and os.path.exists(want['what']):
            faults.append('no test of %s' % want['what'])
        elif want['kind'] == 'tests' and want['seen'] != len(want['what']):
            faults.append('not every test of %s is known to ctest' % ' '.join(want['what']))
    for fault in faults:
        print(fault)
    print('%d faults in %d asked entries' % (len(faults), len(asked)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
