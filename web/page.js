// The page around the game: sizes the canvas, shows the download, keeps the save in
// IndexedDB, unlocks the sound on the first touch and explains what cannot work.
'use strict';

(function () {
  const kDesignWidth = 540;
  const kDesignHeight = 1170;
  const kSaveFolder = '/save';

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const notice = document.getElementById('notice');

  function fatal(text) {
    loading.style.display = 'none';
    canvas.style.display = 'none';
    document.getElementById('fatal-text').textContent = text;
    document.getElementById('fatal').style.display = 'flex';
    console.error('page: ' + text);
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.style.display = 'block';
    setTimeout(() => { notice.style.display = 'none'; }, 6000);
  }

  // The largest portrait rectangle of the game's shape that fits the window.
  function fitCanvas() {
    const scale = Math.min(window.innerWidth / kDesignWidth, window.innerHeight / kDesignHeight);
    const width = Math.max(100, Math.floor(kDesignWidth * scale));
    const height = Math.max(100, Math.floor(kDesignHeight * scale));
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    return { width, height };
  }

  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    fatal('Sinkhole needs WebGL 2, which this browser does not offer (or has turned off). ' +
          'Please open this page in a current version of Chrome, Firefox, Safari or Edge.');
    return;
  }

  const size = fitCanvas();
  window.addEventListener('resize', fitCanvas);

  // Extra flags for tests and benchmarks: ?autoplay=1, ?seed=N, ?level=N.
  const query = new URLSearchParams(window.location.search);
  const args = ['--content', '/content', '--data-dir', kSaveFolder + '/sinkhole',
                '--window', size.width + 'x' + size.height];
  if (query.get('autoplay') === '1') args.push('--autoplay');
  if (/^\d+$/.test(query.get('seed') || '')) args.push('--seed', query.get('seed'));
  if (/^\d+$/.test(query.get('level') || '')) args.push('--test-level', query.get('level'));

  // Saving: the data folder lives in memory and is copied to IndexedDB after each write.
  // Copies asked for while one runs are gathered into one more.
  let syncing = false;
  let syncAgain = false;
  function storageFailed(error) {
    if (!Module.sinkholeStorageOk && Module.sinkholeStorageChecked) return;
    Module.sinkholeStorageOk = false;
    Module.sinkholeStorageChecked = true;
    console.warn('page: storage unavailable: ' + error);
    showNotice('This browser is not keeping saved data, so your progress can\u2019t be kept after you close the page.');
  }
  function persist() {
    if (!Module.sinkholeStorageOk) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) { storageFailed(error); return; }
      Module.sinkholeSaves += 1;
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }
  function mountSave() {
    FS.mkdir(kSaveFolder);
    if (!window.indexedDB) { storageFailed('no IndexedDB'); return; }
    try {
      FS.mount(IDBFS, {}, kSaveFolder);
    } catch (error) {
      storageFailed(error);
      return;
    }
    addRunDependency('save');
    FS.syncfs(true, (error) => {
      if (error) storageFailed(error);
      else { Module.sinkholeStorageOk = true; Module.sinkholeStorageChecked = true; }
      removeRunDependency('save');
    });
  }

  // Browsers start sound only after a touch, click or key: resume it on the first one.
  function unlockAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume();
    if (!context || context.state === 'running') {
      for (const kind of ['pointerdown', 'touchend', 'keydown']) document.removeEventListener(kind, unlockAudio, true);
    }
  }
  for (const kind of ['pointerdown', 'touchend', 'keydown']) document.addEventListener(kind, unlockAudio, true);

  // Fonts the game asks for later (web/fonts/...): 0 while downloading, 1 once written.
  const fonts = new Map();
  function fetchFont(path) {
    if (fonts.has(path)) return fonts.get(path);
    fonts.set(path, 0);
    const url = 'fonts/' + path.split('/').pop();
    fetch(url).then((r) => {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then((bytes) => {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(bytes));
      fonts.set(path, 1);
      console.log('page: font ' + url + ' loaded (' + (bytes.byteLength / 1048576).toFixed(1) + ' MB)');
    }).catch((error) => {
      console.warn('page: cannot load the font ' + url + ': ' + error);
    });
    return 0;
  }

  const startedAt = performance.now();
  window.Module = {
    canvas,
    arguments: args,
    preRun: [mountSave],
    sinkholeStorageOk: false,
    sinkholeStorageChecked: false,
    sinkholeSaves: 0,
    sinkholePersist: persist,
    sinkholeSaveIdle: () => !syncing && !syncAgain,
    sinkholeFatal: fatal,
    sinkholeFetchFont: fetchFont,
    sinkholeFirstFrame() {
      Module.sinkholeFirstFrameMs = performance.now() - startedAt;
      loading.style.display = 'none';
      console.log('page: first frame after ' + Math.round(Module.sinkholeFirstFrameMs) + ' ms');
    },
    // The generated loader reports "Downloading data... (done/total)".
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) {
        const done = Number(m[1]), total = Number(m[2]);
        fill.style.width = (total > 0 ? 100 * done / total : 0) + '%';
        status.textContent = 'Loading ' + (done / 1048576).toFixed(1) + ' / ' + (total / 1048576).toFixed(1) + ' MB';
      } else if (text) {
        status.textContent = text.replace('...', '\u2026');
      } else {
        fill.style.width = '100%';
        status.textContent = 'Starting\u2026';
      }
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => fatal('The game stopped unexpectedly (' + what + '). Reloading the page starts it again.'),
  };
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    fatal('The graphics context was lost. Reloading the page starts the game again.');
  });

  const script = document.createElement('script');
  script.src = 'sinkhole.js';
  script.onerror = () => fatal('The game could not be downloaded. Check the connection and reload the page.');
  document.body.appendChild(script);
})();
