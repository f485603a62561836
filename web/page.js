// The page around the game: starts the module with a few of the command line's
// flags from the address, shows the loading bar until the first frame is drawn,
// and gives a phone's browser what a phone's app has: the back gesture as the back
// key, full screen and landscape on the first tap, sound from the first touch, and
// the files kept for playing offline.
'use strict';

var Module = (function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  // For trying one scene (and for the tests): ?scene=HouseOutDoor&seed=7
  if (params.get('scene')) args.push('--scene', params.get('scene'));
  if (params.get('seed') && /^[0-9]+$/.test(params.get('seed'))) args.push('--seed', params.get('seed'));
  if (params.has('verbose')) args.push('--verbose');
  if (params.has('offline')) args.push('--offline');
  if (params.has('demo-ads')) args.push('--demo-ads');

  var loading = document.getElementById('loading');
  var fill = document.getElementById('loading-fill');
  var m = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The packs report "(done/total)" bytes as they come.
    setStatus: function (text) {
      var got = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (got && fill) fill.style.width = Math.min(100, (100 * got[1]) / got[2]) + '%';
    },
    // Figures a test or a benchmark may read.
    boo: { firstFrameAt: -1, frames: 0, timing: null, finishGpu: false, housePack: false },
  };

  // Called by the game each time it puts a frame on the screen.
  var drawn = false;
  m.booPresented = function () {
    drawn = true;
    if (m.boo.firstFrameAt >= 0) return;
    m.boo.firstFrameAt = performance.now();
    if (loading) loading.classList.add('done');
  };
  // The time of each frame that drew (m.boo.timing, when a benchmark asks for it).
  var frameStart = 0;
  m.preMainLoop = function () { frameStart = performance.now(); drawn = false; };
  m.postMainLoop = function () {
    m.boo.frames++;
    if (!m.boo.timing || !drawn) return;
    // With finishGpu the time includes the GPU's drawing, not only its submission.
    if (m.boo.finishGpu) m.canvas.getContext('webgl2').finish();
    m.boo.timing.push(performance.now() - frameStart);
  };

  // The rooms' pictures follow once the menu runs; scenes that need them wait for them.
  // A page opened straight into a room (?scene=…) takes them before it starts.
  var firstScenes = '@BOO_WEB_FIRST_SCENES@'.split(',');  // the menu pack's scenes (web/CMakeLists.txt)
  if (params.get('scene') && firstScenes.indexOf(params.get('scene')) < 0) {
    document.write('<script src="house.js"><\/script>');
    m.boo.housePack = true;
  } else m.postRun = [function loadHousePack() {
    var s = document.createElement('script');
    s.src = 'house.js';
    // In once its files are in the game's file system.
    s.onload = function () {
      var poll = setInterval(function () {
        if (!FS.analyzePath('/usr/share/boohouse/assets/.house-pack').exists) return;
        clearInterval(poll);
        m.boo.housePack = true;
      }, 100);
    };
    // No network on a first visit: the menu plays on, and the pack is asked for again.
    s.onerror = function () {
      s.remove();
      setTimeout(loadHousePack, 5000);
    };
    document.body.appendChild(s);
  }];

  // The browser's back (gesture, button or key) is the phone's back key: the page
  // keeps one history entry of its own to catch it with.
  history.replaceState({ boohouse: 'base' }, '');
  history.pushState({ boohouse: 'game' }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ boohouse: 'game' }, '');
    if (m.calledRun && m._boo_web_back) m._boo_web_back();
  });

  // Browsers start sound muted and allow full screen only from a tap.
  function audioContext() { return m.SDL2 && m.SDL2.audioContext; }
  function unlockAudio() {
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  function lockLandscape() {
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
  }
  var askedFullscreen = params.get('fullscreen') === '0';
  function onTap() {
    unlockAudio();
    if (askedFullscreen) return;
    askedFullscreen = true;
    var el = document.documentElement;
    if (el.requestFullscreen && !document.fullscreenElement) {
      el.requestFullscreen({ navigationUI: 'hide' }).then(lockLandscape, function () {});
    } else {
      lockLandscape();
    }
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, onTap, { capture: true, passive: true });
  });
  // Nothing of the page moves under a finger: no scrolling, zooming or pulling.
  ['touchmove', 'gesturestart', 'dblclick', 'contextmenu'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:' && !params.has('no-sw')) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('no offline copy:', e); });
    });
  }
  return m;
})();
