// The page around the program (put before Emscripten's own code with --pre-js): the
// canvas and its size in the window, the keys typed, the bell, the buttons beside the
// screen, the screen mirrored as text for screen readers, the guidance on the function
// typed, the study in a worker, the service worker and the end of the run. The C++
// side (page_bridge.cpp) calls Module.curvatelPage; the same object is window.curvatel
// for the page's tests and figures.
(function () {
  'use strict';
  var NO_KEY = -1, ENTER = 0x110001, BACKSPACE = 0x110002, ESCAPE = 0x110003;
  var WIDTH = 640, HEIGHT = 480;
  var LINE_START = 0, KEY_PRESS = 2;
  // Keys typed ahead of the program are kept up to this many; a paste gives at most as
  // many. A line the program reads is at most 255 characters.
  var MAX_KEYS = 4096;
  // A whole scale is kept while it fills at least this much of what a smooth scale would.
  var WHOLE_SCALE_SHARE = 0.85;
  var ANY_KEY_TEXT = 'Batti un tasto per continuare';

  var page = {
    waiter: null,      // resolves the program's wait for a key
    waitTimer: 0,
    waits: 0,          // waits for a key begun (each shows its screen)
    reason: -1,        // the reason of the last wait: 0 line start, 1 line goes on, 2 key press
    cursorShown: false,
    graphicsPage: false,
    screenText: '',    // what the reader region mirrors (see ScreenText in web_frontend.h)
    bells: 0,
    droppedKeys: 0,    // keys beyond MAX_KEYS, not taken
    endedWith: null,   // {status, message} once the run is over
    font: null, unicode: null, colours: null,  // from the program, for tests
    lastKeyTime: 0, lastWaitTime: 0, firstScreenTime: 0,
    scaling: null,     // {mode: 'whole' | 'smooth', scale, devicePixels: [w, h]}
    guidance: null,    // {warnings, advised} on the last function typed, or null
    guided: 0,         // readings of a function typed that came back
    refusals: [],      // [{character, position}] not typed in the last line that had any
    lineStarts: 0,     // lines the program began to read
  };
  Module.curvatelPage = page;
  window.curvatel = page;

  var canvas = null, context = null, view = null, field = null, audio = null;

  function element(id) { return document.getElementById(id); }

  // Keys typed ahead: a queue taken from its head in constant time, so that a long
  // paste costs time in proportion to its length only.
  var keys = [], keysHead = 0;
  function queuedKeys() { return keys.length - keysHead; }
  function takeQueued() {
    var code = keys[keysHead++];
    if (keysHead > 1024 && keysHead * 2 > keys.length) {
      keys = keys.slice(keysHead);
      keysHead = 0;
    }
    return code;
  }
  page.queuedKeys = queuedKeys;

  // The page runs only as a page of its own or inside a page of the same site: in a
  // frame of another site a student could be made to type into it unseen.
  function framedByAnotherSite() {
    if (window.top === window.self) return false;
    try {
      return window.top.location.origin !== window.location.origin;
    } catch (e) {
      return true;
    }
  }

  page.started = function (font, unicode, colours) {
    page.font = font;
    page.unicode = unicode;
    page.colours = colours;
  };

  page.show = function (pixels, reason, cursorShown, graphicsPage, text) {
    context.putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0);
    page.cursorShown = cursorShown;
    page.graphicsPage = graphicsPage;
    element('save').disabled = !graphicsPage;
    if (reason >= 0 && graphicsPage) {
      var choice = Module._curvatel_menu_choice();
      if (choice !== 12) {  // entry 12 shows the last page again
        lastGraphChoice = choice;
        if (choice in GRAPHS) {
          var drawn = CHOICES[choice] + namedFunctions(choice);
          curves = overlaid === true ? curves.concat([drawn]) : [drawn];
        }
      }
      overlaid = null;
    }
    if (reason >= 0) {
      if (reason === LINE_START) page.lineStarts += 1;
      page.reason = reason;
      page.waits += 1;
      page.lastWaitTime = performance.now();
      if (!page.firstScreenTime) page.firstScreenTime = page.lastWaitTime;
      if (text !== page.screenText || graphicsPage !== readerGraphics) mirror(text, graphicsPage);
      if (page.cropped) cropAtLine();
      if (reason === LINE_START) checkFunctions();
      if (touch && reason !== KEY_PRESS && !graphicsPage) focusField();
      if (page.scaling) present();  // a new screen at once
      if (page.waits === 1) registerServiceWorker();
    }
    schedulePresent();  // the cursor's blink, in the next frame
  };

  page.takeKey = function () {
    return queuedKeys() ? takeQueued() : NO_KEY;
  };

  page.nextKey = function (timeout) {
    if (queuedKeys()) return Promise.resolve(takeQueued());
    return new Promise(function (resolve) {
      page.waiter = resolve;
      if (timeout >= 0) {
        page.waitTimer = setTimeout(function () {
          page.waiter = null;
          resolve(NO_KEY);
        }, timeout);
      }
    });
  };

  function deliver(code) {
    if (page.endedWith) return;
    if (page.screenText.indexOf(OVERLAY_QUESTION) >= 0) {
      if (code === 0x73 || code === 0x53) overlaid = true;  // s, S
      if (code === 0x6e || code === 0x4e) overlaid = false;  // n, N
    }
    page.lastKeyTime = performance.now();
    if (page.waiter) {
      var wake = page.waiter;
      page.waiter = null;
      clearTimeout(page.waitTimer);
      wake(code);
    } else if (queuedKeys() < MAX_KEYS) {
      keys.push(code);
    } else {
      page.droppedKeys += 1;
    }
  }

  function deliverText(text) {
    var taken = 0;
    for (var ch of text) {
      if (++taken > MAX_KEYS) {
        page.droppedKeys += 1;
        break;
      }
      if (ch === '\n' || ch === '\r') deliver(ENTER);
      else deliver(ch.codePointAt(0));
    }
  }

  // One bell sounds at a time: a run of bells (a long paste where no more fits) is
  // counted, and heard as one.
  var soundingUntil = 0;
  page.beep = function (frequency, milliseconds) {
    page.bells += 1;
    if (!audio) return;  // no key pressed yet: the browser allows no sound
    if (audio.currentTime < soundingUntil) return;
    soundingUntil = audio.currentTime + milliseconds / 1000;
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    gain.gain.value = 0.08;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    oscillator.stop(soundingUntil);
  };

  // Browsers let a page make sound only after the user has done something on it.
  function unlockAudio() {
    if (audio) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Context) audio = new Context();
  }

  page.ended = function (status, message) {
    page.endedWith = {status: status, message: message};
    var text = status === 0 ? 'Il programma è terminato.'
                            : (message || 'Il programma si è fermato (codice ' + status + ').');
    element('ended-text').textContent = text;
    element('ended').hidden = false;
    element('save').disabled = true;
    element('again').focus();
  };

  // ---- The screen mirrored as text, for screen readers --------------------------
  // The text screen as its 25 rows, each changed only when it changes, so that the
  // polite live region announces what is new; a graphics page as one line on what is
  // drawn and the list of its texts.
  var readerRows = [], readerGraphics = null;
  var lastGraphChoice = 1;  // the entry of the last graphics page drawn
  var CHOICES = {
    1: 'il grafico della funzione uno', 2: 'il grafico della derivata prima della funzione uno',
    3: 'il grafico della derivata seconda della funzione uno',
    4: 'il grafico della funzione integrale della funzione uno',
    5: 'i massimi e i minimi della funzione uno', 6: 'i flessi della funzione uno',
    7: 'le intersezioni della funzione uno con l\'asse x', 9: 'il grafico della funzione due',
    10: 'le intersezioni tra le due curve',
    14: 'la lista completa dei calcoli',
  };
  // The graph entries; the curves on the page, each as it was described when drawn (a
  // graph drawn over the last one adds its curve, "vuoi sovrapporre ?" answered s);
  // the answer to that question, while it is asked.
  var GRAPHS = {1: true, 2: true, 3: true, 4: true, 9: true};
  var curves = [], overlaid = null;
  var OVERLAY_QUESTION = 'vuoi sovrapporre ? (s/n)';
  function number(value) { return String(Math.round(value * 1000) / 1000).replace('.', ','); }
  function namedFunctions(choice) {
    var one = textOf(functionText(1)), two = textOf(functionText(2));
    return choice === 9 ? ' (y = ' + two + ')'
                        : choice === 10 ? ' (y = ' + one + ' e y = ' + two + ')'
                        : choice >= 1 && choice <= 7 ? ' (y = ' + one + ')' : '';
  }
  function listed(parts) {
    return parts.length < 2 ? parts.join('')
                            : parts.slice(0, -1).join(', ') + ' e ' + parts[parts.length - 1];
  }
  page.describePage = function () {
    var choice = Module._curvatel_menu_choice();
    if (choice === 12) choice = lastGraphChoice;
    var what;
    if (choice in GRAPHS && curves.length) {
      what = listed(curves);
    } else {
      what = (CHOICES[choice] || 'una pagina grafica') + namedFunctions(choice);
      // An analysis is written over the last graph page, when there is one.
      if (curves.length) what += ', sopra ' + listed(curves);
    }
    return 'Pagina grafica: ' + what + ', nel riferimento con x da ' +
           number(Module._curvatel_frame_x(0)) + ' a ' + number(Module._curvatel_frame_x(1)) +
           ' e y da ' + number(Module._curvatel_frame_y(0)) + ' a ' +
           number(Module._curvatel_frame_y(1)) + '.';
  };
  // A row as it is read: the frames' box-drawing characters (U+2500-U+257F) and the
  // shading blocks are no words, and become one blank.
  function readable(line) {
    return line.replace(/[\u2500-\u259f]+/g, ' ').replace(/ {2,}/g, ' ').trim();
  }
  page.readable = readable;
  // What changed on the text screen, for the announcement: the characters added at the
  // end of a row (the text typed), or the new row (a new prompt, a message).
  function news(before, after) {
    if (!before) return after;
    if (after.indexOf(before) === 0) return after.slice(before.length).trim();
    return after;
  }
  function announce(text) {
    if (!text) return;
    var region = element('reader-news');
    // The same text again is announced again: the region is emptied first.
    region.textContent = '';
    region.textContent = text;
    page.announced = text;
  }
  function mirror(text, graphicsPage) {
    page.screenText = text;
    var lines = text.replace(/\n$/, '').split('\n').map(readable);
    var rows = element('reader-rows'), list = element('reader-texts');
    if (graphicsPage !== readerGraphics) {
      readerGraphics = graphicsPage;
      element('reader-text').hidden = graphicsPage;
      element('reader-page').hidden = !graphicsPage;
    }
    if (graphicsPage) {
      element('reader-description').textContent = page.describePage();
      announce(page.describePage());
      list.textContent = '';
      lines.forEach(function (line) {
        if (!line.trim()) return;
        var item = document.createElement('li');
        item.textContent = line;
        list.appendChild(item);
      });
      return;
    }
    var changed = [];
    for (var i = 0; i < 25; ++i) {
      if (!readerRows[i]) {
        readerRows[i] = document.createElement('div');
        rows.appendChild(readerRows[i]);
      }
      var line = lines[i] || '';
      if (readerRows[i].textContent === line) continue;
      if (line) changed.push(news(readerRows[i].textContent, line));
      readerRows[i].textContent = line;
    }
    announce(changed.filter(Boolean).join('\n'));
  }

  // ---- Sizes ------------------------------------------------------------------
  // The canvas always holds the frame at one to one, hidden; what is shown is the view,
  // a canvas of exactly the device pixels it covers, placed on a device pixel, so that
  // the browser shows its pixels as they are: the frame at a whole scale (each pixel a
  // square of device pixels), or, where the largest whole scale would fill too little of
  // the room (and "Nitido" is not chosen), the frame at the next whole scale reduced to
  // the room by area averaging (each shown pixel the mean of the pixels it covers), so
  // that every stroke keeps its weight and no row of a glyph is lost. The frame at a
  // whole scale is the frame's pixels repeated, so its area average is taken from the
  // frame itself, with the same weights. Only the rows that changed are computed again
  // (the cursor's blink changes two).
  var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  var presentPending = false;
  var reduction = null;  // the weights, the frame last reduced and the rows across

  // "Nitido" keeps the largest whole scale (or, below one to one, the page's pixels
  // taken as they fall), every shown pixel one of the page's 16 colours; remembered.
  var SHARP_KEY = 'curvatel-nitido';
  var sharp = false;
  try { sharp = localStorage.getItem(SHARP_KEY) === '1'; } catch (e) {}
  function isWhole(value) { return Math.abs(value - Math.round(value)) < 1e-7; }
  // A width of whole device pixels at most `most`, a multiple of 4 so that the height
  // is whole too, and, where one is near, whole in CSS pixels too: browsers that place
  // boxes on whole CSS pixels (as Chromium does under an emulated device pixel ratio)
  // then show it unscaled as well.
  function exactWidth(most, ratio) {
    for (var width = most; width > 0 && width > most - 128; width -= 4) {
      if (isWhole(width / ratio) && isWhole(width * 3 / 4 / ratio)) return width;
    }
    return most;
  }
  // The CSS position nearest to `at` (not below 0) that is a whole CSS pixel and a whole
  // device pixel, or failing that the nearest whole device pixel.
  function exactPosition(at, ratio) {
    for (var step = 0; step < 32; ++step) {
      var candidates = [Math.floor(at) - step, Math.ceil(at) + step];
      for (var i = 0; i < 2; ++i) {
        if (candidates[i] >= 0 && isWhole(candidates[i] * ratio)) return candidates[i];
      }
    }
    return Math.round(at * ratio) / ratio;
  }
  function scaleFor(cssWidth, cssHeight, ratio) {
    var smooth = Math.min(cssWidth * ratio / WIDTH, cssHeight * ratio / HEIGHT);
    var whole = Math.floor(smooth);
    if (whole >= 1 && (sharp || whole >= WHOLE_SCALE_SHARE * smooth)) {
      return {mode: 'whole', scale: whole, devicePixels: [WIDTH * whole, HEIGHT * whole]};
    }
    var width = exactWidth(Math.max(4, Math.floor(WIDTH * smooth / 4) * 4), ratio);
    if (sharp) {
      return {mode: 'whole', scale: width / WIDTH, devicePixels: [width, width * 3 / 4]};
    }
    return {mode: 'smooth', scale: width / WIDTH, devicePixels: [width, width * 3 / 4]};
  }

  // For each of n output pixels along a side of `from` pixels: the first source pixel,
  // how many follow it and their weights (at most `taps` each), summing to 1.
  function areaWeights(n, from) {
    var step = from / n, taps = Math.ceil(step) + 1;
    var first = new Int32Array(n), count = new Int32Array(n), weights = new Float32Array(n * taps);
    for (var o = 0; o < n; ++o) {
      var a = o * step, b = a + step, s0 = Math.floor(a), k = 0;
      first[o] = s0;
      for (var t = 0; t < taps && s0 + t < from; ++t) {
        var w = Math.min(b, s0 + t + 1) - Math.max(a, s0 + t);
        if (w > 1e-9) {
          weights[o * taps + k++] = w / step;
        } else if (k === 0) {
          first[o] = s0 + t + 1;  // a rounding's sliver of the pixel before
        } else {
          break;
        }
      }
      count[o] = k;
    }
    return {first: first, count: count, weights: weights, taps: taps};
  }

  // The frame on the view, at the view's device pixels; `whole` when the view is new
  // (every row is drawn again).
  function present(whole) {
    if (whole) reduction = null;
    presentPending = false;
    var s = page.scaling;
    if (!s) return;
    if (s.mode === 'whole') {
      // Each of the page's pixels as a square of whole device pixels (or, below one to
      // one, the pixels that fall on the view), copied with no smoothing.
      var shown = view.getContext('2d', {alpha: false});
      shown.imageSmoothingEnabled = false;
      shown.drawImage(canvas, 0, 0, view.width, view.height);
      page.presentedAt = performance.now();
      return;
    }
    var W = view.width, H = view.height;
    if (!reduction || reduction.W !== W || reduction.H !== H) {
      reduction = {W: W, H: H, x: areaWeights(W, WIDTH), y: areaWeights(H, HEIGHT), last: null,
                   red: new Float32Array(HEIGHT * W), green: new Float32Array(HEIGHT * W),
                   blue: new Float32Array(HEIGHT * W), out: new ImageData(W, H)};
    }
    var r = reduction, red = r.red, green = r.green, blue = r.blue;
    var frame = new Uint32Array(context.getImageData(0, 0, WIDTH, HEIGHT).data.buffer);
    var last = r.last, dirty = new Uint8Array(HEIGHT), any = false;
    var xFirst = r.x.first, xCount = r.x.count, xWeights = r.x.weights, xTaps = r.x.taps;
    for (var y = 0; y < HEIGHT; ++y) {
      var row = y * WIDTH, x, changed = !last;
      for (x = 0; !changed && x < WIDTH; ++x) changed = frame[row + x] !== last[row + x];
      if (!changed) continue;
      dirty[y] = 1;
      any = true;
      var to = y * W;
      // A row like the one above it (the text screen repeats rows) is copied.
      var same = y > 0 && dirty[y - 1] === 1;
      for (x = 0; same && x < WIDTH; ++x) same = frame[row + x] === frame[row - WIDTH + x];
      if (same) {
        red.copyWithin(to, to - W, to);
        green.copyWithin(to, to - W, to);
        blue.copyWithin(to, to - W, to);
        continue;
      }
      for (var o = 0; o < W; ++o) {
        var rs = 0, gs = 0, bs = 0, at = row + xFirst[o], base = o * xTaps, n = xCount[o];
        for (var t = 0; t < n; ++t) {
          var pixel = frame[at + t], w = xWeights[base + t];
          rs += w * (pixel & 255);
          gs += w * ((pixel >>> 8) & 255);
          bs += w * ((pixel >>> 16) & 255);
        }
        red[to + o] = rs;
        green[to + o] = gs;
        blue[to + o] = bs;
      }
    }
    r.last = frame;
    if (!any) return;
    var out = new Uint32Array(r.out.data.buffer), top = H, bottom = -1;
    var yFirst = r.y.first, yCount = r.y.count, yWeights = r.y.weights, yTaps = r.y.taps;
    for (var oy = 0; oy < H; ++oy) {
      var s0 = yFirst[oy], taps = yCount[oy], wb = oy * yTaps, touched = false;
      for (var k = 0; k < taps && !touched; ++k) touched = dirty[s0 + k] === 1;
      if (!touched) continue;
      top = Math.min(top, oy);
      bottom = oy;
      var dst = oy * W, a0 = s0 * W, w0 = yWeights[wb];
      if (taps === 1) {
        for (var ox = 0; ox < W; ++ox) {
          out[dst + ox] = 0xff000000 | ((blue[a0 + ox] + 0.5) << 16) | ((green[a0 + ox] + 0.5) << 8) |
                          (red[a0 + ox] + 0.5);
        }
        continue;
      }
      for (var ox2 = 0; ox2 < W; ++ox2) {
        var rr = 0, gg = 0, bb = 0;
        for (var t2 = 0, from = a0 + ox2; t2 < taps; ++t2, from += W) {
          var wy = yWeights[wb + t2];
          rr += wy * red[from];
          gg += wy * green[from];
          bb += wy * blue[from];
        }
        out[dst + ox2] = 0xff000000 | ((bb + 0.5) << 16) | ((gg + 0.5) << 8) | (rr + 0.5);
      }
    }
    view.getContext('2d', {alpha: false}).putImageData(r.out, 0, 0, 0, top, W, bottom - top + 1);
    page.presentedAt = performance.now();  // for the figures
  }
  page.present = present;
  function schedulePresent() {
    if (presentPending || !page.scaling) return;
    presentPending = true;
    requestAnimationFrame(function () { present(); });
  }

  // Where the buttons go: beside the screen or below it, whichever leaves the larger
  // screen; in full screen nowhere (they come over it when called).
  var NOTE_LEAST = 40;  // CSS pixels of a folded note box at the least
  var LEAST_WIDTH = 320;  // CSS pixels of the screen, 4 a character, where it can be
  // In a cut screen, the row of the line being typed (the last row with text) is shown.
  function cropAtLine() {
    var ratio = window.devicePixelRatio || 1;
    var shift = 0;
    if (page.cropped) {
      var rows = page.screenText.replace(/\n+$/, '').split('\n');
      var row = page.graphicsPage ? 0 : Math.max(0, rows.length - 1);
      var screenHeight = view.offsetHeight, shown = element('box').clientHeight;
      var rowBottom = (row + 1) * screenHeight / 25;
      shift = Math.min(Math.max(0, rowBottom + screenHeight / 25 - shown), screenHeight - shown);
      shift = exactPosition(shift, ratio);
    }
    view.style.top = -shift + 'px';
    page.cropShift = shift;
  }
  function setNoteRoom(most) {
    element('guide').style.maxHeight = most;
    element('refused').style.maxHeight = most;
  }
  function layout() {
    var main = element('main');
    var ratio = window.devicePixelRatio || 1;
    var full = main.classList.contains('full');
    var width = document.documentElement.clientWidth;
    var height = window.visualViewport ? Math.min(window.innerHeight, window.visualViewport.height)
                                       : window.innerHeight;
    var choice;
    function choose(folded) {
      main.classList.toggle('folded', folded);
      setNoteRoom('');
      if (!folded) main.classList.remove('opened');
      if (full) return {placement: 'full', room: [width, height]};
      var candidates = [];
      ['beside', 'below'].forEach(function (placement) {
        main.classList.remove('beside', 'below', 'short');
        main.classList.add(placement);
        var short = placement === 'beside' && height < 500;
        if (short) main.classList.add('short');
        var side = element('side'), help = element('help');
        var room = placement === 'beside'
                       ? [width - side.offsetWidth - 24, height - (short ? 0 : help.offsetHeight) - 16]
                       : [width, height - side.offsetHeight - help.offsetHeight - 24];
        // Folded below the screen: the screen across the width, the guidance in what is
        // left above the keyboard.
        if (folded && placement === 'below') {
          room = [width, height - element('more').offsetHeight - 2 * NOTE_LEAST - 16];
        }
        room = [Math.max(room[0], 80), Math.max(room[1], 60)];
        var s = scaleFor(room[0], room[1], ratio);
        candidates.push({placement: placement, short: short, room: room, size: s.devicePixels[0]});
      });
      var chosen = candidates[0].size >= candidates[1].size ? candidates[0] : candidates[1];
      main.classList.remove('beside', 'below', 'short');
      main.classList.add(chosen.placement);
      if (chosen.short) main.classList.add('short');
      return chosen;
    }
    var root = document.documentElement, box = element('box');
    function overflow() {
      return [root.scrollWidth - root.clientWidth, root.scrollHeight - height];
    }
    function applySize(s) {
      page.scaling = s;
      var cssWidth = s.devicePixels[0] / ratio, cssHeight = s.devicePixels[1] / ratio;
      [canvas, view, box].forEach(function (shown) {
        shown.style.width = cssWidth + 'px';
        shown.style.height = cssHeight + 'px';
      });
    }
    // The buttons are folded behind one ("Pulsanti") where they do not fit beside or
    // below the screen (a small window, a phone with its keyboard open); and whatever
    // the sums above missed (borders, rounding), the screen is made smaller for: the
    // page never overflows the window.
    var folded = false;
    // Folded, the guidance and the characters not typed share the height left, each
    // scrolling within its box.
    function fitNotes() {
      if (!folded) return;
      var left = choice.placement === 'below'
                     ? height - box.offsetHeight - element('more').offsetHeight - 16
                     : height - element('more').offsetHeight - 24;
      var notes = (element('guide').hidden ? 0 : 1) + (element('refused').hidden ? 0 : 1);
      setNoteRoom(Math.max(NOTE_LEAST, Math.floor(left / Math.max(notes, 1)) - 8) + 'px');
    }
    for (;;) {
      choice = choose(folded);
      var s = scaleFor(choice.room[0], choice.room[1], ratio);
      applySize(s);
      fitNotes();
      var over = overflow();
      if (over[0] > 0 || over[1] > 0) {
        s = scaleFor(choice.room[0] - Math.max(over[0], 0) - 1,
                     choice.room[1] - Math.max(over[1], 0) - 1, ratio);
        applySize(s);
        fitNotes();
        over = overflow();
      }
      if (folded || full || (over[0] <= 0 && over[1] <= 0)) break;
      folded = true;
    }

    // Too low a window for the whole screen at 4 CSS pixels a character (a phone in
    // landscape with its keyboard open): the screen at that size, cut to the window's
    // height around the line being typed.
    page.cropped = false;
    var cssWide = page.scaling.devicePixels[0] / ratio;
    if (folded && !full && choice.placement === 'beside' && cssWide < LEAST_WIDTH &&
        choice.room[0] >= LEAST_WIDTH) {
      applySize(scaleFor(LEAST_WIDTH, LEAST_WIDTH * 3 / 4, ratio));
      box.style.height = Math.max(NOTE_LEAST, Math.floor(height - 8)) + 'px';
      page.cropped = true;
    }
    box.classList.toggle('cropped', page.cropped);
    cropAtLine();
    page.placement = choice.placement;
    page.folded = folded;
    // The screen starts on a device pixel, so that the browser shows the pixels drawn
    // for it as they are rather than resampled a fraction of a pixel over.
    box.style.left = box.style.top = '0px';
    var at = box.getBoundingClientRect();
    var shiftX = exactPosition(at.left, ratio) - at.left;
    var shiftY = exactPosition(at.top, ratio) - at.top;
    box.style.left = shiftX + 'px';
    box.style.top = shiftY + 'px';
    if (view.width !== s.devicePixels[0] || view.height !== s.devicePixels[1]) {
      view.width = s.devicePixels[0];
      view.height = s.devicePixels[1];
      reduction = null;
    }
    if (page.waits) present(true);  // before the first screen the view stays black
  }

  // ---- Buttons -------------------------------------------------------------------
  var FULL_LABEL = 'Schermo intero', LEAVE_FULL_LABEL = 'Esci dallo schermo intero (Esc)';
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
    field.focus({preventScroll: true});
  }
  var callTimer = 0;
  // In full screen the buttons come over the screen for a while when the pointer moves
  // or the screen is tapped.
  function callButtons() {
    var main = element('main');
    if (!main.classList.contains('full')) return;
    main.classList.add('called');
    clearTimeout(callTimer);
    callTimer = setTimeout(function () { main.classList.remove('called'); }, 3000);
  }
  function fullScreenChanged() {
    var full = !!document.fullscreenElement;
    element('main').classList.toggle('full', full);
    element('full').textContent = full ? LEAVE_FULL_LABEL : FULL_LABEL;
    if (full) callButtons();
    layout();
  }

  // The file name a function text gives: what file systems do not allow in a name
  // becomes "_", and a long text is cut.
  function fileSafe(text) {
    var safe = text.replace(/[\\/:*?"<>|\u0000-\u001f\u007f]/g, '_').replace(/\s+/g, '')
                   .replace(/^[.]+|[.]+$/g, '');
    safe = Array.from(safe).slice(0, 80).join('');
    return safe || 'funzione';
  }
  page.fileSafe = fileSafe;
  page.imageName = function () {
    var shown = lastGraphChoice;
    var one = textOf(functionText(1)), two = textOf(functionText(2));
    var name = shown === 9 ? two : shown === 10 ? one + '_' + two : one;
    return 'curvatel-' + fileSafe(name) + '.png';
  };

  // The graphics page on the screen as a PNG file, made by the program itself.
  page.pagePng = function () {
    var start = Module._curvatel_page_png();
    return HEAPU8.slice(start, start + Module._curvatel_page_png_size());
  };

  function download(bytes, type, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: type}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }
  function saveImage() {
    var bytes = page.pagePng();
    if (bytes.length) download(bytes, 'image/png', page.imageName());
  }

  // ---- The functions in memory, and the guidance on them ---------------------------
  function functionText(which) {
    var start = Module._curvatel_function_text(which);
    return HEAPU8.slice(start, start + Module._curvatel_function_text_size(which));
  }
  // A code page 437 text as a string.
  function textOf(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; ++i) text += String.fromCodePoint(page.unicode[bytes[i]]);
    return text;
  }
  var knownTexts = null, functionsTyped = false;
  // At the start of each line the program reads: a function just typed at entry 8 or
  // 11 (a text that changed) is read for the guidance, which stays until the next one.
  function checkFunctions() {
    var texts = [textOf(functionText(1)), textOf(functionText(2))];
    if (!knownTexts) {
      knownTexts = texts;
      return;
    }
    var reset = Module._curvatel_menu_choice() === 13;
    for (var which = 0; which < 2; ++which) {
      if (texts[which] === knownTexts[which]) continue;
      if (reset) continue;
      functionsTyped = true;
      clearRefusals();
      guide(which + 1, functionText(which + 1));
    }
    if (reset && (texts[0] !== knownTexts[0] || texts[1] !== knownTexts[1])) showDefaultsBack();
    knownTexts = texts;
  }
  page.functionsTyped = function () { return functionsTyped; };

  function guide(which, bytes) {
    var from = Module._curvatel_frame_x(0), to = Module._curvatel_frame_x(1);
    runInWorker({kind: 'warnings', text: bytes, from: from, to: to}).then(function (reply) {
      showGuidance(which, reply);
    }, function () {
      showGuidance(which, null);
    });
  }
  // Entry 13 puts back the default functions with the new frame: the student's are gone.
  var DEFAULTS_BACK = 'Le funzioni sono tornate quelle predefinite';
  function showDefaultsBack() {
    page.guidance = {warnings: [DEFAULTS_BACK], advised: ''};
    element('guide-title').textContent = 'Cambio riferimento';
    var list = element('guide-warnings');
    list.textContent = '';
    var item = document.createElement('li');
    item.textContent = DEFAULTS_BACK + ' (' + textOf(functionText(1)) + ' e ' +
                       textOf(functionText(2)) + ').';
    list.appendChild(item);
    element('guide-advice').hidden = true;
    element('guide').hidden = false;
    layout();
  }
  function showGuidance(which, reply) {
    page.guided += 1;
    var box = element('guide');
    var warnings = reply && reply.warnings ? reply.warnings : [];
    page.guidance = warnings.length ? {warnings: warnings, advised: reply.advised || ''} : null;
    var wasHidden = box.hidden;
    box.hidden = !warnings.length;
    if (!warnings.length) {
      if (!wasHidden) layout();
      return;
    }
    element('guide-title').textContent =
        (which === 1 ? 'La funzione uno' : 'La funzione due') + ' si legge diversamente da come sembra';
    var list = element('guide-warnings');
    list.textContent = '';
    warnings.forEach(function (warning) {
      var item = document.createElement('li');
      item.textContent = warning;
      list.appendChild(item);
    });
    element('guide-advice').hidden = !reply.advised;
    element('guide-advised').textContent = reply.advised || '';
    layout();  // the box takes room beside or below the screen
  }

  // A character the program has no character for was not typed (web_frontend.cpp): it
  // is named beside the screen with its place in the line, until a later line has one
  // or the next function is typed.
  var MAX_REFUSALS = 5, refusalLine = -1;
  page.keyRefused = function (code, position) {
    if (refusalLine !== page.lineStarts) {
      page.refusals = [];
      refusalLine = page.lineStarts;
    }
    if (page.refusals.length >= MAX_REFUSALS) return;
    page.refusals.push({character: String.fromCodePoint(code), position: position});
    showRefusals();
  };
  function showRefusals() {
    var box = element('refused'), list = element('refused-list');
    box.hidden = !page.refusals.length;
    list.textContent = '';
    page.refusals.forEach(function (refusal) {
      var item = document.createElement('li');
      item.textContent = 'Il carattere "' + refusal.character + '" (U+' +
                         refusal.character.codePointAt(0).toString(16).toUpperCase().padStart(4, '0') +
                         ', posizione ' + refusal.position + ' nella riga) non è tra i caratteri ' +
                         'del programma: non è stato scritto.';
      list.appendChild(item);
    });
    layout();
  }
  function clearRefusals() {
    if (!page.refusals.length || refusalLine === page.lineStarts - 1) return;
    page.refusals = [];
    showRefusals();
  }

  // ---- The study, in a worker --------------------------------------------------
  // The study's module (study.js beside the page, or the inert script element that the
  // single file carries) runs in a Web Worker, so that the page goes on taking keys and
  // drawing while it works. Each request is answered by its number.
  var worker = null, jobs = {}, jobCount = 0;
  var MODULE_MISSING = 'Non è stato possibile caricare il modulo dello studio: ' +
                       'controlla la connessione e riprova.';
  function failJobs() {
    Object.keys(jobs).forEach(function (id) { jobs[id].reject(new Error(MODULE_MISSING)); });
    jobs = {};
    if (worker) worker.terminate();
    worker = null;
  }
  function runInWorker(job) {
    return new Promise(function (resolve, reject) {
      if (!worker) {
        var inline = element('study-module');
        try {
          worker = new Worker(inline ? URL.createObjectURL(new Blob([inline.textContent],
                                                                    {type: 'text/javascript'}))
                                     : 'study.js');
        } catch (e) {
          reject(new Error(MODULE_MISSING));
          return;
        }
        worker.onmessage = function (event) {
          var reply = event.data, waiting = jobs[reply.id];
          delete jobs[reply.id];
          if (!waiting) return;
          if (reply.failed) waiting.reject(new Error(MODULE_MISSING));
          else waiting.resolve(reply);
        };
        worker.onerror = function (event) {
          event.preventDefault();
          failJobs();
        };
      }
      job.id = ++jobCount;
      jobs[job.id] = {resolve: resolve, reject: reject};
      worker.postMessage(job);
    });
  }

  var NAMES = {1: 'la funzione uno', 2: 'la funzione due'};
  // The study as {html, problems, name}: the HTML report of the chosen functions (1, 2,
  // or 3 for both), the Italian message for each that cannot be read, the name of the
  // report's file.
  page.study = function (which) {
    var chosen = which === 3 ? [1, 2] : [which];
    var texts = chosen.map(function (n) { return functionText(n); });
    return runInWorker({kind: 'study', texts: texts,
                        from: Module._curvatel_frame_x(0), to: Module._curvatel_frame_x(1)})
        .then(function (reply) {
          var problems = [];
          reply.problems.forEach(function (problem, i) {
            if (problem) problems.push('Non si può studiare ' + NAMES[chosen[i]] + ': ' + problem + '.');
          });
          return {html: reply.html, problems: problems, name: reportName(chosen)};
        });
  };
  // Both functions' report, as the page gave it before the choice: for the tests.
  page.studyHtml = function () {
    return page.study(3).then(function (report) { return report.html; });
  };

  // The report's page. On the site, studio.html in a browsing context of its own (no
  // opener, so that laying out a large report never stalls this page), its address
  // naming the functions (code page 437 bytes in hexadecimal) and the interval: the
  // page studies them itself. In the single file (from a disk), its copy (an inert script
  // element) opened as a page of its own, which asks for the report with a message and
  // gets it once the study is done. Opened at once, while the click still counts as the
  // user's.
  var reportTabs = [];
  // The address of one of the site's own pages: the file beside the page, or in the
  // single file its copy (an inert script element) as a page of its own.
  function sitePage(file, id) {
    var inline = element(id);
    if (!inline) return file;
    return URL.createObjectURL(new Blob([inline.textContent.replace(/<\\\/script/g, '</script')],
                                        {type: 'text/html'}));
  }
  function hex(bytes) {
    return Array.from(bytes, function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
  }
  function reportName(chosen) {
    return 'curvatel-studio-' +
           chosen.map(function (n) { return fileSafe(textOf(functionText(n))); }).join('_') + '.html';
  }
  var fromDisk = location.protocol === 'file:';
  function openStudy() {
    var which = Number(element('which').value);
    var chosen = which === 3 ? [1, 2] : [which];
    page.studyStartedAt = performance.now();  // for the tests
    if (!fromDisk) {
      var address = new URLSearchParams();
      chosen.forEach(function (n) { address.set(n === 1 ? 'f' : 'g', hex(functionText(n))); });
      address.set('a', String(Module._curvatel_frame_x(0)));
      address.set('b', String(Module._curvatel_frame_x(1)));
      address.set('n', reportName(chosen));
      window.open('studio.html#' + address.toString(), '_blank', 'noopener');
      return;
    }
    var button = element('study');
    var tab = window.open(sitePage('studio.html', 'report-page'), '_blank');
    var entry = {tab: tab, report: null};
    reportTabs.push(entry);
    button.disabled = true;
    button.textContent = 'Calcolo in corso...';
    page.study(which).then(function (report) {
      entry.report = report;
    }, function (error) {
      entry.report = {html: '', problems: [error.message], name: ''};
    }).then(function () {
      page.studyDoneAt = performance.now();
      button.disabled = false;
      button.textContent = 'Studio delle funzioni';
      sendReport(entry);
    });
  }
  // The report goes only to the tab the page opened.
  function sendReport(entry) {
    if (!entry.report || !entry.ready || !entry.tab) return;
    entry.tab.postMessage({curvatelReport: entry.report}, '*');
  }
  window.addEventListener('message', function (event) {
    if (!fromDisk || !event.data || event.data.curvatelReportPage !== 'ready') return;
    reportTabs.forEach(function (entry) {
      if (entry.tab !== event.source) return;
      entry.ready = true;
      sendReport(entry);
    });
  });

  // ---- Keys ---------------------------------------------------------------------
  // A key press the program takes: Enter, Backspace, Esc and any one character, not
  // with Ctrl, Alt or a system key (AltGr is allowed: it types characters). A dead key
  // or an input method's key is left to the text field, whose input events then bring
  // the composed character.
  function keyCode(event) {
    if (event.isComposing || event.keyCode === 229) return NO_KEY;
    var altGr = event.getModifierState && event.getModifierState('AltGraph');
    if (!altGr && (event.ctrlKey || event.altKey || event.metaKey)) return NO_KEY;
    if (event.key === 'Enter') return ENTER;
    if (event.key === 'Backspace') return BACKSPACE;
    if (event.key === 'Escape') return ESCAPE;
    var chars = Array.from(event.key || '');
    return chars.length === 1 ? chars[0].codePointAt(0) : NO_KEY;
  }

  function onKeyDown(event) {
    unlockAudio();
    if (page.endedWith) return;
    var target = event.target && event.target.tagName;
    // A button keeps Enter and the space bar, the selector the space bar (its arrows type
    // nothing); every other key, Enter on a link too, is the program's, and the keys go
    // back to it.
    if ((target === 'BUTTON' && (event.key === 'Enter' || event.key === ' ')) ||
        (target === 'SELECT' && event.key === ' ')) {
      return;
    }
    var code = keyCode(event);
    if (code === NO_KEY) return;
    event.preventDefault();  // no input event follows for this key, no link opens
    if (target === 'SELECT' || target === 'A' || target === 'BUTTON' || target === 'INPUT') {
      focusField();
    }
    deliver(code);
  }

  // The hidden text field: the on-screen keyboard of tablets and phones types into it,
  // and so do dead keys and input methods on any keyboard. What the field holds is
  // typed into the program as it changes: on-screen keyboards compose whole words and
  // correct them, so a change is typed as Backspaces over what differs, then the new
  // characters. On a desktop a composition (a dead key, an input method) is typed only
  // when it ends, so that the accent alone never shows. The field takes at most
  // MAX_KEYS characters (its maxlength), a paste too.
  var sent = '';  // the field's text as the program has it
  function typeFieldText(text) {
    var had = Array.from(sent), has = Array.from(text), same = 0;
    while (same < had.length && same < has.length && had[same] === has[same]) ++same;
    for (var i = same; i < had.length; ++i) deliver(BACKSPACE);
    deliverText(has.slice(same).join(''));
    sent = text;
  }
  function clearField() {
    field.value = '';
    sent = '';
  }
  function onInput(event) {
    if (event.isComposing && !touch) return;
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      clearField();
      deliver(ENTER);
      return;
    }
    if (event.inputType === 'deleteContentBackward' && field.value === '' && sent === '') {
      deliver(BACKSPACE);
      return;
    }
    typeFieldText(field.value);
    if (!event.isComposing) clearField();
  }
  function onCompositionEnd() {
    typeFieldText(field.value);
    clearField();
  }
  function onPaste(event) {
    if (!event.clipboardData) return;
    event.preventDefault();
    deliverText(event.clipboardData.getData('text/plain').slice(0, 2 * MAX_KEYS));
  }

  function focusField() {
    unlockAudio();
    field.focus({preventScroll: true});
  }
  // A tap or a click on the screen: the key where the program waits for any key;
  // otherwise the text field, whose focus raises the on-screen keyboard.
  function onScreenTap() {
    focusField();
    callButtons();
    if (page.endedWith) return;
    if (page.reason === KEY_PRESS || page.screenText.indexOf(ANY_KEY_TEXT) >= 0) deliver(ENTER);
  }

  // Leaving or reloading the page loses the functions typed: the browser asks first.
  function onBeforeUnload(event) {
    if (!functionsTyped || page.endedWith) return;
    event.preventDefault();
    event.returnValue = '';
  }

  function setUp() {
    if (framedByAnotherSite()) {
      element('main').hidden = true;
      element('framed').hidden = false;
      element('framed-link').href = location.href;
      Module.noInitialRun = true;
      // Nothing of the program is fetched or run.
      Module.instantiateWasm = function () { return {}; };
      page.refused = true;
      return;
    }
    canvas = element('screen');
    context = canvas.getContext('2d', {alpha: false, willReadFrequently: true});
    context.fillStyle = '#000';
    context.fillRect(0, 0, WIDTH, HEIGHT);
    view = element('view');
    field = element('keys');
    field.maxLength = MAX_KEYS;
    window.addEventListener('keydown', onKeyDown);
    field.addEventListener('input', onInput);
    field.addEventListener('compositionend', onCompositionEnd);
    field.addEventListener('paste', onPaste);
    element('box').addEventListener('click', onScreenTap);
    element('main').addEventListener('pointermove', callButtons);
    element('save').addEventListener('click', function () { saveImage(); focusField(); });
    element('full').addEventListener('click', toggleFullScreen);
    element('more').addEventListener('click', function () {
      var opened = element('main').classList.toggle('opened');
      element('more').setAttribute('aria-expanded', String(opened));
      if (!opened) focusField();
    });
    // A button used from the folded panel folds it again.
    element('bar').addEventListener('click', function (event) {
      if (event.target.tagName !== 'BUTTON' || !element('main').classList.contains('folded')) return;
      element('main').classList.remove('opened');
      element('more').setAttribute('aria-expanded', 'false');
    });
    element('sharp').checked = sharp;
    element('sharp').addEventListener('change', function () {
      sharp = element('sharp').checked;
      try { localStorage.setItem(SHARP_KEY, sharp ? '1' : '0'); } catch (e) {}
      layout();
      present();
      focusField();
    });
    element('study').addEventListener('click', function () { openStudy(); focusField(); });
    element('again').addEventListener('click', function () { location.reload(); });
    // After a choice in the selector or a click on a link the keys are the program's.
    element('which').addEventListener('change', function () { focusField(); });
    document.querySelectorAll('a').forEach(function (link) {
      link.addEventListener('click', function () { setTimeout(focusField, 0); });
    });
    window.addEventListener('focus', function () {
      var active = document.activeElement && document.activeElement.tagName;
      if (!touch && !page.endedWith && (active === 'A' || active === 'BODY')) focusField();
    });
    if (element('help-page')) {
      document.querySelectorAll('a[href="aiuto.html"]').forEach(function (link) {
        link.addEventListener('click', function (event) {
          event.preventDefault();
          window.open(sitePage('aiuto.html', 'help-page'), '_blank');
        });
      });
    }
    window.addEventListener('resize', layout);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);
    window.addEventListener('beforeunload', onBeforeUnload);
    document.addEventListener('fullscreenchange', fullScreenChanged);
    page.layout = layout;
    noticeUpdate();
    // After the program's code has begun fetching the WebAssembly: measuring the page
    // takes a while the first time.
    setTimeout(layout, 0);
    if (!touch) field.focus({preventScroll: true});
  }

  // The site works offline once visited; the single file (no manifest) needs nothing.
  // Asked for once the first screen is up, so that filling the cache does not delay it.
  // Each visit asks for the site's worker anew: a new build has a new one (sw.js.in),
  // which this page asks to take over while nothing has been typed; the worker does
  // when this is the site's only page, and the page then loads again, whole from the
  // new build, with a short notice. Otherwise the new build comes at a later load.
  var UPDATED_KEY = 'curvatel-updated';
  var UPDATED_TEXT = 'Curvatel è stato aggiornato alla versione nuova.';
  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !document.querySelector('link[rel=manifest]') ||
        !/^https?:$/.test(location.protocol)) {
      return;
    }
    var workers = navigator.serviceWorker, replacing = !!workers.controller, reloading = false;
    function offer(worker) {
      if (worker && replacing && !functionsTyped) worker.postMessage({curvatel: 'take-over'});
    }
    workers.addEventListener('controllerchange', function () {
      if (!replacing || reloading) return;  // the first visit's worker: nothing replaced
      reloading = true;
      try { sessionStorage.setItem(UPDATED_KEY, '1'); } catch (e) {}
      location.reload();
    });
    page.serviceWorker = workers.register('sw.js').then(function (registration) {
      offer(registration.waiting);
      registration.addEventListener('updatefound', function () {
        var installing = registration.installing;
        if (!installing) return;
        installing.addEventListener('statechange', function () {
          if (installing.state === 'installed') offer(installing);
        });
      });
      return registration.update().catch(function () {});  // offline: the cache stays
    }).catch(function () {});
  }
  function noticeUpdate() {
    var updated = false;
    try {
      updated = sessionStorage.getItem(UPDATED_KEY) === '1';
      sessionStorage.removeItem(UPDATED_KEY);
    } catch (e) {}
    if (!updated) return;
    var notice = element('updated');
    notice.textContent = UPDATED_TEXT;
    notice.hidden = false;
    page.updatedNotice = true;
    setTimeout(function () { notice.hidden = true; }, 8000);
  }

  setUp();  // the script comes after the page's elements (shell.html)
})();
