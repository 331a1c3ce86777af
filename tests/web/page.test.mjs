// The page as a whole: its policy, its accessibility, its languages and the passphrase tools.
import assert from 'node:assert/strict';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import axe from 'axe-core';
import {
  chooseFile, cli, launch, openPage, pagePath, press, setPassphrase, statusAfter, workFolder,
} from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

test('the file forbids every request and the page stores nothing', async () => {
  const html = readFileSync(pagePath, 'utf8');
  const csp = /http-equiv="Content-Security-Policy" content="([^"]+)"/.exec(html)[1];
  assert.match(csp, /^default-src 'none'; /);
  assert.doesNotMatch(csp, /connect-src|unsafe-inline|https?:|\*/);
  // No script, style or font from anywhere else.
  assert.doesNotMatch(html, /<script[^>]+src=|<link[^>]+href=|@import|url\(/);

  const page = await openPage(browser);
  // The policy is in force: a request made from the page is refused by the browser itself.
  const refused = await page.evaluate(() => fetch('https://example.org/').then(() => false, () => true));
  assert.equal(refused, true);
  assert.deepEqual(page.foreignRequests, []);
  const stored = await page.evaluate(() => ({ cookies: document.cookie, local: localStorage.length, session: sessionStorage.length }));
  assert.deepEqual(stored, { cookies: '', local: 0, session: 0 });
  await page.close();
});

test('neither view has a serious or critical accessibility violation', async () => {
  const page = await openPage(browser);
  for (const view of ['File page', 'Text page']) {
    await press(page, view);
    await page.evaluate(axe.source);
    const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
    const grave = result.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    assert.deepEqual(grave, [], view);
  }
  await page.close();
});

test('the controls carry the window\'s names in English, German and French', async () => {
  const expected = {
    en: { encrypt: 'Encrypt', decrypt: 'Decrypt', passphrase: 'Passphrase', algorithm: 'Algorithm' },
    de: { encrypt: 'Verschlüsseln', decrypt: 'Entschlüsseln', passphrase: 'Passphrase', algorithm: 'Algorithmus' },
    fr: { encrypt: 'Chiffrer', decrypt: 'Déchiffrer', passphrase: 'Phrase secrète', algorithm: 'Algorithme' },
  };
  for (const [language, names] of Object.entries(expected)) {
    const page = await openPage(browser, { language: `${language}-XX` });
    const shown = await page.evaluate(() => ({
      encrypt: document.getElementById('encrypt').textContent,
      decrypt: document.getElementById('decrypt').textContent,
      passphrase: document.querySelector('label[for="passphrase"]').textContent,
      algorithm: document.querySelector('label[for="algorithm"]').textContent,
      lang: document.documentElement.lang,
    }));
    assert.deepEqual(shown, { ...names, lang: language });
    await page.close();
  }
});

test('results and the engine\'s messages are told in the page\'s language', async () => {
  const folder = workFolder();
  const container = join(folder, 'brief.txt~nrv');
  writeFileSync(join(folder, 'brief.txt'), 'Hallo');
  cli(folder, 'richtig', ['encrypt-file', '-o', container, join(folder, 'brief.txt')]);
  const page = await openPage(browser, { language: 'de-DE' });
  await chooseFile(page, container);
  const cases = [
    { passphrase: 'falsch', status: 'Falsche Passphrase' },
    { passphrase: 'x'.repeat(33), status: 'Die Passphrase ist länger als 32 Zeichen.' },
  ];
  for (const { passphrase, status } of cases) {
    await setPassphrase(page, passphrase);
    assert.equal(await statusAfter(page, () => press(page, 'Entschlüsseln')), status);
  }
  await page.close();
  rmSync(folder, { recursive: true });
});

test('the strength bar gives norvane-cli\'s estimate for either format; Generate fills the box', async () => {
  const page = await openPage(browser);
  const folder = workFolder();
  const cases = ['correct horse battery', 'password1', 'Tr0ub4dor&3', 'zq8#Lm!2vR@9xK$w'];
  for (const format of ['container', 'age']) {
    await page.select('#format', format);
    for (const passphrase of cases) {
      const [strength, , time] = cli(folder, passphrase, ['estimate', '--format', format]).toString().split('\n');
      const expected = `Passphrase strength: ${strength}. One GPU finds it in ${/^Time to find: (.*?) at [0-9.]+ /.exec(time)[1]}.`;
      await page.$eval('#strength-text', (text) => { text.textContent = ''; });
      // At once, so that no estimate of a part of it can show.
      await page.$eval('#passphrase', (box, value) => {
        box.value = value;
        box.dispatchEvent(new Event('input'));
      }, passphrase);
      await page.waitForFunction(() => document.getElementById('strength-text').textContent);
      assert.equal(await page.$eval('#strength-text', (text) => text.textContent), expected, `${format}: ${passphrase}`);
    }
  }
  rmSync(folder, { recursive: true });

  await press(page, 'Generate passphrase');
  await page.waitForFunction(() => !document.getElementById('generated').hidden);
  const generated = await page.$eval('#passphrase', (box) => box.value);
  assert.match(generated, /^[!-~]{20}$/);
  assert.ok((await page.$eval('#generated', (p) => p.textContent)).endsWith(generated));
  await page.close();
});
