// node javascript_lint.js SOURCE_DIR: ESLint's recommended rules over every
// JavaScript of the project, each with the globals of the world it runs in:
// node for the steps; node and the browser for the drivers and the tests,
// whose functions run in the pages they open; the browser and emscripten's
// runtime for what runs in the page itself, its inline script and the
// canvas's EM_JS functions, read out of web/ as they stand.
const fs = require('node:fs');
const path = require('node:path');
const { ESLint } = require('eslint');
const js = require('@eslint/js');
const globals = require('globals');

const source = path.resolve(process.argv[2]);
// What emscripten's runtime gives the EM_JS functions; the page's own script
// makes Module.
const runtime = { Module: 'readonly', HEAP32: 'readonly', HEAPU32: 'readonly', HEAPF64: 'readonly',
    UTF8ToString: 'readonly' };
const config = [
    js.configs.recommended,
    { linterOptions: { reportUnusedDisableDirectives: 'error' } },
    { files: ['**/*.js'], languageOptions: { sourceType: 'commonjs', globals: { ...globals.node } } },
    { files: ['harness/browser/**', 'tests/browser/**', 'bench/**'],
        languageOptions: { globals: { ...globals.node, ...globals.browser } } },
    // What runs in the page: its top-level names are the page's globals,
    // which the runtime and the C++ use.
    { files: ['web/*.html.js', 'web/*.cpp.js'], languageOptions: { sourceType: 'script', globals: globals.browser },
        rules: { 'no-unused-vars': ['error', { vars: 'local' }] } },
    { files: ['web/*.cpp.js'], languageOptions: { globals: { ...globals.browser, ...runtime } } },
];
const sourceFolders = ['web', 'harness', 'tests', 'bench'];

// The page's inline scripts, each as the text the browser runs, its lines
// where they stand in the page.
function pageScripts(file) {
    const text = fs.readFileSync(file, 'utf8');
    return [...text.matchAll(/<script>([^]*?)<\/script>/g)].map(match =>
        '\n'.repeat(text.slice(0, match.index).split('\n').length - 1) + match[1]);
}

// EM_JS(TYPE, NAME, (PARAMETERS), { BODY }): each as the function the
// runtime makes of it, its lines where they stand in the C++.
function emJsFunctions(file) {
    const text = fs.readFileSync(file, 'utf8');
    return [...text.matchAll(/^EM_JS\([^,]+, (\w+), \(([^)]*)\), \{$([^]*?)^\}\);$/gm)].map(([, name, parameters, body], i, all) => {
        const names = parameters.split(',').map(p => p.trim().split(/[\s*&]+/).pop()).filter(Boolean);
        const at = text.slice(0, all[i].index).split('\n').length - 1;
        return `${'\n'.repeat(at)}function ${name}(${names.join(', ')}) {${body}}\n`;
    });
}

async function main() {
    const eslint = new ESLint({ cwd: source, overrideConfigFile: true, overrideConfig: config });
    const results = await eslint.lintFiles(sourceFolders.map(folder => `${folder}/**/*.js`));
    const embedded = [
        ...pageScripts(path.join(source, 'web/page.html')).map(code => ['web/page.html.js', code]),
        ...fs.readdirSync(path.join(source, 'web')).filter(name => name.endsWith('.cpp')).flatMap(name =>
            emJsFunctions(path.join(source, 'web', name)).map(code => [`web/${name}.js`, code])),
    ];
    if (embedded.length < 2)
        throw new Error('found no JavaScript in the page or in the canvas');
    for (const [filePath, code] of embedded)
        results.push(...await eslint.lintText(code, { filePath: path.join(source, filePath) }));
    const report = (await eslint.loadFormatter('stylish')).format(results);
    const problems = results.reduce((sum, result) => sum + result.errorCount + result.warningCount, 0);
    process.stdout.write(report);
    console.log(`ESLint: ${results.length} files and scripts, ${problems} problems`);
    process.exitCode = problems === 0 ? 0 : 1;
}

main().catch(error => {
    console.error(error);
    process.exitCode = 1;
});
