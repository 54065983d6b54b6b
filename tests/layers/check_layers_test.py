#!/usr/bin/env python3
"""tools/check_layers.py on small trees: each case adds files to a tree that passes and says what the
checker must answer (None: it passes; else the line, or every line, its faults hold)."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'check_layers.py')

BASE = {
    'platform/Layers.txt': 'foundation\n',
    'platform/foundation/Object.h': '#pragma once\n',
    'sdk/Layers.txt': ('helpers: Error vemo/VemoError\n'
                       '    # sdk/Util mixes layers.\n'
                       '    Util/Masking\n'
                       'screen:\n'
                       '    Util/ViewUtil\n'
                       'entry: Vemo vemo/Vemo\n'),
    'include/vemo/VemoError.h': '#pragma once\n',
    'include/vemo/Vemo.h': '#pragma once\n#include <vemo/VemoError.h>\n',
    'sdk/Error/VemoError.cpp': '#include <vemo/VemoError.h>\n',
    'sdk/Util/Masking.cpp': '#include "sdk/Util/Masking.h"\n',
    'sdk/Util/Masking.h': '#pragma once\n#include "platform/foundation/Object.h"\n',
    'sdk/Util/ViewUtil.h': '#pragma once\n#include "sdk/Util/Masking.h"\n',
    'sdk/Vemo.cpp': '#include <vemo/Vemo.h>\n#include "sdk/Util/ViewUtil.h"\n',
}

CASES = [
    ('the tree as it is', {}, None),
    ('a helper includes a public header of its own layer',
     {'sdk/Util/Masking.cpp': '#include <vemo/VemoError.h>\n'}, None),
    ('a helper includes a public header implemented above it',
     {'sdk/Util/Masking.cpp': '#include <vemo/Vemo.h>\n'},
     'sdk/Util/Masking.cpp:1: includes vemo/Vemo.h: the helpers layer may not include the entry layer above it'),
    ('a helper includes a library source above it',
     {'sdk/Util/Masking.cpp': '#include "sdk/Util/ViewUtil.h"\n'},
     'the helpers layer may not include the screen layer above it'),
    ('a new file in a folder that mixes layers',
     {'sdk/Util/Luhn.h': '#pragma once\n'},
     'sdk/Util/Luhn.h: in no layer: add Util/Luhn to the line of its layer in sdk/Layers.txt '
     '(sdk/Util mixes layers: its files are named one by one, under helpers, screen)'),
    ('a public header no layer implements',
     {'include/vemo/VemoGtk.h': '#pragma once\n'},
     'include/vemo/VemoGtk.h: in no layer: add vemo/VemoGtk to the layer whose sources implement it'),
    ('a layer names what does not exist',
     {'sdk/Layers.txt': BASE['sdk/Layers.txt'] + 'gtk: Gtk\n'},
     'sdk/Layers.txt:7: layer gtk names Gtk, which is neither a folder, a source nor a public header'),
    ('a file named inside a folder a layer holds whole',
     {'sdk/Layers.txt': BASE['sdk/Layers.txt'].replace('entry: Vemo', 'entry: Vemo Error/VemoError')},
     'layer entry names Error/VemoError, inside sdk/Error, which a layer holds whole'),
    ('a source connects a signal of its own',
     {'sdk/Util/ViewUtil.h': '#pragma once\nvoid f() { g_signal_connect (w, "clicked", cb, 0); }\n'},
     'sdk/Util/ViewUtil.h:2: calls g_signal_connect: connect a signal through plat::display::SignalConnection'),
    ('a variant of the raw connection',
     {'platform/foundation/Object.h': '#pragma once\n\nvoid f() { g_signal_connect_swapped(w, "x", cb, 0); }\n'},
     'platform/foundation/Object.h:3: calls g_signal_connect_swapped'),
    ('the connection helper itself, and a comment naming the call',
     {'platform/Layers.txt': 'foundation\ndisplay\n',
      'platform/display/SignalConnection.cpp': 'void f() { g_signal_connect_data(w, "x", cb, 0, 0, 0); }\n',
      'platform/foundation/Object.h': '#pragma once\n// no g_signal_connect() here\n'},
     None),
    ('a function-local static object, which exit destroys under a running worker',
     {'sdk/Util/Masking.cpp': 'std::string& name() {\n    if (x) {\n        static std::string kept;\n'
                              '        return kept;\n    }\n}\n'},
     'sdk/Util/Masking.cpp:3: function-local static `static std::string kept` is an object that exit destroys: '
     'hold it in plat::Permanent'),
    ('a function-local Once in a platform layer, made with arguments',
     {'platform/foundation/Object.h': '#pragma once\nT& f() { static plat::Once<T> v([] { return T(); }); }\n'},
     'platform/foundation/Object.h:2: function-local static `static plat::Once<T> v([] { return T(); })` is an object'),
    ('a value made permanent by hand',
     {'sdk/Util/Masking.cpp': 'R& r() {\n    static auto* kept = new R;\n    return *kept;\n}\n'},
     'sdk/Util/Masking.cpp:2: function-local static `static auto* kept = new R` is a hand-made permanent value'),
    ('a value made permanent by hand in a lambda over several lines',
     {'sdk/Util/Masking.cpp': 'R& r() {\n    static R* kept = [] {\n        auto* made = new R;\n'
                              '        return made;\n    }();\n    return *kept;\n}\n'},
     'sdk/Util/Masking.cpp:2: function-local static `static R* kept = [] { auto* made = new R; return made; }()`'),
    ('statics that exit leaves alone or that are no function-local object',
     {'sdk/Util/Masking.cpp': ('static std::string atNamespaceScope;\n'
                               'static void helper() {}\n'
                               'struct S {\n    static std::string member;\n    static S make();\n};\n'
                               'const R& f(int n) {\n'
                               '    static plat::Permanent<R> held;\n'
                               '    static const plat::detail::RegisteredReset reset([] { held->clear(); });\n'
                               '    static constexpr std::string_view kName = "static std::string s;";\n'
                               '    static constexpr char kHex[] = "0123456789abcdef";\n'
                               '    static const unsigned char signature[8] = {1, 2};\n'
                               '    static const char* kText = "x";\n'
                               '    static std::atomic<std::uint64_t> next{1};\n'
                               '    static std::once_flag once;\n'
                               '    static bool done = false;\n'
                               '    thread_local static std::string perThread;\n'
                               '    // static std::string inAComment;\n'
                               '    auto v = static_cast<int>(n);\n'
                               '    // exit-safe: views of literals, trivially destructible.\n'
                               '    static const std::initializer_list<Row> rows = {{"a"}};\n'
                               '    static const locale_t c = newlocale(0, "C", 0);  // exit-safe: a handle\n'
                               '    return *held;\n}\n')},
     None),
    ('a note that gives no reason',
     {'sdk/Util/Masking.cpp': 'void f() {\n    // exit-safe:\n    static std::string kept;\n}\n'},
     'sdk/Util/Masking.cpp:3: function-local static `static std::string kept`'),
    ('a layer run only on the toolkit\'s main thread keeps plain statics',
     {'platform/Layers.txt': 'foundation\ndisplay\n',
      'platform/display/Fonts.cpp': 'std::string& family() {\n    static std::string family;\n    return family;\n}\n'},
     None),
    ('raw idles and timeouts of GLib\'s loop',
     {'platform/Layers.txt': 'foundation\nwebkit\n',
      'platform/webkit/Engine.cpp': ('void f() {\n    g_idle_add(cb, 0);\n    g_timeout_add_seconds (5, cb, 0);\n'
                                     '    g_idle_add_full(G_PRIORITY_HIGH, cb, 0, 0);\n}\n')},
     ['platform/webkit/Engine.cpp:2: calls g_idle_add: run GLib callbacks under the loop guard',
      'platform/webkit/Engine.cpp:3: calls g_timeout_add_seconds', 'platform/webkit/Engine.cpp:4: calls g_idle_add_full']),
    ('a completion of its own, passed to an asynchronous call or to one not named so',
     {'sdk/Util/ViewUtil.h': ('#pragma once\nvoid f() {\n'
                              '    g_file_read_async(file, 0, nullptr,\n        ready, data);\n'
                              '    webkit_web_view_evaluate_javascript(v, s, -1, 0, 0, 0,\n'
                              '        [](GObject* source, GAsyncResult* result, gpointer data) {}, 0);\n'
                              '    g_bus_get(G_BUS_TYPE_SESSION, 0, (GAsyncReadyCallback) got, 0);\n}\n')},
     ['sdk/Util/ViewUtil.h:3: passes ready to g_file_read_async', 'sdk/Util/ViewUtil.h:6: writes a completion callback',
      'sdk/Util/ViewUtil.h:7: writes a completion callback']),
    ('guarded sources, guarded completions, asynchronous calls without a callback, the helper itself',
     {'platform/Layers.txt': 'foundation\ndisplay\n',
      'platform/display/LoopSource.cpp': ('guint addIdle() { return g_idle_add_full(0, run, 0, 0); }\n'
                                          'void guardedReady(GObject* source, GAsyncResult* result, gpointer data) {}\n'),
      'platform/display/Menu.cpp': ('void f() {\n    // g_idle_add(cb, 0) once did this\n'
                                    '    addIdle("x", [] { return false; });\n'
                                    '    g_file_read_async(file, 0, nullptr, guardedReady,\n'
                                    '        completion("reading", [](GObject* s, GAsyncResult* r) {}));\n'
                                    '    g_io_stream_close_async(tls, 0, nullptr, nullptr, nullptr);\n'
                                    '    MainQueue::async([] {});\n'
                                    '    webkit_web_view_evaluate_javascript(v, s, -1, 0, 0, 0, display::guardedReady, c);\n}\n')},
     None),
    ('the platform includes the library',
     {'platform/foundation/Object.h': '#pragma once\n#include "sdk/Util/Masking.h"\n'},
     'the platform never includes the library (sdk/)'),
]


def run_checker(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**BASE, **files}.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                f.write(text)
        return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name):
                result = run_checker(files)
                if expected is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, 'passed, expected: %s' % (expected,))
                    for line in [expected] if isinstance(expected, str) else expected:
                        self.assertIn(line, result.stderr)

    def test_the_repository_passes_and_its_graph_names_every_layer(self):
        root = os.path.join(os.path.dirname(CHECKER), '..')
        self.assertEqual(subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True).stderr, '')
        graph = subprocess.run([sys.executable, CHECKER, '--graph', root], capture_output=True, text=True).stdout
        for layer in ('helpers:', 'model:', 'engine:', 'entry:'):
            self.assertIn('\n  ' + layer, graph)


if __name__ == '__main__':
    unittest.main()
