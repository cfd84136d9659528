// The player's store in the page: the program's data folder (where Preferences::DefaultPath puts
// the store under emscripten's HOME) is IndexedDB, through emscripten's IDBFS. Its contents are
// loaded before main runs, and written back after every frame that changed a file in it and when
// the page is hidden or left.
// Under node (the headless runner) there is no page and nothing to keep.
Module['paStoreDirectory'] = '/home/web_user/.local/share/pocket-arcade';
Module['paSyncStoreIfChanged'] = function() {};
Module['preRun'] = Module['preRun'] || [];
if (typeof document == 'object') Module['preRun'].push(function() {
  var dir = Module['paStoreDirectory'];
  var syncing = false;
  var again = false;
  var seen = '';

  // What the folder holds, in names, sizes and modification times: SQLite writes in place, so a
  // commit always moves one of them.
  function Signature() {
    var parts = [];
    FS.readdir(dir).forEach(function(name) {
      if (name === '.' || name === '..') return;
      var st = FS.stat(dir + '/' + name);
      parts.push(name + ':' + st.size + ':' + st.mtime.getTime());
    });
    return parts.join('|');
  }

  function Save() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function(err) {
      syncing = false;
      if (err) console.error('arcade: progress not saved: ' + err);
      else console.log('arcade: progress saved');
      if (again) { again = false; Save(); }
    });
  }

  Module['paSyncStoreIfChanged'] = function() {
    var now = Signature();
    if (now === seen) return;
    seen = now;
    Save();
  };

  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('pa-store');
  FS.syncfs(true, function(err) {
    if (err) console.error('arcade: the saved progress cannot be read: ' + err);
    seen = Signature();
    removeRunDependency('pa-store');
  });
  addEventListener('pagehide', Save);
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') Save();
  });
});
