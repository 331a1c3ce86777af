// The page's main thread: controls, texts, and the jobs it hands to workers. Every job runs
// in a worker of its own, ended with the job, so its memory goes with it; the quick
// questions (strength, Generate passphrase, the cipher names) go to one helper worker.
'use strict';
(() => {
  const $ = (id) => document.getElementById(id);

  // Without the File System Access API the result is held in memory until it is saved; up to
  // this size that is safe in every current browser.
  const kMemoryLimitBytes = 1024 * 1024 * 1024;
  const kAgeWorkFactor = 18;
  const kGeneratedLength = 20;

  // ---- Texts: the window's translations and the page's own, by the browser's language.
  const allTexts = JSON.parse($('texts').textContent);
  const language = (navigator.languages || [navigator.language || 'en'])
    .map((tag) => String(tag).slice(0, 2).toLowerCase())
    .find((tag) => tag === 'en' || tag in allTexts) || 'en';
  const table = allTexts[language] || {};
  document.documentElement.lang = language;

  function tr(source, ...args) {
    const text = table[source] || source;
    return text.replace(/%(\d)/g, (all, n) => (args[n - 1] === undefined ? all : String(args[n - 1])));
  }
  // A message of the engine in the page's language: matched against every known text, its
  // %n parts taken over.
  const patterns = Object.keys(table).filter((s) => /%\d/.test(s)).map((source) => {
    const escaped = source.replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replace(/%\d/g, '(.+?)');
    return { source, match: new RegExp(`^${escaped}$`) };
  });
  function trMessage(message) {
    if (table[message]) return table[message];
    for (const { source, match } of patterns) {
      const m = match.exec(message);
      if (m) return tr(source, ...m.slice(1));
    }
    return message;
  }
  // As the window's error report: a full stop after a message whose last character sorts
  // after it.
  const asError = (message) => (message && message[message.length - 1] > '.' ? `${message}.` : message);

  for (const element of document.querySelectorAll('[data-text]')) element.textContent = tr(element.dataset.text);
  for (const element of document.querySelectorAll('[data-label]')) element.setAttribute('aria-label', tr(element.dataset.label));
  $('progress').setAttribute('aria-label', tr('Progress'));

  const status = $('status');
  const say = (text) => { status.textContent = text; };

  // ---- Workers, made from the engine and worker script inlined in the page.
  const workerUrl = URL.createObjectURL(new Blob([$('worker-source').textContent], { type: 'text/javascript' }));
  const newWorker = () => new Worker(workerUrl);
  const helper = newWorker();
  const encoder = new TextEncoder();
  let questionId = 0;

  // ---- Algorithm list: the engine's names, Rijndael first and chosen.
  const algorithm = $('algorithm');
  helper.addEventListener('message', ({ data }) => {
    if (data.type !== 'ciphers') return;
    const order = data.names.map((name, index) => ({ name, index }));
    order.sort((a, b) => (b.name === 'Rijndael') - (a.name === 'Rijndael'));
    for (const { name, index } of order) algorithm.add(new Option(name, String(index)));
    document.body.dataset.ready = 'true';
  });
  helper.postMessage({ kind: 'ciphers' });

  // ---- Passphrase, strength bar, Generate passphrase.
  const passphrase = $('passphrase');
  const format = $('format');
  const units = [
    ['less than a second', 'less than a second'], ['%1 second', '%1 seconds'], ['%1 minute', '%1 minutes'],
    ['%1 hour', '%1 hours'], ['%1 day', '%1 days'], ['%1 year', '%1 years'],
    ['%1 thousand years', '%1 thousand years'], ['%1 million years', '%1 million years'],
    ['%1 billion years', '%1 billion years'], ['%1 years', '%1 years'],
  ];
  const classNames = ['weak', 'fair', 'good', 'strong'];
  let strengthAsked = 0;
  function askStrength() {
    strengthAsked = ++questionId;
    if (passphrase.value === '') {
      $('strength').value = 0;
      $('strength-text').textContent = '';
      return;
    }
    const bytes = encoder.encode(passphrase.value);
    const workFactor = format.value === 'age' ? kAgeWorkFactor : 0;
    helper.postMessage({ kind: 'strength', id: strengthAsked, passphrase: bytes, workFactor }, [bytes.buffer]);
  }
  helper.addEventListener('message', ({ data }) => {
    if (data.type === 'strength' && data.id === strengthAsked) {
      const [one, many] = units[data.unit] || units[0];
      const time = tr(data.amount === '1' ? one : many, data.amount);
      $('strength').value = data.strength + 1;
      $('strength-text').textContent = tr('Passphrase strength: %1. One GPU finds it in %2.', tr(classNames[data.strength]), time);
    } else if (data.type === 'generated') {
      passphrase.value = data.text;
      const shown = $('generated');
      shown.textContent = `${tr('The passphrase box now holds this passphrase:')} ${data.text}`;
      shown.hidden = false;
      askStrength();
    }
  });
  passphrase.addEventListener('input', () => {
    $('generated').hidden = true;
    $('generated').textContent = '';
    askStrength();
  });
  format.addEventListener('change', askStrength);
  $('generate').addEventListener('click', () => helper.postMessage({ kind: 'generate', id: ++questionId, length: kGeneratedLength }));

  // ---- Pages.
  function show(page) {
    const file = page === 'file';
    $('file-page').hidden = !file;
    $('text-page').hidden = file;
    $('show-file').setAttribute('aria-pressed', String(file));
    $('show-text').setAttribute('aria-pressed', String(!file));
    say(tr(file ? 'File page shown' : 'Text page shown'));
  }
  $('show-file').addEventListener('click', () => show('file'));
  $('show-text').addEventListener('click', () => show('text'));

  // ---- Where a result goes: straight to a file the user picks (File System Access API), or
  // memory, offered as a download once the job has succeeded. Either way nothing is kept
  // under the name unless the job succeeds.
  const canPickFile = typeof window.showSaveFilePicker === 'function';
  $('memory-note').textContent = canPickFile
    ? tr('Results are written straight to the file you choose, so files of any size work.')
    : tr('This browser keeps a result in memory until you save it: files up to %1 GiB.', kMemoryLimitBytes / 2 ** 30);

  async function fileSink(name) {
    let handle;
    try {
      handle = await window.showSaveFilePicker({ suggestedName: name });
    } catch (error) {
      if (error && error.name === 'AbortError') return null;
      throw error;
    }
    const writable = await handle.createWritable();
    let pending = Promise.resolve();
    return {
      write(bytes) {
        pending = pending.then(() => writable.write(bytes)).finally(() => bytes.fill(0));
      },
      async close() {
        await pending;
        await writable.close();
        return null;
      },
      abort() {
        pending.catch(() => {}).finally(() => writable.abort().catch(() => {}));
      },
    };
  }

  function memorySink(name) {
    let chunks = [];
    const wipe = () => {
      for (const chunk of chunks) chunk.fill(0);
      chunks = [];
    };
    return {
      write(bytes) { chunks.push(bytes); },
      async close() {
        const blob = new Blob(chunks, { type: 'application/octet-stream' });
        wipe();
        return { name, url: URL.createObjectURL(blob) };
      },
      abort: wipe,
    };
  }

  let download = null;
  function withdrawDownload() {
    if (download) URL.revokeObjectURL(download.url);
    download = null;
    $('result').replaceChildren();
  }
  function offerDownload(offer) {
    download = offer;
    const link = document.createElement('a');
    link.href = offer.url;
    link.download = offer.name;
    link.id = 'download';
    link.textContent = tr('Save %1', offer.name);
    $('result').replaceChildren(link);
    link.click();
  }

  // ---- Names, as norvane-cli's default OUT.
  const withoutEnding = (name, ending) =>
    (name.endsWith(ending) && name.length > ending.length ? name.slice(0, -ending.length) : `${name}.decrypted`);
  const outNames = {
    'encrypt-container': (name) => `${name}~nrv`,
    'encrypt-age': (name) => `${name}.age`,
    'decrypt': (name, age) => withoutEnding(name, age ? '.age' : '~nrv'),
    'migrate': (name) => `${withoutEnding(name, '~nrv').replace(/\.decrypted$/, '')}.age`,
  };

  // ---- Jobs.
  const fileInput = $('file');
  let droppedFile = null;
  const chosenFile = () => droppedFile || (fileInput.files && fileInput.files[0]) || null;
  fileInput.addEventListener('change', () => { droppedFile = null; });
  const drop = $('drop');
  drop.addEventListener('dragover', (event) => { event.preventDefault(); drop.classList.add('over'); });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    const file = event.dataTransfer.files[0];
    if (!file) return;
    try {
      fileInput.files = event.dataTransfer.files;
      droppedFile = null;
    } catch {
      droppedFile = file;
    }
    say(file.name);
  });

  const jobButtons = ['encrypt', 'decrypt', 'migrate', 'encrypt-lines', 'decrypt-lines', 'generate'].map($);
  let current = null;  // the running job: { worker, sink }

  function finishJob() {
    if (!current) return;
    current.worker.terminate();
    current = null;
    $('job').hidden = true;
    for (const button of jobButtons) button.disabled = false;
  }

  // Runs a job in a fresh worker; resolves with the worker's last message.
  function runJob(job, { sink = null, size = 0, label = '' } = {}) {
    const worker = newWorker();
    current = { worker, sink };
    for (const button of jobButtons) button.disabled = true;
    if (size > 0) {
      $('job-label').textContent = label;
      $('progress').value = 0;
      $('job').hidden = false;
    }
    return new Promise((resolve) => {
      current.resolve = resolve;
      worker.onmessage = ({ data }) => {
        if (data.type === 'output' && sink) sink.write(data.bytes);
        else if (data.type === 'progress' && size > 0) $('progress').value = Math.min(1, data.done / size);
        else if (data.type === 'done') resolve(data);
      };
      worker.onerror = (event) => {
        event.preventDefault();
        resolve({ status: 2, message: tr('Unexpected error'), lines: [] });
      };
      const transfer = [...job.passphrases.map((p) => p.buffer), ...(job.text ? [job.text.buffer] : [])];
      worker.postMessage(job, transfer);
    });
  }

  $('cancel').addEventListener('click', () => {
    if (!current) return;
    const { sink, resolve } = current;
    if (sink) sink.abort();
    finishJob();
    say(tr('Operation cancelled'));
    if (resolve) resolve(null);
  });

  const passphraseBytes = () => encoder.encode(passphrase.value);

  // Whether the engine takes the file for an age file, from its first bytes.
  async function looksLikeAge(file) {
    const head = new Uint8Array(await file.slice(0, 256).arrayBuffer());
    const id = ++questionId;
    return new Promise((resolve) => {
      const listen = ({ data }) => {
        if (data.type !== 'looks-like-age' || data.id !== id) return;
        helper.removeEventListener('message', listen);
        resolve(data.age);
      };
      helper.addEventListener('message', listen);
      helper.postMessage({ kind: 'looks-like-age', id, head }, [head.buffer]);
    });
  }

  async function fileJob(kind) {
    withdrawDownload();
    const file = chosenFile();
    if (!file) {
      say(tr('Please enter an in filename'));
      return;
    }
    const passphrases = [passphraseBytes()];
    if (kind === 'migrate') {
      const fresh = $('new-passphrase').value;
      passphrases.push(encoder.encode(fresh === '' ? passphrase.value : fresh));
    }
    // The decrypted name depends on the format, known from the first bytes.
    const age = kind === 'decrypt' && await looksLikeAge(file);
    const outName = outNames[kind](file.name, age);
    let sink;
    if (canPickFile) {
      sink = await fileSink(outName);
      if (!sink) {
        for (const p of passphrases) p.fill(0);
        return;
      }
    } else {
      if (file.size > kMemoryLimitBytes) {
        for (const p of passphrases) p.fill(0);
        say(tr('The file is larger than %1 GiB: this browser would have to hold the result in memory.', kMemoryLimitBytes / 2 ** 30));
        return;
      }
      sink = memorySink(outName);
    }
    say('');
    const label = tr(kind === 'decrypt' ? 'Decrypting the file...' : 'Encrypting the file...');
    const reply = await runJob({
      kind, file, passphrases,
      cipher: Number(algorithm.value),
      workFactor: kAgeWorkFactor,
      armor: $('armor').checked,
    }, { sink, size: file.size, label });
    if (reply === null) return;  // cancelled
    finishJob();
    if (reply.status === 0) {
      let offer;
      try {
        offer = await sink.close();
      } catch (error) {
        // The chosen file could not take the result (a full disk, a revoked permission).
        sink.abort();
        say(asError(String((error && error.message) || error)));
        return;
      }
      if (offer) offerDownload(offer);
      say(tr(kind === 'decrypt' ? 'File decrypted' : 'File encrypted'));
    } else {
      sink.abort();
      say(reply.status === 1 ? tr('Incorrect passphrase') : asError(trMessage(reply.message)));
    }
  }
  $('encrypt').addEventListener('click', () => fileJob(format.value === 'age' ? 'encrypt-age' : 'encrypt-container'));
  $('decrypt').addEventListener('click', () => fileJob('decrypt'));
  $('migrate').addEventListener('click', () => fileJob('migrate'));

  // ---- Text page: lines of the upper box to the lower one, as the window does.
  const inputLines = $('input-lines');
  const outputLines = $('output-lines');
  const linesOf = (text) => {
    const lines = text.split('\n');
    if (lines[lines.length - 1] === '') lines.pop();
    return lines;
  };
  const asBoxText = (lines) => lines.map((line) => `${line}\n`).join('');
  const countLines = () => { $('line-count').textContent = tr('Lines: %1', linesOf(inputLines.value).length); };
  inputLines.addEventListener('input', countLines);
  countLines();

  async function textJob(kind) {
    outputLines.value = '';
    const reply = await runJob({
      kind,
      text: encoder.encode(inputLines.value),
      passphrases: [passphraseBytes()],
      cipher: Number(algorithm.value),
    });
    if (reply === null) return;
    finishJob();
    outputLines.value = asBoxText(reply.lines);
    say(reply.status === 0 ? '' : asError(trMessage(reply.message)));
  }
  $('encrypt-lines').addEventListener('click', () => textJob('encrypt-lines'));
  $('decrypt-lines').addEventListener('click', () => textJob('decrypt-lines'));
  $('copy-down').addEventListener('click', () => { outputLines.value = asBoxText(linesOf(inputLines.value)); });
  $('copy-up').addEventListener('click', () => {
    inputLines.value = asBoxText(linesOf(outputLines.value));
    countLines();
  });
})();
