// The file page in Chromium from file://: its results against norvane-cli's and Debian age's,
// byte for byte, and nothing offered when a command fails.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  chooseFile, ciphers, cli, debianAge, downloaded, emptyFolder, launch, openPage, press,
  selectOption, setPassphrase, statusAfter, workFolder, writeRandom,
} from './support.mjs';

const folder = workFolder();
const downloads = join(folder, 'downloads');
let browser;
let page;
before(async () => {
  browser = await launch();
  page = await openPage(browser, { downloads });
});
after(async () => {
  await browser.close();
  rmSync(folder, { recursive: true });
});

// Runs one command of the file page on path; the status and the download, if any.
async function run(path, passphrase, button, { cipher, format = 'container' } = {}) {
  emptyFolder(downloads);
  await chooseFile(page, path);
  await setPassphrase(page, passphrase);
  if (cipher) await selectOption(page, 'Algorithm', String(ciphers.indexOf(cipher)));
  await selectOption(page, 'Format', format);
  const status = await statusAfter(page, () => press(page, button));
  const file = status.startsWith('File ') ? await downloaded(downloads) : null;
  return { status, file };
}

async function noDownload() {
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(await page.$$eval('#download', (links) => links.length), 0);
  assert.deepEqual(readdirSync(downloads), []);
}

describe('containers', () => {
  // Sizes around the 8192-byte chunk and the last piece shorter than a block.
  const plain = writeRandom(folder, 'report.pdf', 3 * 8192 + 13);

  test('each cipher encrypts as norvane-cli does and decrypts norvane-cli\'s containers', async () => {
    for (const cipher of ciphers) {
      const made = await run(plain, 'pass word 1', 'Encrypt', { cipher });
      assert.equal(made.status, 'File encrypted', cipher);
      assert.equal(made.file.name, 'report.pdf~nrv');
      const expected = join(folder, `cli-${cipher}~nrv`);
      cli(folder, 'pass word 1', ['encrypt-file', '-f', '-c', cipher, '-o', expected, plain]);
      assert.ok(made.file.bytes.equals(readFileSync(expected)), `${cipher}: the container differs from norvane-cli's`);

      // Decrypt finds the cipher whatever the list shows: Blowfish is chosen for all.
      const fromCli = join(folder, `${cipher}.bin~nrv`);
      writeFileSync(fromCli, readFileSync(expected));
      const opened = await run(fromCli, 'pass word 1', 'Decrypt', { cipher: 'Blowfish' });
      assert.equal(opened.status, 'File decrypted', cipher);
      assert.equal(opened.file.name, `${cipher}.bin`);
      assert.ok(opened.file.bytes.equals(readFileSync(plain)), `${cipher}: the plaintext differs`);
    }
  });

  test('an empty file and a one-byte file round-trip', async () => {
    for (const size of [0, 1]) {
      const path = writeRandom(folder, `small${size}`, size);
      const made = await run(path, 'x', 'Encrypt', { cipher: 'IDEA' });
      assert.equal(made.file.bytes.length, 32 + size);
      const back = join(folder, `small${size}-back~nrv`);
      writeFileSync(back, made.file.bytes);
      const opened = await run(back, 'x', 'Decrypt');
      assert.ok(opened.file.bytes.equals(readFileSync(path)));
    }
  });

  test('a wrong passphrase, a file shorter than the check block: the message and no download', async () => {
    const container = join(folder, 'secret~nrv');
    cli(folder, 'right', ['encrypt-file', '-f', '-c', 'Gost', '-o', container, plain]);
    const cases = [
      { path: container, passphrase: 'wrong', message: 'Incorrect passphrase' },
      { path: writeRandom(folder, 'short~nrv', 31), passphrase: 'right', message: 'Read beyond end of file.' },
      { path: container, passphrase: 'x'.repeat(33), message: 'The passphrase is longer than 32 characters.' },
    ];
    for (const { path, passphrase, message } of cases) {
      const result = await run(path, passphrase, 'Decrypt');
      assert.equal(result.status, message);
      await noDownload();
    }
  });

  test('migrate turns a container into an age file that age opens', async () => {
    const container = join(folder, 'old.txt~nrv');
    cli(folder, 'old one', ['encrypt-file', '-f', '-c', 'Misty1', '-o', container, plain]);
    await setPassphrase(page, 'new one', '#new-passphrase');
    const result = await run(container, 'old one', 'Migrate to age');
    await page.$eval('#new-passphrase', (box) => { box.value = ''; });
    assert.equal(result.status, 'File encrypted');
    assert.equal(result.file.name, 'old.txt.age');
    const age = join(folder, 'migrated.age');
    writeFileSync(age, result.file.bytes);
    debianAge('new one', ['-d', '-o', join(folder, 'migrated.out'), age]);
    assert.ok(readFileSync(join(folder, 'migrated.out')).equals(readFileSync(plain)));

    const wrong = await run(container, 'not it', 'Migrate to age');
    assert.equal(wrong.status, 'Incorrect passphrase');
    await noDownload();
  });
});

