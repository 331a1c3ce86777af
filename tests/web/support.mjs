// What the browser tests share: Chromium with the page from file://, every request checked,
// files chosen and downloads taken as a person would, and the native tools to compare with.
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

export const pagePath = process.env.NORVANE_PAGE;
export const cliPath = process.env.NORVANE_CLI;
const here = dirname(fileURLToPath(import.meta.url));
export const pageUrl = pathToFileURL(pagePath).href;

// A folder for one test file's inputs, outputs and downloads, removed at the end.
export function workFolder() {
  return mkdtempSync(join(tmpdir(), 'norvane-web-'));
}

export function writeRandom(folder, name, size, seed = name) {
  const bytes = size === 0 ? Buffer.alloc(0) : Buffer.concat([Buffer.from(seed), randomBytes(size)]).subarray(0, size);
  const path = join(folder, name);
  writeFileSync(path, bytes);
  return path;
}

// norvane-cli with the passphrase from a file; its standard output.
export function cli(folder, passphrase, args, input) {
  const pw = join(folder, '.pw');
  writeFileSync(pw, `${passphrase}\n`, { mode: 0o600 });
  return execFileSync(cliPath, [args[0], '--passphrase-file', pw, ...args.slice(1)], { cwd: folder, input });
}

// Debian's age, the passphrase typed on a terminal.
export function debianAge(passphrase, args) {
  execFileSync(join(here, 'age_tty.py'), [passphrase, ...args], { stdio: ['ignore', 'ignore', 'pipe'] });
}

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.NORVANE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu'],
  });
}

// A new tab with the page, loaded and ready. Every request but the page itself and the
// blob: URLs it makes in memory (its workers, its downloads) is refused and recorded in
// page.foreignRequests. Options: language (navigator.languages), fileSystemAccess (false:
// the in-memory download; true: showSaveFilePicker backed by page.savedFiles).
export async function openPage(browser, { language = 'en', fileSystemAccess = false, downloads } = {}) {
  const page = await browser.newPage();
  page.foreignRequests = [];
  page.pageErrors = [];
  page.on('pageerror', (error) => page.pageErrors.push(error.message));
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = request.url();
    if (url === pageUrl || url.startsWith('blob:') || url.startsWith('data:')) {
      request.continue();
    } else {
      page.foreignRequests.push(url);
      request.abort();
    }
  });
  await page.evaluateOnNewDocument((lang, fsa) => {
    Object.defineProperty(navigator, 'languages', { get: () => [lang] });
    Object.defineProperty(navigator, 'language', { get: () => lang });
    if (!fsa) {
      delete window.showSaveFilePicker;
      return;
    }
    // The save picker as the page sees it, its file held here: written pieces, and whether
    // the file was closed (kept) or aborted (left out).
    window.savedFiles = [];
    window.showSaveFilePicker = async ({ suggestedName }) => ({
      async createWritable() {
        const file = { name: suggestedName, pieces: [], state: 'open' };
        window.savedFiles.push(file);
        return {
          async write(bytes) { file.pieces.push(bytes.slice()); },  // the page wipes its own
          async close() {
            // window.failNextClose stands for a disk that fills up as the file is finished.
            if (window.failNextClose) {
              window.failNextClose = false;
              throw new DOMException('Disk full', 'QuotaExceededError');
            }
            file.state = 'closed';
          },
          async abort() { file.state = 'aborted'; },
        };
      },
    });
  }, language, fileSystemAccess);
  if (downloads) {
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  }
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
  return page;
}

export async function chooseFile(page, path) {
  const input = await page.$('#file');
  await input.uploadFile(path);
}

export async function setPassphrase(page, passphrase, selector = '#passphrase') {
  await page.$eval(selector, (box) => { box.value = ''; });
  await page.type(selector, passphrase);
}

export async function selectOption(page, label, value) {
  const [select] = await page.$$(`::-p-aria([name="${label}"][role="combobox"])`);
  await select.select(value);
}

export async function press(page, name) {
  const [button] = await page.$$(`::-p-aria([name="${name}"][role="button"])`);
  await button.click();
}

// The status line after a command: waits until it shows something.
export async function statusAfter(page, action, timeout = 120000) {
  await page.$eval('[role="status"]', (status) => { status.textContent = ''; });
  await action();
  await page.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '', { timeout });
  return page.$eval('[role="status"]', (status) => status.textContent);
}

// The one file downloaded into folder, once it is complete.
export async function downloaded(folder, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const names = readdirSync(folder);
    if (names.length === 1 && !names[0].endsWith('.crdownload')) {
      return { name: names[0], bytes: readFileSync(join(folder, names[0])) };
    }
    if (Date.now() > end) throw new Error(`no single finished download in ${folder}: ${names}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

export function emptyFolder(folder) {
  if (existsSync(folder)) rmSync(folder, { recursive: true });
  execFileSync('mkdir', ['-p', folder]);
  return folder;
}

export const ciphers = execFileSync(cliPath, ['ciphers']).toString().trim().split('\n');
