#!/usr/bin/env python3
"""Fails when an #include crosses the declared layering, naming each offending line.

The platform's order is declared once, in platform/Layers.txt (the build reads the same file to make one
target per layer), the library's in sdk/Layers.txt. The rules:
  - a platform layer includes only its own folder and the layers listed below it;
  - platform/ never includes the library (sdk/) or its public API (<vemo/...>);
  - a library source includes only its own layer and the layers listed before it in sdk/Layers.txt,
    and every library source belongs to a layer there; a public header (<vemo/...>) counts as the layer
    that implements it, and every public header is named by one layer;
  - the library (sdk/) never includes the test layer (platform/testing);
  - the public headers (include/vemo/) include only each other and system headers;
  - a GLib signal is connected through plat::display::SignalConnection alone (it runs the handler
    under the loop guard and owns the disconnection): no other source of platform/, sdk/ or
    include/vemo/ calls g_signal_connect or one of its variants;
  - every other callback GLib's loop runs goes through the loop guard too: an idle or a timeout is
    added through plat::display::addIdle/addTimeout and an asynchronous call's completion is
    plat::display::guardedReady (platform/display/LoopSource.h): no other source calls g_idle_add,
    g_timeout_add or one of their variants, nor passes another callback than guardedReady (or none)
    to a *_async call;
  - a function-local static that a worker may read outlives the process's exit: in every source of
    sdk/, include/vemo/ and platform/ but the layers run only on the toolkit's main thread or only by
    tests (EXIT_SAFE_EXEMPT), a function-local static is a constant of a trivial type (a number, a
    pointer, an atomic, a string view, anything constexpr) or a plat::Permanent<T>
    (platform/foundation/Permanent.h), never a plain object that `exit` destroys nor a hand-made
    `new` kept in a static; a reviewed exception says why on its line or the line above it:
    `// exit-safe: <why>`.
tests/, tools/, bench/, fuzz/ and examples/ may include anything and connect signals as they like.

Usage: tools/check_layers.py [repository root]   (every build runs it, and tools/check.sh before building)
       tools/check_layers.py --graph [root]      lists which library layer and folder includes which
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
RAW_CONNECT = re.compile(r'\bg_signal_connect\w*\s*\(')
SIGNAL_HELPER = os.path.join('platform', 'display', 'SignalConnection.cpp')
RAW_SOURCE = re.compile(r'\bg_(?:idle|timeout)_add\w*\s*\(')
ASYNC_CALL = re.compile(r'\b(\w+_async)\s*\(')
# A GAsyncReadyCallback of one's own: named, or written as a function or lambda taking GLib's three
# parameters (what an asynchronous call not named *_async, such as a web view's script, is given).
RAW_COMPLETION = re.compile(r'\bGAsyncReadyCallback\b|\(\s*GObject\s*\*\s*\w*\s*,\s*GAsyncResult\s*\*\s*\w*\s*,'
                            r'\s*(?:gpointer|void\s*\*)')
SOURCE_HELPERS = (os.path.join('platform', 'display', 'LoopSource.h'),
                  os.path.join('platform', 'display', 'LoopSource.cpp'))
NO_CALLBACK = ('nullptr', 'NULL', '0')
SOURCE_SUFFIXES = ('.c', '.cc', '.cpp', '.h', '.hpp')
# The platform layers whose code runs only on the toolkit's main thread (display, webkit) or only in
# tests (testing): no worker reads their statics while the process exits.
EXIT_SAFE_EXEMPT = ('platform/display/', 'platform/webkit/', 'platform/testing/')
EXIT_SAFE_NOTE = re.compile(r'//\s*exit-safe:\s*\S')
# The types a function-local static may have without a holder: destroying them runs nothing.
TRIVIAL_TYPES = re.compile(r'^(?:(?:un)?signed|char|char8_t|char16_t|char32_t|wchar_t|bool|short|int|long|float|'
                           r'double|(?:std::)?u?int(?:8|16|32|64|ptr|max)_t|(?:std::)?size_t|(?:std::)?ptrdiff_t|'
                           r'std::atomic(?:_\w+)?|std::once_flag|std::(?:u16|u32)?string_view|'
                           r'(?:plat::)?Permanent|(?:(?:plat::)?detail::)?RegisteredReset)$')
SPECIFIERS = {'static', 'const', 'volatile', 'inline', 'constinit'}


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
    """[(layer, [path relative to sdk/ or vemo/NAME, ...], line number), ...] in the declared order, lowest first.

    A layer starts with 'name:' at the start of a line; its paths follow on that line and on the indented
    lines below it."""
    layers = []
    with open(os.path.join(root, 'sdk', 'Layers.txt'), encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text = line.split('#', 1)[0]
            if not text.strip():
                continue
            if not text[0].isspace():
                name, _, rest = text.partition(':')
                layers.append((name.strip(), rest.split(), number))
            elif layers:
                layers[-1][1].extend(text.split())
    return layers


def layer_of(relative, sdk_layers):
    """The index in sdk_layers of the layer holding `relative` (a path below sdk/ without its extension,
    or vemo/NAME), the longest path that holds it winning; None when no layer holds it."""
    best, best_length = None, -1
    for index, (_, paths, _) in enumerate(sdk_layers):
        for held in paths:
            if (relative == held or relative.startswith(held + '/')) and len(held) > best_length:
                best, best_length = index, len(held)
    return best


def sdk_layer(path, sdk_layers):
    """The index in sdk_layers of the layer a library source or a public header belongs to, or None."""
    if path.startswith('include/vemo/'):
        return layer_of('vemo/' + os.path.splitext(path[len('include/vemo/'):])[0], sdk_layers)
    return layer_of(os.path.splitext(path[len('sdk/'):])[0], sdk_layers)


def where_to_add(path, sdk_layers):
    """What to write in sdk/Layers.txt for a library source or public header no layer holds."""
    if path.startswith('include/vemo/'):
        entry = 'vemo/' + os.path.splitext(path[len('include/vemo/'):])[0]
        return 'add %s to the layer whose sources implement it in sdk/Layers.txt' % entry
    relative = os.path.splitext(path[len('sdk/'):])[0]
    folder = os.path.dirname(relative)
    named = sorted({sdk_layers[i][0] for i, (_, paths, _) in enumerate(sdk_layers)
                    for held in paths if folder and os.path.dirname(held) == folder})
    hint = ' (sdk/%s mixes layers: its files are named one by one, under %s)' % (folder, ', '.join(named)) if named else ''
    return 'add %s to the line of its layer in sdk/Layers.txt%s' % (relative, hint)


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
        if target_area in ('sdk', 'api'):
            mine, theirs = sdk_layer(source, sdk_layers), sdk_layer(target, sdk_layers)
            if theirs is None:
                return where_to_add(target, sdk_layers)
            if mine is not None and theirs > mine:
                implemented = ' (it is implemented there)' if target_area == 'api' else ''
                return 'the %s layer may not include the %s layer above it%s (sdk/Layers.txt)' % (
                    sdk_layers[mine][0], sdk_layers[theirs][0], implemented)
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


def raw_connections(root, source):
    """(line number, call) of each raw g_signal_connect* call of a source (comments skipped)."""
    if source == SIGNAL_HELPER:
        return
    with open(os.path.join(root, source), encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            match = RAW_CONNECT.search(line.split('//', 1)[0])
            if match:
                yield number, match.group(0).rstrip('( ')


def blank_comments_and_strings(text):
    """The text with its comments and the insides of its string and character literals blanked (lines
    kept), so that braces and words are read as code only."""
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith('//', i) or text.startswith('/*', i):
            end = text.find('\n', i) if text[i + 1] == '/' else text.find('*/', i + 2) + 2
            end = n if end < 2 or (text[i + 1] == '/' and end < 0) else end
            out.append(re.sub(r'[^\n]', ' ', text[i:end]))
            i = end
        elif text.startswith('R"', i) and re.match(r'R"([^(\s]*)\(', text[i:]):
            delimiter = re.match(r'R"([^(\s]*)\(', text[i:]).group(1)
            end = text.find(')' + delimiter + '"', i)
            end = n if end < 0 else end + len(delimiter) + 2
            out.append('""' + re.sub(r'[^\n]', ' ', text[i + 2:end]))
            i = end
        elif text[i] in '"\'' and not (text[i] == "'" and i and text[i - 1].isalnum()):  # not a digit separator
            end = i + 1
            while end < n and text[end] not in (text[i], '\n'):
                end += 2 if text[end] == '\\' else 1
            out.append(text[i] + ' ' * (end - i - 1) + text[i])
            i = end + 1
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def bracket_walk(code, start):
    """(index, character, depth) of each character of `code` from `start` on: depth is the number of
    brackets open around it (a closing bracket counts as outside the pair it closes)."""
    depth = 0
    for index in range(start, len(code)):
        c = code[index]
        if c in ')]}':
            depth -= 1
        yield index, c, depth
        if c in '([{':
            depth += 1


def statement_end(code, start):
    """The index of the ';' that ends the statement starting at `start` (brackets skipped)."""
    for index, c, depth in bracket_walk(code, start):
        if c == ';' and depth <= 0:
            return index
    return len(code)


def declared_type(statement):
    """(kind, type) of a static's declaration: kind is 'constexpr', 'thread', 'pointer', 'reference' or
    'object'; type is the named type without its specifiers or template arguments."""
    words = statement.split()
    if 'constexpr' in words:
        return 'constexpr', ''
    if 'thread_local' in words:
        return 'thread', ''
    # The declarator ends where its initialiser starts: '=', or the first bracket after its name.
    head = re.split(r'=|\{|\((?![^()]*\)\s*\()', statement, 1)[0]
    flat = head
    while True:
        flattened = re.sub(r'<[^<>]*>', '', flat)
        if flattened == flat:
            break
        flat = flattened
    flat = re.sub(r'\[[^\]]*\]', '', flat)
    if '*' in flat:
        return 'pointer', ''
    if '&' in flat:
        return 'reference', ''
    names = [w for w in re.findall(r'[A-Za-z_][\w:]*', flat) if w not in SPECIFIERS]
    return 'object', ' '.join(names[:-1])


def plain_statics(root, source):
    """(line number, declaration, what is wrong) of each function-local static of a source that `exit`
    would destroy (or that keeps a hand-made `new`), unless a note says why it is safe."""
    if not source.startswith(('platform/', 'sdk/', 'include/vemo/')) or source.startswith(EXIT_SAFE_EXEMPT):
        return
    with open(os.path.join(root, source), encoding='utf-8', errors='replace') as f:
        text = f.read()
    lines = text.split('\n')
    code = blank_comments_and_strings(text)
    scopes, last = [], 0
    for match in re.finditer(r'[{};]|\bstatic\b', code):
        token = match.group(0)
        if token == '{':
            head = code[last:match.start()]
            if re.search(r'\bnamespace\b|\bextern\s*(""\s*)?$', head):
                scopes.append('namespace')
            elif re.search(r'\b(class|struct|union|enum)\b[^()=]*$', head):
                scopes.append('class')
            else:
                scopes.append('code')
            last = match.end()
        elif token == '}':
            if scopes:
                scopes.pop()
            last = match.end()
        elif token == ';':
            last = match.end()
        elif 'code' in scopes and code[last:match.start()].strip() == '':
            statement = code[match.start():statement_end(code, match.start())]
            kind, named = declared_type(statement)
            if kind in ('constexpr', 'thread'):
                continue
            if kind == 'object' and named and all(TRIVIAL_TYPES.match(word) for word in named.split()):
                continue
            number = code.count('\n', 0, match.start()) + 1
            if EXIT_SAFE_NOTE.search(lines[number - 1]) or (number > 1 and EXIT_SAFE_NOTE.search(lines[number - 2])):
                continue
            if re.search(r'\bnew\b', statement):
                yield number, ' '.join(statement.split()), 'a hand-made permanent value'
            elif kind == 'object':
                yield number, ' '.join(statement.split()), 'an object that exit destroys'


def arguments(code, open_paren):
    """The top-level arguments of the call whose '(' is at `open_paren`, stripped."""
    found, start = [], open_paren + 1
    for index, c, depth in bracket_walk(code, open_paren):
        if (c == ',' and depth == 1) or (c == ')' and depth == 0):
            found.append(code[start:index].strip())
            start = index + 1
            if c == ')':
                break
    return found


def unguarded_loop_callbacks(root, source):
    """(line number, what) of each callback a source hands GLib's loop outside the loop guard: a raw
    g_idle_add* or g_timeout_add* call, a completion callback of its own, or a *_async call whose
    completion callback (its second-to-last argument) is neither the guard's guardedReady nor none."""
    if source in SOURCE_HELPERS:
        return
    with open(os.path.join(root, source), encoding='utf-8', errors='replace') as f:
        code = blank_comments_and_strings(f.read())
    for match in RAW_SOURCE.finditer(code):
        yield code.count('\n', 0, match.start()) + 1, 'calls %s' % match.group(0).rstrip('( ')
    for match in RAW_COMPLETION.finditer(code):
        yield code.count('\n', 0, match.start()) + 1, 'writes a completion callback of its own'
    for match in ASYNC_CALL.finditer(code):
        given = arguments(code, match.end() - 1)
        if len(given) < 2:
            continue
        callback = given[-2]
        if callback in NO_CALLBACK or re.search(r'(?:^|::)guardedReady$', callback):
            continue
        yield (code.count('\n', 0, match.start()) + 1,
               'passes %s to %s' % (' '.join(callback.split())[:40], match.group(1)))


