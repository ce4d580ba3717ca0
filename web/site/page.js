// The page: the choice of program, and one run of it in the canvas.
//
// The address says what runs: ?program=velta (or veltaed) starts it, and
// args=… (space-separated, as on a command line) are its arguments, e.g.
// index.html?program=velta&args=CGA%20--no-mouse. Without a program the
// page offers the choice. The shipped data are drive C: (/data, the
// current directory); what the programs save there is kept in the
// browser's storage, file by file (saved-files.js), and laid over the
// shipped files at the next start, in either program. Standard output and
// standard error go to the console, so --trace=/dev/stdout writes the trace
// there. When the program ends, its exit status is shown and kept in
// document.body.dataset.exitStatus.
'use strict';

(function () {
  const DATA_DIR = '/data';
  const params = new URLSearchParams(location.search);
  const programs = window.veltaPrograms || [];
  const args = (params.get('args') || '').split(' ').filter(function (a) { return a !== ''; });
  const program = params.get('program');

  const $ = function (id) { return document.getElementById(id); };

  function setStatus(text) { $('status').textContent = text; }

  function showChoice() {
    $('choice').hidden = false;
    $('args').value = args.join(' ');
    document.querySelectorAll('.program').forEach(function (link) {
      const name = link.dataset.program;
      if (programs.indexOf(name) < 0) {
        link.classList.add('unavailable');
        link.removeAttribute('href');
        link.setAttribute('aria-disabled', 'true');
        const missing = $(name + '-missing');
        if (missing) missing.hidden = false;
        return;
      }
      link.addEventListener('click', function (e) {
        e.preventDefault();
        location.search = addressOf(name, $('args').value);
      });
    });
    $('options').addEventListener('submit', function (e) {
      e.preventDefault();
      location.search = addressOf(programs[0], $('args').value);
    });
  }

  function addressOf(name, argText) {
    const query = new URLSearchParams({ program: name });
    const text = argText.trim();
    if (text) query.set('args', text);
    return '?' + query.toString();
  }

  // The shipped data: shipped-data.data, the files shipped-data.js lists
  // one after another, laid into the program's file system as DATA_DIR as
  // soon as it has one (before its WebAssembly is instantiated, while that
  // is compiled), each file a view of the one download that nothing copies.
  // The files are what the program's own file system would make of them:
  // regular files, anyone may read, write and run them, their time the
  // moment they were laid. Holds the program's start until they are there.
  function shippedData(module) {
    const early = window.veltaEarly;
    const download = early && early.data ? early.data
      : fetch('shipped-data.data', { credentials: 'same-origin' }).then(function (response) {
        if (!response.ok) throw new Error('shipped-data.data: ' + response.status);
        return response.arrayBuffer();
      });
    function lay(buffer) {
      const files = window.veltaShippedFiles;
      const whole = files.reduce(function (sum, f) { return sum + f[1]; }, 0);
      if (whole !== buffer.byteLength) {
        throw new Error('shipped-data.data holds ' + buffer.byteLength + ' bytes, its list ' + whole);
      }
      const FS = module.FS;
      FS.mkdir(DATA_DIR);
      const folder = FS.lookupPath(DATA_DIR).node;
      const bytes = new Uint8Array(buffer);
      let at = 0;
      files.forEach(function (f) {
        const node = folder.node_ops.mknod(folder, f[0], 0o100777, 0);
        node.contents = bytes.subarray(at, at + f[1]);
        node.usedBytes = f[1];
        at += f[1];
      });
    }
    return {
      mount: function () {
        module.addRunDependency('velta-shipped-data');
        download.then(function (buffer) {
          lay(buffer);
          module.removeRunDependency('velta-shipped-data');
        }).catch(function (err) {
          console.error('VELTA: the shipped data could not be loaded: ' + err);
          setStatus('Данные программы не удалось загрузить.');
        });
      },
    };
  }

  // The saved files: read from the browser's storage (saved-files.js)
  // while the program loads, laid over the shipped ones before it starts,
  // and kept file by file whenever the program closes a file it wrote,
  // removes or renames one. `module` has its file system (module.FS) once
  // its runtime is there.
  function savedFiles(module) {
    // The page's own messages about the storage, by file name; the last one
    // stands under the screen until that file is stored after all.
    const problems = new Map();
    let shown = null;
    function showProblems() {
      if (problems.size) {
        shown = Array.from(problems.values()).pop();
        setStatus(shown);
      } else if (shown !== null && $('status').textContent === shown) {
        shown = null;
        setStatus('');
      }
    }
    const storage = window.veltaSavedFiles.open(function (name, what, error) {
      console.error('VELTA: the saved file ' + name + ' could not be ' + (what === 'remove' ? 'removed' : 'stored') +
                    ': ' + error);
      problems.delete(name);
      problems.set(name, what === 'remove'
        ? 'Удалённый файл ' + name + ' не удалось убрать из хранилища браузера (' + error +
          '); после перезагрузки страницы он вернётся.'
        : 'Сохранённый файл ' + name + ' не удалось записать в хранилище браузера (' + error +
          '); после перезагрузки страницы его не будет.');
      showProblems();
    }, function (name) {
      if (problems.delete(name)) showProblems();
    });
    let files = new Map();
    // The name under which a file of /data is kept, or null for a file elsewhere.
    function savedName(path) {
      if (!path) return null;
      path = path.replace(/\/+/g, '/').replace(/\/\.(?=\/)/g, '');
      if (path.indexOf(DATA_DIR + '/') !== 0) return null;
      const name = path.slice(DATA_DIR.length + 1);
      return name !== '' && name.indexOf('/') < 0 ? name : null;
    }
    function contents(path) {
      try {
        return module.FS.readFile(path);
      } catch (e) {
        console.error('VELTA: ' + path + ' could not be kept: ' + e);
        return null;
      }
    }
    // The path of a stream's file now (renamed since it was opened), or
    // null when the file is no longer in the tree.
    function currentPath(stream) {
      try {
        const path = module.FS.getPath(stream.node);
        return module.FS.lookupPath(path).node === stream.node ? path : null;
      } catch (e) {
        return null;
      }
    }
    return {
      // Holds the program's start until the saved files are read.
      mount: function () {
        module.addRunDependency('velta-saved-files');
        storage.ready.then(function (read) {
          files = read;
        }, function (err) {
          console.error('VELTA: the saved files could not be read: ' + err);
          setStatus('Сохранённые файлы из хранилища браузера прочитать не удалось; программа работает с данными поставки.');
        }).then(function () {
          module.removeRunDependency('velta-saved-files');
        });
      },
      // Lays the saved files over the shipped ones and starts watching.
      overlay: function () {
        const FS = module.FS;
        files.forEach(function (bytes, name) {
          try {
            FS.writeFile(DATA_DIR + '/' + name, bytes);
          } catch (e) {
            console.error('VELTA: the saved file ' + name + ' could not be laid over the shipped ones: ' + e);
          }
        });
        files = null;
        const close = FS.close, unlink = FS.unlink, rename = FS.rename;
        FS.close = function (stream) {
          const written = (stream.flags & 3) !== 0;
          const path = written ? currentPath(stream) : null;
          close.call(FS, stream);
          const name = savedName(path);
          const bytes = name && contents(path);
          if (bytes) storage.store(name, bytes);
        };
        FS.unlink = function (path) {
          unlink.call(FS, path);
          const name = savedName(path);
          if (name) storage.remove(name);
        };
        FS.rename = function (from, to) {
          rename.call(FS, from, to);
          const gone = savedName(from), kept = savedName(to);
          const bytes = kept && contents(to);
          if (gone && bytes) storage.move(gone, kept, bytes);
          else if (gone) storage.remove(gone);
          else if (bytes) storage.store(kept, bytes);
        };
      },
    };
  }

  function start(name) {
    $('run').hidden = false;
    $('restart').href = location.search;
    // The guide opens beside a running program rather than in its place.
    $('guide-link').target = '_blank';
    $('guide-link').rel = 'noopener';
    document.title = (name === 'veltaed' ? 'VELTA — редактор фактов' : 'VELTA — страны мира');
    const module = {
      arguments: args,
      print: function (line) { console.log(line); },
      printErr: function (line) { console.error(line); },
      preInit: [function () {
        performance.mark('velta: script evaluated');
        shipped.mount();
      }],
      preRun: [function () { saved.mount(); }],
      onRuntimeInitialized: function () {
        performance.mark('velta: runtime ready');
        saved.overlay();
        module.FS.chdir(DATA_DIR);
        if ($('status').textContent === 'Загрузка…') setStatus('');
        $('screen').focus();
      },
      onExit: function (status) { ended(status); },
      // The WebAssembly the page's head began to compile (index.html).
      instantiateWasm: function (imports, receive) {
        window.veltaEarly.wasm.then(function (compiled) {
          return WebAssembly.instantiate(compiled, imports).then(function (instance) {
            return { instance: instance, compiled: compiled };
          });
        }).then(function (made) {
          receive(made.instance, made.compiled);  // the program starts here
        }, function (err) {
          console.error('VELTA: ' + err);
          setStatus('Программу ' + name + ' не удалось загрузить.');
        });
        return {};
      },
      onAbort: function (what) {
        setStatus('Программа остановилась из-за ошибки: ' + what);
        document.body.dataset.exitStatus = 'abort';
        $('again').hidden = false;
      },
    };
    // The runtime ends the program by throwing its exit status out of the
    // last resumed wait; onExit has seen it, so it is no error of the page.
    const isExit = function (e) { return e && e.name === 'ExitStatus'; };
    window.addEventListener('unhandledrejection', function (e) { if (isExit(e.reason)) e.preventDefault(); });
    window.addEventListener('error', function (e) { if (isExit(e.error)) e.preventDefault(); });
    if (!window.veltaEarly || window.veltaEarly.program !== name) delete module.instantiateWasm;
    const saved = savedFiles(module);
    const shipped = shippedData(module);
    window.Module = module;
    // The shipped data's list runs first, then the program; both download
    // at once.
    load('shipped-data.js', 'Данные программы не удалось загрузить.');
    load(name + '.js', 'Программу ' + name + ' не удалось загрузить.');
  }

  // Adds a script that runs after those added before it.
  function load(src, failure) {
    const script = document.createElement('script');
    script.src = src;
    script.async = false;
    script.onerror = function () { setStatus(failure); };
    document.body.appendChild(script);
  }

  function ended(status) {
    setStatus(status === 0 ? 'Программа закончила работу.' : 'Программа закончила работу с кодом ' + status + '.');
    document.body.dataset.exitStatus = String(status);
    $('again').hidden = false;
  }

  if (program && programs.indexOf(program) >= 0) {
    start(program);
  } else {
    showChoice();
    if (program) {
      $('choice').insertAdjacentHTML('afterbegin', '<p class="missing">Программы «' +
        program.replace(/[^a-z]/g, '') + '» в этой сборке сайта нет.</p>');
    }
  }
})();
