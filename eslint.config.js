// ESLint's recommended rules over every JavaScript of the project, each with
// the globals of the world it runs in: node for the steps; node and the
// browser for the drivers and the tests, whose functions run in the pages
// they open; the browser and emscripten's runtime for what runs in the page
// itself, its inline script and the canvas's EM_JS functions, read out of
// web/ as they stand by the processors below. The lint test runs ESLint
// with this file (tests/lint/); so can a developer or an editor, with the
// test's pinned packages (docs/hacking.md).
const js = require('@eslint/js');
const globals = require('globals');

// Each piece of JavaScript of a file, padded with the lines before it, so
// that ESLint's line numbers are the file's own.
function padded(text, index, code) {
    return '\n'.repeat(text.slice(0, index).split('\n').length - 1) + code;
}

// processor(PIECES): a processor that lints the pieces PIECES(text) finds,
// each as a file of its own, and reports their problems as the file's.
function processor(pieces) {
    return {
        preprocess: text => pieces(text).map((code, i) => ({ text: code, filename: `${i}.js` })),
        postprocess: messages => messages.flat(),
        supportsAutofix: false,
    };
}

// The page's inline scripts, each as the text the browser runs.
const pageScripts = text => [...text.matchAll(/<script>([^]*?)<\/script>/g)].map(match =>
    padded(text, match.index, match[1]));

// EM_JS(TYPE, NAME, (PARAMETERS), { BODY }): each as the function the
// runtime makes of it.
const emJsFunctions = text => [...text.matchAll(/^EM_JS\([^,]+, (\w+), \(([^)]*)\), \{$([^]*?)^\}\);$/gm)].map(
    ({ 1: name, 2: parameters, 3: body, index }) => {
        const names = parameters.split(',').map(p => p.trim().split(/[\s*&]+/).pop()).filter(Boolean);
        return padded(text, index, `function ${name}(${names.join(', ')}) {${body}}\n`);
    });

// What emscripten's runtime gives the EM_JS functions; the page's own script
// makes Module.
const runtime = { Module: 'readonly', HEAP32: 'readonly', HEAPU32: 'readonly', HEAPF64: 'readonly',
    UTF8ToString: 'readonly' };

module.exports = [
    { ignores: ['build/', '**/node_modules/', 'obj-*/', 'debian/'] },
    js.configs.recommended,
    { linterOptions: { reportUnusedDisableDirectives: 'error' } },
    { plugins: { quillmere: { processors: { page: processor(pageScripts), canvas: processor(emJsFunctions) } } } },
    { files: ['**/*.js'], languageOptions: { sourceType: 'commonjs', globals: { ...globals.node } } },
    { files: ['harness/browser/**/*.js', 'tests/browser/**/*.js', 'bench/**/*.js'],
        languageOptions: { globals: { ...globals.node, ...globals.browser } } },
    { files: ['web/page.html'], processor: 'quillmere/page' },
    { files: ['web/*.cpp'], processor: 'quillmere/canvas' },
    // What runs in the page: its top-level names are the page's globals,
    // which the runtime and the C++ use.
    { files: ['web/page.html/*.js', 'web/*.cpp/*.js'], languageOptions: { sourceType: 'script', globals: globals.browser },
        rules: { 'no-unused-vars': ['error', { vars: 'local' }] } },
    { files: ['web/*.cpp/*.js'], languageOptions: { globals: { ...globals.browser, ...runtime } } },
];
