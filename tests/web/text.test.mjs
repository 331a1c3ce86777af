// The text page in Chromium: lines to Base64 lines as norvane-cli makes them, and back.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { ciphers, cli, launch, openPage, press, selectOption, setPassphrase, statusAfter, workFolder } from './support.mjs';

const folder = workFolder();
let browser;
let page;
before(async () => {
  browser = await launch();
  page = await openPage(browser);
  await press(page, 'Text page');
});
after(async () => {
  await browser.close();
  rmSync(folder, { recursive: true });
});

async function setLines(text) {
  await page.$eval('#input-lines', (box, value) => {
    box.value = value;
    box.dispatchEvent(new Event('input'));
  }, text);
}
const outputLines = () => page.$eval('#output-lines', (box) => box.value);

async function runLines(button) {
  await page.$eval('#output-lines', (box) => { box.value = 'stale'; });
  await press(page, button);
  await page.waitForFunction(() => !document.getElementById('encrypt-lines').disabled &&
    document.getElementById('output-lines').value !== 'stale');
  return outputLines();
}

test('lines encrypt as norvane-cli encrypt-text does and decrypt back, for every cipher', async () => {
  // Windows-1252 letters, an empty line, a tab, a line longer than a block.
  const text = 'Grüße aus Köln\n\n\tcafé – 5 €\nthe same line twice\nthe same line twice\n' + 'x'.repeat(70) + '\n';
  await setLines(text);
  assert.equal(await page.$eval('#line-count', (count) => count.textContent), 'Lines: 6');
  await setPassphrase(page, 'línea');
  for (const cipher of ciphers) {
    await selectOption(page, 'Algorithm', String(ciphers.indexOf(cipher)));
    const encrypted = await runLines('Encrypt lines');
    const expected = cli(folder, 'línea', ['encrypt-text', '-c', cipher], text).toString();
    assert.equal(encrypted, expected, cipher);

    await press(page, 'Copy the lower lines up');
    assert.equal(await runLines('Decrypt lines'), text, cipher);
    await setLines(text);
  }
});

test('a line that is not Base64 stops decryption with the message, the lines before it kept', async () => {
  await selectOption(page, 'Algorithm', String(ciphers.indexOf('Blowfish')));
  await setPassphrase(page, 'p');
  await setLines('one\ntwo\n');
  const encrypted = await runLines('Encrypt lines');
  const [first] = encrypted.split('\n');
  await setLines(`${first}\nabcde\n`);
  const status = await statusAfter(page, () => press(page, 'Decrypt lines'));
  assert.equal(status, 'Base64: Incorrect string format.');
  assert.equal(await outputLines(), 'one\n');

  // A character outside Windows-1252 is refused before anything is encrypted.
  await setLines('ok\n日本\n');
  const refused = await statusAfter(page, () => press(page, 'Encrypt lines'));
  assert.match(refused, /^Line 2: the character "日" \(U\+65E5\) is not in the Windows-1252 character set\.?$/);
  assert.equal(await outputLines(), '');
});
