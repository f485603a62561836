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
// IndexedDB transaction of whole files, and a file in memory is always whole (the
// game writes a new one and renames it over the old), so the browser keeps either
// the old settings or the new ones, never half of a write. A store that met a file
// which went away under it (a write's temporary file) is simply run again.
(function () {
  var busy = false, again = false, failures = 0;
  function store() {
    busy = true;
    again = false;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) {
        failures++;
        if (failures > 5) console.warn('boohouse: settings could not be stored: ' + (err.message || err.errno || err));
        else again = true;
      } else {
        failures = 0;
      }
      if (again) setTimeout(store, failures ? 50 * failures : 0);
      else if (Module.booStored) Module.booStored();
    });
  }
  Module.booPersist = function () {
    if (busy) again = true;
    else if (!again) {
      again = true;
      setTimeout(store, 0);  // after the write that asked has finished
    }
  };
  Module.booStoring = function () { return busy || again; };
})();
