// The page's worker: runs one job of the engine at a time off the page's main thread.
// The engine (NorvaneEngine, just before this in the same script) reads the chosen file
// through a device that takes it in slices, and gives its result in pieces, which go to the
// page in batches. Passphrases arrive as UTF-8 bytes, go into the engine's memory and are
// wiped there and here when the job ends.
'use strict';

// Bytes of the file read at a time, and bytes of the result sent to the page at a time.
const kSliceBytes = 4 << 20;
const kBatchBytes = 1 << 20;
// Progress goes to the page at most this often (milliseconds).
const kProgressEvery = 100;

let batch = new Uint8Array(kBatchBytes);
let batchUsed = 0;
let lines = [];
let lastProgress = 0;

function sendBatch() {
  if (batchUsed === 0) return;
  const full = batch.slice(0, batchUsed);
  batch.fill(0, 0, batchUsed);
  batchUsed = 0;
  postMessage({ type: 'output', bytes: full }, [full.buffer]);
}

function output(view) {
  let at = 0;
  while (at < view.length) {
    const n = Math.min(view.length - at, kBatchBytes - batchUsed);
    batch.set(view.subarray(at, at + n), batchUsed);
    batchUsed += n;
    at += n;
    if (batchUsed === kBatchBytes) sendBatch();
  }
}

// How far the input device has been read.
let inputRead = 0;

function progress() {
  const now = Date.now();
  if (now - lastProgress >= kProgressEvery) {
    lastProgress = now;
    postMessage({ type: 'progress', done: inputRead });
  }
  return true;  // a cancel ends the worker itself
}

// The file as a read-only device at /input: reads are served from one slice at a time,
// read synchronously (a worker may), so memory stays the same at any file size.
function mountInput(engine, file) {
  const FS = engine.FS;
  const reader = new FileReaderSync();
  let slice = null;
  let sliceStart = 0;
  const device = FS.makedev(64, 0);
  FS.registerDevice(device, {
    open() {},
    close() {
      if (slice) slice.fill(0);
      slice = null;
    },
    read(stream, buffer, offset, length, position) {
      let done = 0;
      while (done < length && position + done < file.size) {
        const at = position + done;
        if (!slice || at < sliceStart || at >= sliceStart + slice.length) {
          if (slice) slice.fill(0);
          sliceStart = at - (at % kSliceBytes);
          slice = new Uint8Array(reader.readAsArrayBuffer(file.slice(sliceStart, sliceStart + kSliceBytes)));
        }
        const from = at - sliceStart;
        const n = Math.min(length - done, slice.length - from);
        buffer.set(slice.subarray(from, from + n), offset + done);
        done += n;
      }
      inputRead = Math.max(inputRead, position + done);
      return done;
    },
    llseek(stream, offset, whence) {
      const base = whence === 1 ? stream.position : whence === 2 ? file.size : 0;
      return base + offset;
    },
  });
  FS.mkdev('/input', device);
}

// Copies bytes into the engine's memory, NUL-terminated, runs use(pointer), then wipes and
// frees them.
function withBytes(engine, bytes, use) {
  const pointer = engine._malloc(bytes.length + 1);
  engine.HEAPU8.set(bytes, pointer);
  engine.HEAPU8[pointer + bytes.length] = 0;
  try {
    return use(pointer);
  } finally {
    engine.HEAPU8.fill(0, pointer, pointer + bytes.length + 1);
    engine._free(pointer);
  }
}

function withPassphrases(engine, passphrases, use, pointers = []) {
  if (pointers.length === passphrases.length) return use(...pointers);
  return withBytes(engine, passphrases[pointers.length], (p) =>
    withPassphrases(engine, passphrases, use, [...pointers, p]));
}

const input = '/input';
const jobs = {
  'encrypt-container': (e, job, [p]) => e._nv_encrypt_container(e.nvPath(input), job.cipher, p),
  'encrypt-age': (e, job, [p]) => e._nv_encrypt_age(e.nvPath(input), p, job.workFactor, job.armor ? 1 : 0),
  'decrypt': (e, job, [p]) => e._nv_decrypt(e.nvPath(input), p),
  'migrate': (e, job, [p, q]) => e._nv_migrate(e.nvPath(input), p, q, job.workFactor),
  'encrypt-lines': (e, job, [p]) => withBytes(e, job.text, (t) => e._nv_encrypt_lines(t, job.cipher, p)),
  'decrypt-lines': (e, job, [p]) => withBytes(e, job.text, (t) => e._nv_decrypt_lines(t, job.cipher, p)),
};

function run(engine, job) {
  if (job.file) mountInput(engine, job.file);
  let status;
  try {
    status = withPassphrases(engine, job.passphrases, (...pointers) => jobs[job.kind](engine, job, pointers));
  } finally {
    for (const p of job.passphrases) p.fill(0);
    if (job.text) job.text.fill(0);
  }
  sendBatch();
  batch.fill(0);
  const reply = {
    type: 'done',
    id: job.id,
    status,
    message: engine.UTF8ToString(engine._nv_message()),
    format: engine._nv_last_format(),
    lines,
  };
  lines = [];
  postMessage(reply);
}

// Quick questions that need no file: the strength bar and Generate passphrase.
function answer(engine, question) {
  if (question.kind === 'strength') {
    const line = withBytes(engine, question.passphrase, (p) =>
      engine.UTF8ToString(engine._nv_strength(p, question.workFactor)));
    question.passphrase.fill(0);
    const [strength, unit, amount = ''] = line.split(' ');
    postMessage({ type: 'strength', id: question.id, strength: Number(strength), unit: Number(unit), amount });
  } else if (question.kind === 'generate') {
    const room = new Uint8Array(question.length + 1);
    const text = withBytes(engine, room, (p) => {
      engine._nv_generate(p, question.length);
      return engine.UTF8ToString(p);
    });
    postMessage({ type: 'generated', id: question.id, text });
  } else if (question.kind === 'looks-like-age') {
    const age = withBytes(engine, question.head, (p) => engine._nv_looks_like_age(p, question.head.length));
    postMessage({ type: 'looks-like-age', id: question.id, age: age === 1 });
  } else if (question.kind === 'ciphers') {
    postMessage({ type: 'ciphers', names: engine.UTF8ToString(engine._nv_cipher_names()).split('\n').filter(Boolean) });
  }
}

const ready = NorvaneEngine({
  nvOutput: output,
  nvLine: (line) => lines.push(line),
  nvProgress: progress,
  print: () => {},
  printErr: () => {},
}).then((engine) => {
  // Paths go in as NUL-terminated UTF-8; the few bytes stay until the job's worker ends.
  engine.nvPath = (path) => {
    const size = engine.lengthBytesUTF8(path) + 1;
    const pointer = engine._malloc(size);
    engine.stringToUTF8(path, pointer, size);
    return pointer;
  };
  postMessage({ type: 'ready' });
  return engine;
});

onmessage = async (event) => {
  const engine = await ready;
  const message = event.data;
  try {
    if (message.kind in jobs) run(engine, message);
    else answer(engine, message);
  } catch (error) {
    postMessage({ type: 'done', id: message.id, status: 2, message: String(error && error.message || error), lines: [] });
  }
};
