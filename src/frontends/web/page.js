// The page around the program (put before Emscripten's own code with --pre-js): the
// canvas and its scaling, the keys typed, the bell, the buttons beside the screen and
// the end of the run. The C++ side (page_bridge.cpp) calls Module.curvatelPage; the
// same object is window.curvatel for the page's tests and figures.
(function () {
  'use strict';
  var NO_KEY = -1, ENTER = 0x110001, BACKSPACE = 0x110002, ESCAPE = 0x110003;
  var WIDTH = 640, HEIGHT = 480;

  var page = {
    keys: [],          // key codes typed ahead of the program
    waiter: null,      // resolves the program's wait for a key
    waitTimer: 0,
    waits: 0,          // waits for a key begun (each shows its screen)
    reason: -1,        // the reason of the last wait: 0 line start, 1 line goes on, 2 key press
    cursorShown: false,
    bells: 0,
    endedWith: null,   // {status, message} once the run is over
    font: null, unicode: null, colours: null,  // from the program, for tests
    lastKeyTime: 0, lastWaitTime: 0, firstScreenTime: 0,
  };
  Module.curvatelPage = page;
  window.curvatel = page;

  var canvas = null, context = null, field = null, audio = null;

  function element(id) { return document.getElementById(id); }

  page.started = function (font, unicode, colours) {
    page.font = font;
    page.unicode = unicode;
    page.colours = colours;
  };

  page.show = function (pixels, reason, cursorShown, graphicsPage) {
    context.putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0);
    page.cursorShown = cursorShown;
    element('save').disabled = !graphicsPage;
    if (reason >= 0) {
      page.reason = reason;
      page.waits += 1;
      page.lastWaitTime = performance.now();
      if (!page.firstScreenTime) page.firstScreenTime = page.lastWaitTime;
    }
  };

  page.takeKey = function () {
    return page.keys.length ? page.keys.shift() : NO_KEY;
  };

  page.nextKey = function (timeout) {
    if (page.keys.length) return Promise.resolve(page.keys.shift());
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
    page.lastKeyTime = performance.now();
    if (page.waiter) {
      var wake = page.waiter;
      page.waiter = null;
      clearTimeout(page.waitTimer);
      wake(code);
    } else {
      page.keys.push(code);
    }
  }

  function deliverText(text) {
    for (var ch of text) {
      if (ch === '\n' || ch === '\r') deliver(ENTER);
      else deliver(ch.codePointAt(0));
    }
  }

  page.beep = function (frequency, milliseconds) {
    page.bells += 1;
    if (!audio) return;  // no key pressed yet: the browser allows no sound
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    gain.gain.value = 0.08;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    oscillator.stop(audio.currentTime + milliseconds / 1000);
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
    element('study').disabled = true;
    element('again').focus();
  };

  // The graphics page on the screen as a PNG file, made by the program itself.
  page.pagePng = function () {
    var start = Module._curvatel_page_png();
    return HEAPU8.slice(start, start + Module._curvatel_page_png_size());
  };

  function saveImage() {
    var bytes = page.pagePng();
    if (!bytes.length) return;
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
    link.download = 'curvatel.png';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }

  // The study of the two functions in memory, as the study's HTML report, in a page of
  // its own (a new tab, to read or print). The study is a module of its own, loaded the
  // first time: study.js beside the page, or the inert script element that the single
  // file carries.
  var studyModule = null;
  function loadStudy() {
    if (!studyModule) {
      studyModule = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        var inline = element('study-module');
        script.src = inline ? URL.createObjectURL(new Blob([inline.textContent],
                                                           {type: 'text/javascript'}))
                            : 'study.js';
        script.onload = function () { resolve(window.CurvatelStudy()); };
        script.onerror = function () { studyModule = null; reject(new Error('study.js')); };
        document.head.appendChild(script);
      });
    }
    return studyModule;
  }
  function functionText(which) {
    var start = Module._curvatel_function_text(which);
    return HEAPU8.slice(start, start + Module._curvatel_function_text_size(which));
  }
  page.studyHtml = function () {
    var one = functionText(1), two = functionText(2);
    var from = Module._curvatel_frame_x(0), to = Module._curvatel_frame_x(1);
    return loadStudy().then(function (study) {
      return study.ccall('curvatel_study_html', 'string',
                         ['array', 'number', 'array', 'number', 'number', 'number'],
                         [one, one.length, two, two.length, from, to]);
    });
  };
  function openStudy() {
    // The tab is opened at once, while the click still counts as the user's, and
    // filled once the study is done.
    var tab = window.open('', '_blank');
    page.studyHtml().then(function (html) {
      if (!tab) return;
      if (!html) {
        tab.close();
        return;
      }
      tab.document.open();
      tab.document.write(html);
      tab.document.close();
    });
  }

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
    if (event.target && event.target.tagName === 'BUTTON' &&
        (event.key === 'Enter' || event.key === ' ')) {
      return;  // the button's own key
    }
    var code = keyCode(event);
    if (code === NO_KEY) return;
    event.preventDefault();  // no input event follows for this key
    deliver(code);
  }

  var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;

  // The hidden text field: the on-screen keyboard of tablets and phones types into it,
  // and so do dead keys and input methods on any keyboard. What the field holds is
  // typed into the program as it changes: on-screen keyboards compose whole words and
  // correct them, so a change is typed as Backspaces over what differs, then the new
  // characters. On a desktop a composition (a dead key, an input method) is typed only
  // when it ends, so that the accent alone never shows.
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

  // Desktop: the largest whole scale of 640 x 480 device pixels that fits, sharp. Touch
  // screens: the width of the device, keeping 4:3. Both fit the height left by the bar.
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var bar = element('bar').offsetHeight + 16;
    var width = document.documentElement.clientWidth;
    var height = Math.max(window.innerHeight - bar, 120);
    var cssWidth;
    var scale = Math.floor(Math.min(width * ratio / WIDTH, height * ratio / HEIGHT));
    if (touch || scale < 1) {
      cssWidth = Math.min(width, height * 4 / 3);
    } else {
      cssWidth = WIDTH * scale / ratio;
    }
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssWidth * 3 / 4 + 'px';
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
    field.focus();
  }

  function focusField() {
    unlockAudio();
    field.focus({preventScroll: true});
  }

  function setUp() {
    canvas = element('screen');
    context = canvas.getContext('2d', {alpha: false});
    context.fillStyle = '#000';
    context.fillRect(0, 0, WIDTH, HEIGHT);
    field = element('keys');
    window.addEventListener('keydown', onKeyDown);
    field.addEventListener('input', onInput);
    field.addEventListener('compositionend', onCompositionEnd);
    element('box').addEventListener('click', focusField);
    element('save').addEventListener('click', function () { saveImage(); field.focus(); });
    element('full').addEventListener('click', toggleFullScreen);
    element('study').addEventListener('click', function () { openStudy(); field.focus(); });
    element('again').addEventListener('click', function () { location.reload(); });
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
    layout();
    if (!touch) field.focus({preventScroll: true});
  }

  setUp();  // the script comes after the page's elements (shell.html)
})();
