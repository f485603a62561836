// Runs inside the game's module before it starts: the settings folder kept in the
// browser's storage, and the hooks the page and its tests use.

// SDL's folder for the game's data (SDL_GetPrefPath) lives under /libsdl: it is an
// IndexedDB file system, read in whole before main starts.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('boo-storage');
  FS.syncfs(true, function (err) {
    if (err) console.warn('boohouse: stored settings could not be read', err);
    removeRunDependency('boo-storage');
  });
});

// Every atomic write (settings) asks for the folder to be stored. One store runs
// at a time and a request during one starts another after it. A store is a single
// IndexedDB transaction, so the browser keeps either the old files or the new ones,
// never half of a write.
(function () {
  var busy = false, again = false;
  function store() {
    busy = true;
    again = false;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('boohouse: settings could not be stored', err);
      if (again) store();
      else if (Module.booStored) Module.booStored();
    });
  }
  Module.booPersist = function () {
    if (busy) again = true;
    else store();
  };
  Module.booStoring = function () { return busy || again; };
})();
