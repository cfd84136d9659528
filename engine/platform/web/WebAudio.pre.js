// Browsers start an AudioContext suspended until the person touches the page: the first press,
// touch or key resumes the one SDL made (and any made later, on the next gesture).
(function() {
  if (typeof document != 'object') return;
  function Resume() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function(kind) {
    addEventListener(kind, Resume, true);
  });
})();