describe('age files', () => {
  const plain = writeRandom(folder, 'photo.jpg', 2 * 65536 + 100);

  test('the page\'s age files, binary and armored, open in norvane-cli and Debian age', async () => {
    for (const armor of [false, true]) {
      await page.$eval('#armor', (box, on) => { box.checked = on; }, armor);
      const made = await run(plain, 'pässphrase ✓ long enough to need no limit at all', 'Encrypt', { format: 'age' });
      assert.equal(made.status, 'File encrypted');
      assert.equal(made.file.name, 'photo.jpg.age');
      assert.equal(made.file.bytes.subarray(0, 5).toString(), armor ? '-----' : 'age-e');
      const path = join(folder, `page${armor}.age`);
      writeFileSync(path, made.file.bytes);
      const byCli = cli(folder, 'pässphrase ✓ long enough to need no limit at all', ['decrypt-file', '-o', '-', path]);
      assert.ok(byCli.equals(readFileSync(plain)));
      debianAge('pässphrase ✓ long enough to need no limit at all', ['-d', '-o', `${path}.out`, path]);
      assert.ok(readFileSync(`${path}.out`).equals(readFileSync(plain)));
    }
    await page.$eval('#armor', (box) => { box.checked = false; });
  });

  test('age files of norvane-cli and of Debian age decrypt; wrong passphrase and damage offer nothing', async () => {
    const fromCli = join(folder, 'cli.jpg.age');
    cli(folder, 'agepass', ['encrypt-file', '-f', '--format', 'age', '--work-factor', '10', '--armor', '-o', fromCli, plain]);
    const fromAge = join(folder, 'debian.jpg.age');
    debianAge('agepass', ['-p', '-o', fromAge, plain]);
    for (const path of [fromCli, fromAge]) {
      const opened = await run(path, 'agepass', 'Decrypt', { cipher: 'IDEA' });
      assert.equal(opened.status, 'File decrypted', path);
      assert.equal(opened.file.name, path.endsWith('cli.jpg.age') ? 'cli.jpg' : 'debian.jpg');
      assert.ok(opened.file.bytes.equals(readFileSync(plain)));
    }

    const wrong = await run(fromAge, 'not agepass', 'Decrypt');
    assert.equal(wrong.status, 'Incorrect passphrase');
    await noDownload();

    // The last chunk altered: earlier chunks were authenticated and passed on, yet nothing
    // may be offered.
    const damaged = join(folder, 'damaged.age');
    const bytes = readFileSync(fromAge);
    bytes[bytes.length - 5] ^= 1;
    writeFileSync(damaged, bytes);
    const result = await run(damaged, 'agepass', 'Decrypt');
    assert.match(result.status, /^Damaged or altered age file: chunk 3 does not authenticate\.$/);
    await noDownload();
  });
});

