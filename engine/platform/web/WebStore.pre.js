// The player's store in the page: the program's data folder (where Preferences::DefaultPath puts
// the store under emscripten's HOME) is kept in IndexedDB, in emscripten's IDBFS layout. Its
// contents are loaded before main runs. Every tab of the page runs on its own copy, so a tab
// writes back only what it changed since it last synced, one tab at a time (a Web Lock, and one
// IndexedDB transaction that reads and writes): the store itself is merged key by key with the
// copy in IndexedDB (Module.paMergeStore, installed by the program), an append-only log
// (*.jsonl) gets this tab's new lines after the other tabs' ones, and any other file is written
// only when this tab changed it. A sync runs after every frame that changed a file, when the
// page is hidden, shown or left, and when another tab has saved (so this tab sees its progress).
// Under node (the headless runner) there is no page and nothing to keep.
Module['paStoreDirectory'] = '/home/web_user/.local/share/pocket-arcade';
Module['paSyncStoreIfChanged'] = function() {};
Module['preRun'] = Module['preRun'] || [];
if (typeof document == 'object') Module['preRun'].push(function() {
  var dir = Module['paStoreDirectory'];
  var kStore = 'preferences.db';
  var kScratch = '/tmp/pa-store';
  // The store as this tab last synced it, and the latest copy from IndexedDB while merging.
  var basePath = kScratch + '/base.db';
  var sharedPath = kScratch + '/shared.db';
  var synced = {};  // per file: size and time as of the last sync
  var lengths = {}; // per append-only file: its length as of the last sync
  var seen = '';
  var running = false;
  var again = false;
  var channel = typeof BroadcastChannel == 'function' ? new BroadcastChannel('pocket-arcade-store') : null;

  function Say(text) { (Module['print'] || console.log)(text); }
  function Names() {
    return FS.readdir(dir).filter(function(name) {
      return name !== '.' && name !== '..' && !/-journal$/.test(name) &&
             FS.isFile(FS.stat(dir + '/' + name).mode);
    });
  }
  function Stamp(name) {
    var st = FS.stat(dir + '/' + name);
    return st.size + ':' + st.mtime.getTime();
  }
  // What the folder holds, in names, sizes and modification times: SQLite writes in place, so a
  // commit always moves one of them.
  function Signature() {
    return Names().map(function(name) { return name + ':' + Stamp(name); }).join('|');
  }
  function Remember() {
    synced = {};
    Names().forEach(function(name) {
      synced[name] = Stamp(name);
      if (/\.jsonl$/.test(name)) lengths[name] = FS.stat(dir + '/' + name).size;
    });
    seen = Signature();
  }
  function Joined(a, b) {
    var out = new Uint8Array(a.length + b.length);
    out.set(a, 0);
    out.set(b, a.length);
    return out;
  }
  // One tab at a time; where the page has no Web Locks (no secure context) the IndexedDB
  // transaction alone keeps the read and the write together.
  function Locked(body) {
    if (typeof navigator == 'object' && navigator.locks && navigator.locks.request)
      navigator.locks.request('pocket-arcade-store', function() { return new Promise(body); });
    else
      new Promise(body);
  }

  // What to write for one file, given its copy in IndexedDB (undefined when there is none), or
  // null to leave that copy as it is.
  function Contents(name, remote) {
    var path = dir + '/' + name;
    var local = FS.readFile(path);
    if (name === kStore) {
      if (!Module['paMergeStore']) return null; // the program has not started: nothing changed
      if (!remote || !remote.contents) {
        FS.writeFile(basePath, local);
        return local;
      }
      FS.writeFile(sharedPath, remote.contents);
      var written = Module['paMergeStore'](basePath, path, sharedPath);
      if (written < 0) throw new Error('the store could not be merged');
      var merged = FS.readFile(sharedPath);
      FS.writeFile(basePath, merged);
      return written > 0 ? merged : null;
    }
    if (synced[name] === Stamp(name)) return null;
    if (/\.jsonl$/.test(name) && remote && remote.contents) {
      var since = Math.min(lengths[name] || 0, local.length);
      return Joined(remote.contents, local.subarray(since));
    }
    return local;
  }

  function Sync() {
    if (running) { again = true; return; }
    running = true;
    Locked(function(release) {
      var wrote = 0;
      function Done(error) {
        if (error) console.error('arcade: progress not saved: ' + error);
        else Remember();
        if (!error && wrote > 0) {
          Say('arcade: progress saved');
          if (channel) channel.postMessage('saved');
        }
        running = false;
        release();
        if (again) { again = false; Sync(); }
      }
      IDBFS.getDB(dir, function(err, db) {
        if (err) return Done(err);
        var tx;
        try { tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite'); }
        catch (e) { return Done(e); }
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        var failed = null;
        tx.oncomplete = function() { Done(failed); };
        tx.onabort = function() { Done(failed || tx.error || 'the transaction was aborted'); };
        Names().forEach(function(name) {
          var path = dir + '/' + name;
          IDBFS.loadRemoteEntry(store, path, function(err, remote) {
            if (err) { failed = err; return; }
            try {
              var contents = Contents(name, remote);
              if (!contents) return;
              var entry = { 'timestamp': new Date(), 'mode': FS.stat(path).mode, 'contents': contents };
              IDBFS.storeRemoteEntry(store, path, entry, function(err) { if (err) failed = err; });
              ++wrote;
            } catch (e) {
              failed = e;
              tx.abort();
            }
          });
        });
      });
    });
  }

  Module['paSyncStoreIfChanged'] = function() {
    if (Signature() !== seen) Sync();
  };

  FS.mkdirTree(dir);
  FS.mkdirTree(kScratch);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('pa-store');
  FS.syncfs(true, function(err) {
    if (err) console.error('arcade: the saved progress cannot be read: ' + err);
    if (Names().indexOf(kStore) >= 0) FS.writeFile(basePath, FS.readFile(dir + '/' + kStore));
    Remember();
    removeRunDependency('pa-store');
  });
  addEventListener('pagehide', Sync);
  document.addEventListener('visibilitychange', Sync);
  if (channel) channel.onmessage = Sync;
});
