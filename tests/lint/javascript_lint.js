// node javascript_lint.js SOURCE_DIR: ESLint over the project as its
// eslint.config.js says, the page's inline script and the canvas's EM_JS
// functions through its processors; first, the processors are held to a
// page and a C++ file with one fault each, found on its own line.
const path = require('node:path');
const { ESLint } = require('eslint');

const source = path.resolve(process.argv[2]);

// The fixtures: an unknown name called on line 3 of each.
const fixtures = [
    ['web/page.html', '<!DOCTYPE html>\n<script>\nunknownName();\n</script>\n'],
    ['web/fixture.cpp', '#include <emscripten.h>\nEM_JS(void, draw, (int width), {\n    unknownName(width);\n});\n'],
];

async function main() {
    const eslint = new ESLint({ cwd: source });
    let failed = false;
    for (const [filePath, code] of fixtures) {
        const [result] = await eslint.lintText(code, { filePath: path.join(source, filePath) });
        const found = result.messages.map(m => `${m.ruleId}:${m.line}`).join(' ');
        if (found !== 'no-undef:3') {
            console.log(`FAIL: in a fixture ${filePath}, ESLint finds "${found}", not no-undef on line 3`);
            failed = true;
        }
    }
    const results = await eslint.lintFiles(['.']);
    const reached = ['web/page.html', 'web/canvas.cpp'].filter(file =>
        !results.some(result => result.filePath === path.join(source, file)));
    if (reached.length > 0) {
        console.log(`FAIL: ESLint did not reach ${reached.join(', ')}`);
        failed = true;
    }
    const report = (await eslint.loadFormatter('stylish')).format(results);
    const problems = results.reduce((sum, result) => sum + result.errorCount + result.warningCount, 0);
    process.stdout.write(report);
    console.log(`ESLint: ${results.length} files, ${problems} problems`);
    process.exitCode = problems === 0 && !failed ? 0 : 1;
}

main().catch(error => {
    console.error(error);
    process.exitCode = 1;
});