test('with the File System Access API the result is written to the chosen file, and a failure aborts it', async () => {
  const fsaPage = await openPage(browser, { fileSystemAccess: true });
  const plain = writeRandom(folder, 'big.bin', 3 * 1024 * 1024 + 5);
  const expected = join(folder, 'big-cli~nrv');
  cli(folder, 'stream', ['encrypt-file', '-f', '-c', 'Cast128', '-o', expected, plain]);

  await chooseFile(fsaPage, plain);
  await setPassphrase(fsaPage, 'stream');
  await selectOption(fsaPage, 'Algorithm', String(ciphers.indexOf('Cast128')));
  assert.equal(await statusAfter(fsaPage, () => press(fsaPage, 'Encrypt')), 'File encrypted');
  const [saved] = await fsaPage.evaluate(() => window.savedFiles.map((f) => ({ ...f, pieces: f.pieces.flatMap((p) => Array.from(p)) })));
  assert.equal(saved.name, 'big.bin~nrv');
  assert.equal(saved.state, 'closed');
  assert.ok(Buffer.from(saved.pieces).equals(readFileSync(expected)));
  assert.equal(await fsaPage.$$eval('#download', (links) => links.length), 0);

  await chooseFile(fsaPage, expected);
  await setPassphrase(fsaPage, 'wrong');
  assert.equal(await statusAfter(fsaPage, () => press(fsaPage, 'Decrypt')), 'Incorrect passphrase');
  let states = await fsaPage.evaluate(() => window.savedFiles.map((f) => [f.state, f.pieces.length]));
  assert.deepEqual(states[1], ['aborted', 0]);

  // The file cannot be finished: the message, and the file left out.
  await setPassphrase(fsaPage, 'stream');
  await fsaPage.evaluate(() => { window.failNextClose = true; });
  assert.equal(await statusAfter(fsaPage, () => press(fsaPage, 'Decrypt')), 'Disk full.');
  await fsaPage.waitForFunction(() => window.savedFiles[2].state !== 'open', { timeout: 5000 });
  states = await fsaPage.evaluate(() => window.savedFiles.map((f) => f.state));
  assert.equal(states[2], 'aborted');
  await fsaPage.close();
});

test('Cancel stops a large job: its worker ends and the chosen file is left out', async () => {
  const fsaPage = await openPage(browser, { fileSystemAccess: true });
  // A sparse file: reading it costs the page as much as a real one.
  const big = join(folder, 'large.bin');
  writeFileSync(big, Buffer.alloc(0));
  truncateSync(big, 768 * 1024 * 1024);
  await chooseFile(fsaPage, big);
  await setPassphrase(fsaPage, 'cancel me');
  await press(fsaPage, 'Encrypt');
  await fsaPage.waitForFunction(() => document.getElementById('progress').value > 0, { timeout: 60000 });
  const cancelShown = () => fsaPage.$eval('#cancel', (button) => button.checkVisibility());
  assert.equal(await cancelShown(), true);
  assert.equal(fsaPage.workers().length, 2);  // the helper and the job's
  assert.equal(await statusAfter(fsaPage, () => press(fsaPage, 'Cancel')), 'Operation cancelled');
  assert.equal(await cancelShown(), false);
  await fsaPage.waitForFunction(() => window.savedFiles[0].state !== 'open', { timeout: 5000 });
  assert.equal(await fsaPage.evaluate(() => window.savedFiles[0].state), 'aborted');
  for (let waited = 0; fsaPage.workers().length > 1 && waited < 5000; waited += 50) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.equal(fsaPage.workers().length, 1, 'the job\'s worker goes on after Cancel');

  // The page goes on working after a cancel.
  const small = writeRandom(folder, 'after.txt', 10);
  await chooseFile(fsaPage, small);
  assert.equal(await statusAfter(fsaPage, () => press(fsaPage, 'Encrypt')), 'File encrypted');
  assert.equal(await fsaPage.evaluate(() => window.savedFiles[1].state), 'closed');
  await fsaPage.close();
});

test('the page made no request but for itself, and raised no error', () => {
  assert.deepEqual(page.foreignRequests, []);
  assert.deepEqual(page.pageErrors, []);
});
