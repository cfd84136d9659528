// The page's side of WebAudioOutput: an audio context, a queue player (an AudioWorklet, or a
// ScriptProcessorNode where the page has none) and the gestures that let the context run.
// The program's main thread renders frames into the queue (Need, Push) a little ahead of the
// audio clock; the player takes them 128 at a time and plays silence when the queue runs dry.
Module['paAudio'] = (function() {
  // The worklet's code, loaded from a blob: it runs in the audio thread's own scope.
  var kPlayer =
    'class PaQueue extends AudioWorkletProcessor {' +
    '  constructor() { super(); this.q = []; this.at = 0; this.played = 0; this.peak = 0;' +
    '    this.port.onmessage = (e) => this.q.push(e.data); }' +
    '  process(inputs, outputs) {' +
    '    var l = outputs[0][0], r = outputs[0][1] || l, n = l.length, i = 0;' +
    '    while (i < n && this.q.length) {' +
    '      var c = this.q[0], frames = c.length / 2;' +
    '      for (; i < n && this.at < frames; ++i, ++this.at) {' +
    '        l[i] = c[2 * this.at]; r[i] = c[2 * this.at + 1];' +
    '        this.peak = Math.max(this.peak, Math.abs(l[i]), Math.abs(r[i]));' +
    '      }' +
    '      if (this.at >= frames) { this.q.shift(); this.at = 0; }' +
    '    }' +
    '    for (; i < n; ++i) { l[i] = 0; r[i] = 0; }' +
    '    this.played += n;' +
    '    if (this.played % 6144 < n) this.port.postMessage({ played: this.played, peak: this.peak });' +
    '    return true;' +
    '  }' +
    '}' +
    'registerProcessor("pa-queue", PaQueue);';
  // The queue's lead over the audio clock follows the frame pace: twice the longest recent gap
  // between frames, within these bounds (seconds).
  var kLeastLead = 0.05, kMostLead = 0.25;
  var ctx = null, node = null, kind = 'web-audio', rate = 48000;
  var written = 0, base = -1, lead = kLeastLead, lastPump = 0;
  var report = { played: 0, peak: 0 };
  var queue = [], at = 0; // the script processor's own queue

  function Resume() {
    if (ctx && ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume().catch(function() {});
  }
  // A touchstart is not yet a gesture (the browser grants it at the touch's end), and the
  // canvas's touch handlers cancel the mouse events that would follow: every release and key
  // tries again until the context runs.
  ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'].forEach(function(name) {
    if (typeof addEventListener == 'function') addEventListener(name, Resume, { capture: true, passive: true });
  });

  function ScriptProcessorPlayer() {
    var processor = ctx.createScriptProcessor(2048, 0, 2);
    processor.onaudioprocess = function(e) {
      var l = e.outputBuffer.getChannelData(0), r = e.outputBuffer.getChannelData(1);
      var n = l.length, i = 0;
      while (i < n && queue.length) {
        var c = queue[0], frames = c.length / 2;
        for (; i < n && at < frames; ++i, ++at) {
          l[i] = c[2 * at]; r[i] = c[2 * at + 1];
          report.peak = Math.max(report.peak, Math.abs(l[i]), Math.abs(r[i]));
        }
        if (at >= frames) { queue.shift(); at = 0; }
      }
      for (; i < n; ++i) { l[i] = 0; r[i] = 0; }
      report.played += n;
    };
    processor.connect(ctx.destination);
    return processor;
  }

  return {
    'Open': function(sampleRate) {
      var Context = typeof AudioContext == 'function' ? AudioContext :
                    typeof webkitAudioContext == 'function' ? webkitAudioContext : null;
      if (!Context) return false;
      if (ctx) return true;
      rate = sampleRate;
      try { ctx = new Context({ latencyHint: 'interactive', sampleRate: rate }); }
      catch (e) { console.error('arcade: no audio context at ' + rate + ' Hz: ' + e); return false; }
      if (ctx.audioWorklet && typeof AudioWorkletNode == 'function') {
        var url = URL.createObjectURL(new Blob([kPlayer], { type: 'text/javascript' }));
        ctx.audioWorklet.addModule(url).then(function() {
          node = new AudioWorkletNode(ctx, 'pa-queue',
            { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
          node.port.onmessage = function(e) { report = e.data; };
          node.connect(ctx.destination);
          kind = 'web-audio-worklet';
        }).catch(function(e) {
          console.error('arcade: the audio worklet did not load (' + e + '); playing through a script processor');
          node = ScriptProcessorPlayer();
          kind = 'web-audio-script-processor';
        });
      } else {
        node = ScriptProcessorPlayer();
        kind = 'web-audio-script-processor';
      }
      Resume();
      return true;
    },
    'Close': function() {
      if (!ctx) return;
      ctx.close().catch(function() {});
      ctx = null; node = null; queue = []; base = -1; kind = 'web-audio';
    },
    'Kind': function() { return kind; },
    // Frames to render now: what the queue lacks of its lead, or 0 while the context waits.
    'Need': function() {
      var now = performance.now();
      var gap = (now - lastPump) / 1000;
      lastPump = now;
      if (!ctx || !node || ctx.state !== 'running') return 0;
      // A long gap is a hidden page, not a slow frame.
      if (gap < 1) lead = Math.min(kMostLead, Math.max(kLeastLead, lead * 0.99, 2 * gap));
      var clock = ctx.currentTime * rate;
      if (base < 0) { base = clock; written = 0; }
      var played = clock - base;
      // The queue ran dry (a stall, a hidden page): start again from the clock, with no backlog.
      if (written < played) written = played;
      return Math.max(0, Math.ceil(lead * rate - (written - played)));
    },
    'Push': function(pointer, frames) {
      var data = HEAPF32.slice(pointer >> 2, (pointer >> 2) + frames * 2);
      written += frames;
      if (kind === 'web-audio-worklet') node.port.postMessage(data, [data.buffer]);
      else queue.push(data);
    },
    // For the person at the page and the browser tests: the context's state, the player, the
    // frames played and the loudest sample so far.
    'State': function() {
      return { state: ctx ? ctx.state : 'none', kind: kind, played: report.played, peak: report.peak };
    },
  };
})();
