#!/usr/bin/env python3
"""Fails when an #include crosses the declared layering, naming each offending line.

The platform's order is declared once, in platform/Layers.txt (the build reads the same file to make one
target per layer), the library's in sdk/Layers.txt. The rules:
  - a platform layer includes only its own folder and the layers listed below it;
  - platform/ never includes the library (sdk/) or its public API (<vemo/...>);
  - a library source includes only its own layer and the layers listed before it in sdk/Layers.txt,
    and every library source belongs to a layer there;
  - the library (sdk/) never includes the test layer (platform/testing);
  - the public headers (include/vemo/) include only each other and system headers.
tests/, tools/, bench/, fuzz/ and examples/ may include anything.

Usage: tools/check_layers.py [repository root]   (every build runs it, and tools/check.sh before building)
       tools/check_layers.py --graph [root]      lists which library layer and folder includes which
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


def read_sdk_layers(root):
    """[(layer, [path relative to sdk/, ...]), ...] in the declared order, lowest first."""
    layers = []
    with open(os.path.join(root, 'sdk', 'Layers.txt'), encoding='utf-8') as f:
        for line in f:
            words = line.split('#', 1)[0].split()
            if words:
                layers.append((words[0], words[1:]))
    return layers


def sdk_layer(path, sdk_layers):
    """The index in sdk_layers of the layer holding sdk/ source `path` (longest path wins), or None."""
    relative = os.path.splitext(path[len('sdk/'):])[0]
    best, best_length = None, -1
    for index, (_, paths) in enumerate(sdk_layers):
        for held in paths:
            if (relative == held or relative.startswith(held + '/')) and len(held) > best_length:
                best, best_length = index, len(held)
    return best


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


def fault(source_area, layer, target, layers, source='', sdk_layers=()):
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
        if target_area == 'sdk':
            mine, theirs = sdk_layer(source, sdk_layers), sdk_layer(target, sdk_layers)
            if theirs is not None and mine is not None and theirs > mine:
                return 'the %s layer may not include the %s layer above it (sdk/Layers.txt)' % (
                    sdk_layers[mine][0], sdk_layers[theirs][0])
    elif source_area == 'api':
        if target_area in ('platform', 'sdk'):
            return 'a public header includes only public headers and system headers'
    return None


def includes(root, source):
    """(line number, quote, included name) of each #include of a source."""
    with open(os.path.join(root, source), encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), match.group(2)


def print_graph(root, sdk_layers):
    """Which library layer includes which, then which sdk/ folder includes which."""
    layer_edges, folder_edges = {}, {}
    for source in checked_sources(root):
        if not source.startswith('sdk/'):
            continue
        for _, quote, name in includes(root, source):
            target = resolve(root, source, quote, name)
            if not target.startswith('sdk/'):
                continue
            mine, theirs = sdk_layer(source, sdk_layers), sdk_layer(target, sdk_layers)
            if mine is not None and theirs is not None and mine != theirs:
                layer_edges.setdefault(mine, set()).add(theirs)
            if mine is None or theirs is None:
                continue
            here = '%s [%s]' % (os.path.dirname(source), sdk_layers[mine][0])
            there = '%s [%s]' % (os.path.dirname(target), sdk_layers[theirs][0])
            if here != there:
                folder_edges.setdefault(here, set()).add(there)
    print('Library layers, lowest first (layer: the layers it includes)')
    for index, (name, _) in enumerate(sdk_layers):
        print('  %-8s %s' % (name + ':', ', '.join(sdk_layers[i][0] for i in sorted(layer_edges.get(index, ())))))
    print('Library folders, split by layer where a folder spans two (folder [layer]: what it includes)')
    for folder in sorted(folder_edges):
        print('  %s: %s' % (folder, ', '.join(sorted(folder_edges[folder]))))


def main():
    arguments = [a for a in sys.argv[1:] if a != '--graph']
    root = os.path.abspath(arguments[0] if arguments else os.path.join(os.path.dirname(__file__), '..'))
    layers = read_layers(root)
    sdk_layers = read_sdk_layers(root)
    if '--graph' in sys.argv[1:]:
        print_graph(root, sdk_layers)
        return 0
    faults = []
    for source in checked_sources(root):
        source_area, layer = area(source, layers)
        if source_area is None:
            continue
        if source_area == 'platform' and layer not in layers:
            faults.append('%s: platform/%s is not a declared layer (platform/Layers.txt)' % (source, layer))
            continue
        if source_area == 'sdk' and sdk_layer(source, sdk_layers) is None:
            faults.append('%s: in no layer of sdk/Layers.txt' % source)
            continue
        for number, quote, name in includes(root, source):
            target = resolve(root, source, quote, name)
            reason = target and fault(source_area, layer, target, layers, source, sdk_layers)
            if reason:
                faults.append('%s:%d: includes %s: %s' % (source, number, name, reason))
    for line in faults:
        print(line, file=sys.stderr)
    if faults:
        print('check_layers: %d include(s) cross the declared layering' % len(faults), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
