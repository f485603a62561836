// JavaScript the SDL build calls into without naming it to the linker (its audio
// uses both): pulled in through this empty function's dependencies.
mergeInto(LibraryManager.library, {
  boo_web_js_deps__deps: ['$dynCall', '$autoResumeAudioContext'],
  boo_web_js_deps: function () {},
});
