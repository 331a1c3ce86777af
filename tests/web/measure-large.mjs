// Measures a large container decrypt in the page against norvane-cli --threads 1: the time
// of each and the peak memory of all of Chromium's processes. Not part of the test run.
//
//   NORVANE_PAGE=... NORVANE_CLI=... node measure-large.mjs [MiB]   (default 1024)
//
// The page writes through the File System Access API; the save picker is replaced by one
// whose file takes each piece and drops it, so the figure is the page's own memory, not
// a disk's.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { chooseFile, cli, launch, openPage, press, setPassphrase, statusAfter, workFolder } from './support.mjs';

const mebibytes = Number(process.argv[2] || 1024);
const folder = workFolder();
const plain = join(folder, 'large.bin');
const container = join(folder, 'large.bin~nrv');
execFileSync('sh', ['-c', `head -c ${mebibytes}M /dev/urandom > '${plain}'`]);
cli(folder, 'measure', ['encrypt-file', '-q', '-c', 'Rijndael', '-o', container, plain]);
rmSync(plain);

let start = process.hrtime.bigint();
cli(folder, 'measure', ['decrypt-file', '-q', '--threads', '1', '-o', join(folder, 'cli.out'), container]);
const cliSeconds = Number(process.hrtime.bigint() - start) / 1e9;
rmSync(join(folder, 'cli.out'));

// The resident memory of a process and all below it, in bytes.
function treeRss(pid) {
  let total = 0;
  try {
    const rss = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    if (rss) total += Number(rss[1]) * 1024;
    for (const task of readdirSync(`/proc/${pid}/task`)) {
      const children = readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
      for (const child of children ? children.split(' ') : []) total += treeRss(child);
    }
  } catch {
    // a process that ended meanwhile
  }
  return total;
}

const browser = await launch();
const page = await openPage(browser, { fileSystemAccess: true });
await page.evaluate(() => {
  window.written = 0;
  window.showSaveFilePicker = async () => ({
    async createWritable() {
      return {
        async write(bytes) { window.written += bytes.length; },
        async close() {},
        async abort() {},
      };
    },
  });
});
await chooseFile(page, container);
await setPassphrase(page, 'measure');
const before = treeRss(browser.process().pid);
let peak = before;
const sampler = setInterval(() => { peak = Math.max(peak, treeRss(browser.process().pid)); }, 100);
start = process.hrtime.bigint();
const status = await statusAfter(page, () => press(page, 'Decrypt'), 30 * 60 * 1000);
const pageSeconds = Number(process.hrtime.bigint() - start) / 1e9;
clearInterval(sampler);
const written = await page.evaluate(() => window.written);
await browser.close();
rmSync(folder, { recursive: true });

const mib = (bytes) => (bytes / 2 ** 20).toFixed(0);
console.log(`container: ${mebibytes} MiB, Rijndael; page status: ${status}; bytes written: ${written}`);
console.log(`norvane-cli decrypt-file --threads 1: ${cliSeconds.toFixed(1)} s`);
console.log(`page in Chromium: ${pageSeconds.toFixed(1)} s`);
console.log(`Chromium memory (all processes): ${mib(before)} MiB before, ${mib(peak)} MiB at the peak`);
