// The files the programs saved, kept in the browser's storage one record a
// file: IndexedDB database "velta-saved-files", store "files", key the
// file's name in drive C:'s folder, value { contents: Uint8Array, stored:
// Date }. Each save writes its own file's record and each removal deletes
// its own, each in a transaction of its own, so tabs of the site never
// undo each other's saves: a tab removes a record only when its program
// removed that file. Transactions of one tab run in the order they were
// made, so a save, a removal and a save again of one name end as the last.
//
// The site kept them before in Emscripten's IDBFS mounted at /saved: a
// database "/saved" whose store FILE_DATA mirrored the whole folder (key
// "/saved/NAME", value { timestamp, mode, contents }), written back whole
// by every tab. Its files are imported once, at the first start of this
// site, and that database is then deleted; a file saved since under the
// same name is kept over the imported one.
'use strict';

window.veltaSavedFiles = (function () {
  const DB_NAME = 'velta-saved-files';
  const DB_VERSION = 1;
  const FILES = 'files';
  const IMPORTS = 'imports';  // key: what was imported once; value: when
  const LEGACY_DB = '/saved';
  const LEGACY_STORE = 'FILE_DATA';
  const LEGACY_PREFIX = '/saved/';
  const FILE_TYPE_MASK = 0o170000, REGULAR_FILE = 0o100000;

  function requested(request) {
    return new Promise(function (resolve, reject) {
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  // Resolves when `transaction` has committed; rejects when it was
  // aborted (a full storage aborts it with QuotaExceededError).
  function committed(transaction) {
    return new Promise(function (resolve, reject) {
      transaction.oncomplete = function () { resolve(); };
      transaction.onabort = function () {
        reject(transaction.error || new DOMException('the transaction was aborted', 'AbortError'));
      };
    });
  }

  function openDatabase() {
    const request = indexedDB.open(DB_NAME, DB_VERSION);
    request.onupgradeneeded = function () {
      const db = request.result;
      if (!db.objectStoreNames.contains(FILES)) db.createObjectStore(FILES);
      if (!db.objectStoreNames.contains(IMPORTS)) db.createObjectStore(IMPORTS);
    };
    return requested(request).then(function (db) {
      // A later site that changes the database's form waits for no tab.
      db.onversionchange = function () { db.close(); };
      return db;
    });
  }

  // The earlier site's saved files as [name, contents] pairs, and whether
  // its database exists (it is not made here); null when that database
  // cannot be read.
  function readLegacy() {
    return new Promise(function (resolve) {
      let request;
      try {
        request = indexedDB.open(LEGACY_DB);
      } catch (e) {
        resolve(null);
        return;
      }
      let absent = false;
      request.onupgradeneeded = function (e) {
        if (e.oldVersion !== 0) return;
        absent = true;
        request.transaction.abort();
      };
      request.onerror = function (e) {
        e.preventDefault();
        resolve(absent ? { exists: false, files: [] } : null);
      };
      request.onsuccess = function () {
        const db = request.result;
        if (!db.objectStoreNames.contains(LEGACY_STORE)) {
          db.close();
          resolve({ exists: true, files: [] });
          return;
        }
        const files = [];
        const cursor = db.transaction(LEGACY_STORE).objectStore(LEGACY_STORE).openCursor();
        cursor.onsuccess = function () {
          const at = cursor.result;
          if (!at) {
            db.close();
            resolve({ exists: true, files: files });
            return;
          }
          const key = String(at.key), entry = at.value;
          const name = key.slice(LEGACY_PREFIX.length);
          if (key.indexOf(LEGACY_PREFIX) === 0 && isFileName(name) && entry &&
              (entry.mode & FILE_TYPE_MASK) === REGULAR_FILE && entry.contents) {
            files.push([name, new Uint8Array(entry.contents)]);
          }
          at.continue();
        };
        cursor.onerror = function (e) {
          e.preventDefault();
          db.close();
          resolve(null);
        };
      };
    });
  }

  // Adds the earlier site's files that have no record of their own and
  // marks the import done, unless another tab did it first.
  function importLegacy(db, files) {
    const transaction = db.transaction([FILES, IMPORTS], 'readwrite');
    const imports = transaction.objectStore(IMPORTS), store = transaction.objectStore(FILES);
    imports.get(LEGACY_DB).onsuccess = function (e) {
      if (e.target.result !== undefined) return;
      files.forEach(function (file) {
        const added = store.add({ contents: file[1], stored: new Date() }, file[0]);
        added.onerror = function (error) {  // saved since: that one stays
          error.preventDefault();
          error.stopPropagation();
        };
      });
      imports.put(new Date(), LEGACY_DB);
    };
    return committed(transaction);
  }

  // A name of a file in drive C:'s folder itself.
  function isFileName(name) {
    return typeof name === 'string' && name !== '' && name !== '.' && name !== '..' && name.indexOf('/') < 0;
  }

  function readAll(db) {
    const store = db.transaction(FILES).objectStore(FILES);
    return Promise.all([requested(store.getAllKeys()), requested(store.getAll())]).then(function (both) {
      const files = new Map();
      both[0].forEach(function (name, i) {
        const record = both[1][i];
        if (isFileName(name) && record && record.contents) files.set(name, new Uint8Array(record.contents));
      });
      return files;
    });
  }

  // Whether the browser may hold either database: false only when it says
  // it holds neither (at a first start), so that nothing is waited for.
  function anyDatabase() {
    if (typeof indexedDB.databases !== 'function') return Promise.resolve(true);
    return indexedDB.databases().then(function (list) {
      return list.some(function (d) { return d.name === DB_NAME || d.name === LEGACY_DB; });
    }, function () { return true; });
  }

  // Opens the storage. `problem(name, what, error)` is told of every record
  // that could not be written ('store') or deleted ('remove'), and
  // `stored(name)` of every one written or deleted since. Returns the
  // storage: `ready` resolves to the saved files (a Map of name to bytes)
  // or rejects when they cannot be read; then `store(name, bytes)`,
  // `remove(name)` and `move(from, to, bytes)` keep a program's changes.
  function open(problem, stored) {
    let db = null;
    // Asked before the database is made here, which would answer for it.
    const first = anyDatabase().then(function (any) { return !any; });
    const opening = first.then(openDatabase).then(function (opened) { db = opened; });
    // Unhandled: `ready` and the writes say what went wrong.
    opening.catch(function () {});
    const ready = first.then(function (nothingSaved) {
      // Nothing saved and nothing to import: the next start imports.
      if (nothingSaved) return new Map();
      return opening.then(function () {
        return requested(db.transaction(IMPORTS).objectStore(IMPORTS).get(LEGACY_DB));
      }).then(read);
    });

    function read(imported) {
      if (imported !== undefined) return readAll(db);
      return readLegacy().then(function (legacy) {
        if (legacy === null) return readAll(db);  // unreadable now: tried again at the next start
        return importLegacy(db, legacy.files).then(function () {
          if (legacy.exists) indexedDB.deleteDatabase(LEGACY_DB);
          return readAll(db);
        }, function (error) {
          // Not imported: the earlier files are played from the old
          // database, which stays, under the ones saved since.
          console.error('VELTA: the saved files of the earlier site could not be imported: ' + error);
          return readAll(db).then(function (files) {
            legacy.files.forEach(function (file) { if (!files.has(file[0])) files.set(file[0], file[1]); });
            return files;
          });
        });
      });
    }

    // One transaction over the files' records: `change(store)` makes its
    // requests; `names` are the files it is about, `what` what it does.
    // The writes wait for the database (at a first start it is made while
    // the program starts) and keep their order.
    function write(names, what, change) {
      const done = opening.then(function () {
        const transaction = db.transaction(FILES, 'readwrite');
        change(transaction.objectStore(FILES));
        return committed(transaction);
      });
      done.then(function () {
        names.forEach(stored);
      }, function (error) {
        problem(names[names.length - 1], what, error);
      });
    }

    function record(bytes) { return { contents: bytes, stored: new Date() }; }

    return {
      ready: ready,
      store: function (name, bytes) {
        write([name], 'store', function (files) { files.put(record(bytes), name); });
      },
      remove: function (name) {
        write([name], 'remove', function (files) { files.delete(name); });
      },
      // A rename within the folder: the old name's record goes and the new
      // one's comes in one transaction.
      move: function (from, to, bytes) {
        write([from, to], 'store', function (files) {
          files.delete(from);
          files.put(record(bytes), to);
        });
      },
    };
  }

  return { open: open };
})();
