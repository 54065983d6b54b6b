#!/usr/bin/env python3
"""Fails when an #include crosses the declared layering, naming each offending line.

The order is declared once, in platform/Layers.txt (the build reads the same file to make one target
per layer). The rules:
  - a platform layer includes only its own folder and the layers listed below it;
  - platform/ never includes the library (sdk/) or its public API (<vemo/...>);
  - the library (sdk/) never includes the test layer (platform/testing);
  - the public headers (include/vemo/) include only each other and system headers.
tests/, tools/, bench/, fuzz/ and examples/ may include anything.

Usage: tools/check_layers.py [repository root]   (every build runs it, and tools/check.sh before building)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = ('.c', '.cc', '.cpp', '.h', '.hpp')


def read_layers(root):
    """The layer names in the declared order, lowest first."""
    layers = []
    with open(os.path.join(root, 'platform', 'Layers.txt'), encoding='utf-8') as f:
        for line in f:
            name = line.split('#', 1)[0].strip()
            if name:
                layers.append(name)
    return layers


def checked_sources(root):
    """Every C and C++ file under the folders the rules speak about, as paths from the root."""
    found = []
    for top in ('platform', 'sdk', os.path.join('include', 'vemo')):
        for folder, _, files in os.walk(os.path.join(root, top)):
            found += [os.path.relpath(os.path.join(folder, f), root) for f in files if f.endswith(SOURCE_SUFFIXES)]
    return sorted(found)


def resolve(root, source, quote, target):
    """The included file as a path from the repository root ('' for a system header)."""
    if target.startswith('vemo/'):
        return 'include/' + target
    if quote == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(source), target))
        if os.path.exists(os.path.join(root, beside)):
            return beside
        if os.path.exists(os.path.join(root, target)) or target.startswith(('platform/', 'sdk/')):
            return os.path.normpath(target)
    return ''


def area(path, layers):
    """('platform', layer) / ('sdk', None) / ('api', None) / (None, None) for a path from the root."""
    parts = path.split('/')
    if parts[0] == 'platform' and len(parts) > 2:
        return ('platform', parts[1])
    if parts[0] == 'sdk':
        return ('sdk', None)
    if parts[0] == 'include' and len(parts) > 1 and parts[1] == 'vemo':
        return ('api', None)
    return (None, None)


def fault(source_area, layer, target, layers):
    target_area, target_layer = area(target, layers)
    if source_area == 'platform':
        if target_area == 'sdk':
            return 'the platform never includes the library (sdk/)'
        if target_area == 'api':
            return 'the platform never includes the public API (vemo/)'
        if target_area == 'platform' and target_layer != layer:
            if target_layer not in layers:
                return 'platform/%s is not a declared layer (platform/Layers.txt)' % target_layer
            if layers.index(target_layer) > layers.index(layer):
                return 'the %s layer may not include the %s layer above it (platform/Layers.txt)' % (layer,
                                                                                                     target_layer)
    elif source_area == 'sdk':
        if target_area == 'platform' and target_layer == 'testing':
            return 'the library never includes the test layer (platform/testing)'
    elif source_area == 'api':
        if target_area in ('platform', 'sdk'):
            return 'a public header includes only public headers and system headers'
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    layers = read_layers(root)
    faults = []
    for source in checked_sources(root):
        source_area, layer = area(source, layers)
        if source_area is None:
            continue
        if source_area == 'platform' and layer not in layers:
            faults.append('%s: platform/%s is not a declared layer (platform/Layers.txt)' % (source, layer))
            continue
        with open(os.path.join(root, source), encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, source, match.group(1), match.group(2))
                reason = target and fault(source_area, layer, target, layers)
                if reason:
                    faults.append('%s:%d: includes %s: %s' % (source, number, match.group(2), reason))
    for line in faults:
        print(line, file=sys.stderr)
    if faults:
        print('check_layers: %d include(s) cross the declared layering' % len(faults), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