def declaration_faults(root, sdk_layers):
    """Paths of sdk/Layers.txt that name nothing, and files named in a folder another layer holds whole."""
    faults = []
    folders = {held for _, paths, _ in sdk_layers for held in paths
               if os.path.isdir(os.path.join(root, 'sdk', held))}
    for name, paths, number in sdk_layers:
        for held in paths:
            if held.startswith('vemo/'):
                exists = any(os.path.exists(os.path.join(root, 'include', held + suffix)) for suffix in SOURCE_SUFFIXES)
            else:
                exists = held in folders or any(
                    os.path.exists(os.path.join(root, 'sdk', held + suffix)) for suffix in SOURCE_SUFFIXES)
            if not exists:
                faults.append('sdk/Layers.txt:%d: layer %s names %s, which is neither a folder, a source nor a '
                              'public header' % (number, name, held))
            elif held not in folders and not held.startswith('vemo/'):
                whole = [f for f in folders if held.startswith(f + '/')]
                if whole:
                    faults.append('sdk/Layers.txt:%d: layer %s names %s, inside sdk/%s, which a layer holds whole: '
                                  'name files only in a folder that mixes layers' % (number, name, held, max(whole)))
    return faults


def print_graph(root, sdk_layers):
    """What each library layer holds and includes, then which sdk/ folder includes which."""
    layer_edges, folder_edges = {}, {}
    for source in checked_sources(root):
        if not source.startswith('sdk/'):
            continue
        for _, quote, name in includes(root, source):
            target = resolve(root, source, quote, name)
            if not target.startswith(('sdk/', 'include/vemo/')):
                continue
            mine, theirs = sdk_layer(source, sdk_layers), sdk_layer(target, sdk_layers)
            if mine is not None and theirs is not None and mine != theirs:
                layer_edges.setdefault(mine, set()).add(theirs)
            if mine is None or theirs is None or not target.startswith('sdk/'):
                continue
            here = '%s [%s]' % (os.path.dirname(source), sdk_layers[mine][0])
            there = '%s [%s]' % (os.path.dirname(target), sdk_layers[theirs][0])
            if here != there:
                folder_edges.setdefault(here, set()).add(there)
    print('Library layers, lowest first (layer: what it holds -> the layers it includes)')
    for index, (name, paths, _) in enumerate(sdk_layers):
        below = ', '.join(sdk_layers[i][0] for i in sorted(layer_edges.get(index, ())))
        print('  %-8s %s -> %s' % (name + ':', ' '.join(paths), below or '(none)'))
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
    faults = declaration_faults(root, sdk_layers)
    for source in checked_sources(root):
        source_area, layer = area(source, layers)
        if source_area is None:
            continue
        if source_area == 'platform' and layer not in layers:
            faults.append('%s: platform/%s is not a declared layer (platform/Layers.txt)' % (source, layer))
            continue
        if source_area in ('sdk', 'api') and sdk_layer(source, sdk_layers) is None:
            faults.append('%s: in no layer: %s' % (source, where_to_add(source, sdk_layers)))
            continue
        for number, quote, name in includes(root, source):
            target = resolve(root, source, quote, name)
            reason = target and fault(source_area, layer, target, layers, source, sdk_layers)
            if reason:
                faults.append('%s:%d: includes %s: %s' % (source, number, name, reason))
        for number, call in raw_connections(root, source):
            faults.append('%s:%d: calls %s: connect a signal through plat::display::SignalConnection '
                          '(platform/display/SignalConnection.h), which guards the handler and owns its '
                          'disconnection' % (source, number, call))
        for number, what in unguarded_loop_callbacks(root, source):
            faults.append('%s:%d: %s: run GLib callbacks under the loop guard: plat::display::addIdle, addTimeout, '
                          'or guardedReady with completion(...) as an asynchronous call\'s callback and data '
                          '(platform/display/LoopSource.h)' % (source, number, what))
        for number, declaration, what in plain_statics(root, source):
            shown = declaration if len(declaration) <= 60 else declaration[:57] + '...'
            faults.append('%s:%d: function-local static `%s` is %s: hold it in plat::Permanent '
                          '(platform/foundation/Permanent.h), which a worker can read while the process exits, '
                          'or say why it is safe with `// exit-safe: <why>`' % (source, number, shown, what))
    for line in faults:
        print(line, file=sys.stderr)
    if faults:
        print('check_layers: %d fault(s) against the declared layering, loop and exit rules' % len(faults),
              file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
