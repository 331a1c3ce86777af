// Puts the page together: the template with its style, its script, the worker (the engine
// and worker.js) and the texts of every language, all inline, under a Content-Security-
// Policy that names the hashes of the inline style and script and allows nothing else.
//
//   node assemble.mjs ENGINE.js TRANSLATIONS_DIR OUT.html
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [enginePath, translationsDir, outPath] = process.argv.slice(2);
const here = join(dirname(fileURLToPath(import.meta.url)), 'page');
const part = (name) => readFileSync(join(here, name), 'utf8');

// The window's translations: Qt's .ts files, source text to translated text per language.
function decodeXml(text) {
  return text
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&amp;/g, '&');
}
function readTs(file) {
  const table = {};
  const xml = readFileSync(file, 'utf8');
  for (const m of xml.matchAll(/<source>([\s\S]*?)<\/source>\s*<translation[^>]*>([\s\S]*?)<\/translation>/g)) {
    const source = decodeXml(m[1]);
    const translation = decodeXml(m[2]);
    if (translation && !(source in table)) table[source] = translation;
  }
  return table;
}
const texts = {};
for (const file of readdirSync(translationsDir)) {
  const lang = /^norvane_(\w+)\.ts$/.exec(file);
  if (lang) texts[lang[1]] = readTs(join(translationsDir, file));
}
// The page's own texts, which the window does not have, come after and win over nothing.
const own = JSON.parse(part('texts.json'));
for (const [lang, table] of Object.entries(own)) {
  texts[lang] = { ...table, ...(texts[lang] || {}) };
}

// Raw text inside a <script> element must not close it or open a comment.
function inlineSafe(name, text) {
  if (/<\/script|<!--/i.test(text)) throw new Error(`${name} holds </script or <!-- and cannot be inlined`);
  return text;
}
const sha256 = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

const style = part('style.css');
const script = part('page.js');
const worker = inlineSafe('the engine', readFileSync(enginePath, 'utf8')) + '\n' + inlineSafe('worker.js', part('worker.js'));
const textsJson = JSON.stringify(texts).replace(/</g, '\\u003c');

// The engine compiles its WebAssembly in a worker made from a blob: 'wasm-unsafe-eval' and
// worker-src blob: are all that takes. No connect-src, img-src or font-src: nothing loads.
const csp = [
  "default-src 'none'",
  `script-src ${sha256(script)} 'wasm-unsafe-eval'`,
  `style-src ${sha256(style)}`,
  'worker-src blob:',
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const html = part('template.html')
  .replace('@CSP@', () => csp)
  .replace('@STYLE@', () => style)
  .replace('@TEXTS@', () => textsJson)
  .replace('@WORKER@', () => worker)
  .replace('@SCRIPT@', () => script);
writeFileSync(outPath, html);
