// node seal_page.js PAGE RELEASE COPYRIGHT LICENSE MUSL_COPYRIGHT ICON: names
// the built page (its release and Quillmere's copyright as the build read
// them, the licence's terms, musl's copyright line, the icon as its favicon),
// then gives it its Content-Security-Policy, which allows exactly the page's
// own inline script and style (by their SHA-256), the compiling of its
// embedded wasm and the fetch of it from its data: address, and nothing else;
// but for fetches from the page's own host, which the page never makes, and
// through which audits such as Lighthouse's read the host's robots.txt. No
// script may write markup or code from strings (trusted types, with no policy
// to make them).
const crypto = require('node:crypto');
const fs = require('node:fs');

const [file, release, copyright, licence, musl, icon] = process.argv.slice(2);
const read = path => fs.readFileSync(path, 'utf8');
const line = (text, pattern, what) => {
    const found = text.split('\n').find(each => pattern.test(each));
    if (found === undefined)
        throw new Error(`${file}: no ${what}`);
    return found.trim();
};
const licenceText = read(licence);
const names = {
    release,
    copyright,
    licence: licenceText.slice(licenceText.indexOf('Permission is hereby granted')).trim(),
    musl_copyright: line(read(musl), /^Copyright /, "copyright in musl's COPYRIGHT"),
    icon: `data:image/png;base64,${fs.readFileSync(icon).toString('base64')}`,
};
// What is filled into the notices comment must not end it early.
for (const [name, value] of Object.entries(names))
    if (/<!--|--!?>/.test(value))
        throw new Error(`${file}: the ${name} filled in would break its comment`);
const page = read(file).replace(/@(release|copyright|licence|musl_copyright|icon)@/g, (_, name) => names[name]);
// A browser reads only the first 1024 bytes for the encoding, and a host may
// not name it.
const charset = '<meta charset="utf-8">';
if (!page.includes(charset) || Buffer.byteLength(page.slice(0, page.indexOf(charset) + charset.length)) > 1024)
    throw new Error(`${file}: no ${charset} within its first 1024 bytes`);
const hashes = tag => [...page.matchAll(new RegExp(`<${tag}>([^]*?)</${tag}>`, 'g'))]
    .map(match => `'sha256-${crypto.createHash('sha256').update(match[1]).digest('base64')}'`);
const [scripts, styles] = [hashes('script'), hashes('style')];
if (scripts.length === 0 || styles.length === 0)
    throw new Error(`${file}: no inline script or style to allow`);
const policy = [
    "default-src 'none'", `script-src ${scripts.join(' ')} 'wasm-unsafe-eval'`, `style-src ${styles.join(' ')}`,
    'img-src data:', "connect-src 'self' data:", "base-uri 'none'", "form-action 'none'", "object-src 'none'",
    "require-trusted-types-for 'script'", "trusted-types 'none'",
].join('; ');
const meta = /(<meta http-equiv="Content-Security-Policy" content=")[^"]*(">)/;
if (!meta.test(page))
    throw new Error(`${file}: no Content-Security-Policy to fill in`);
fs.writeFileSync(file, page.replace(meta, `$1${policy}$2`));
