// The script of the report's page (studio.html). On the site the page is opened with
// no opener (its own browsing context, so that laying out a large report never stalls
// the program's page), and its address names what to study: f and g, the code page 437
// bytes of function one and two in hexadecimal, a and b the x interval, n the file
// name for "Scarica"; the page runs the study's worker (study.js) itself. In the single
// file (opened from a disk) the page is a copy opened by the program's page, which
// sends it the report; only a message from that page, of this page's own origin, is
// taken. Either way the report's HTML is rebuilt element by element, keeping only the
// elements and attributes a report has (HTML, MathML and SVG, data-* attributes,
// links within the page), so that no received text becomes live markup; it is built
// a slice of time at a time, so that the page never stops answering for long.
(function () {
  'use strict';
  var KEY = 'curvatel-report';
  var NAMES = {f: 'la funzione uno', g: 'la funzione due'};
  var MODULE_MISSING = 'Non è stato possibile caricare il modulo dello studio: ' +
                       'controlla la connessione e riprova.';
  var SLICE_MILLISECONDS = 25;  // building the report yields to the browser this often
  var MAX_TEXT_BYTES = 255;
  var state = {shown: false, builtAt: 0, startedAt: performance.now(), longestSlice: 0,
               elements: 0};
  window.curvatelReport = state;  // for the tests and figures
  var report = null;

  function element(id) { return document.getElementById(id); }
  function notice(text) {
    element('notice').textContent = text;
    element('notice').hidden = !text;
  }

  // ---- The sanitiser ----------------------------------------------------------------
  var HTML = 'http://www.w3.org/1999/xhtml', SVG = 'http://www.w3.org/2000/svg',
      MATH = 'http://www.w3.org/1998/Math/MathML', XLINK = 'http://www.w3.org/1999/xlink';
  function set(words) {
    var s = Object.create(null);
    words.split(/\s+/).forEach(function (w) { if (w) s[w] = true; });
    return s;
  }
  var ELEMENTS = {};
  ELEMENTS[HTML] = set('section div p h1 h2 h3 h4 h5 h6 ul ol li dl dt dd table thead tbody ' +
                       'tfoot tr th td caption colgroup col figure figcaption span code em ' +
                       'strong b i u s sub sup small br hr abbr pre blockquote header footer ' +
                       'article aside nav main details summary');
  ELEMENTS[SVG] = set('svg g defs clipPath rect line circle ellipse polyline polygon path ' +
                      'text tspan title desc use symbol marker linearGradient radialGradient ' +
                      'stop pattern mask');
  ELEMENTS[MATH] = set('math mrow mi mo mn ms mtext mspace msup msub msubsup mfrac msqrt ' +
                       'mroot munder mover munderover mstyle mtable mtr mtd mpadded mphantom ' +
                       'menclose semantics annotation');
  // Elements whose content goes with them; any other unknown element keeps its content.
  var DROPPED = set('script style template iframe frame frameset object embed applet ' +
                    'foreignObject noscript noembed link meta base form input button ' +
                    'textarea select option audio video source track img image picture ' +
                    'canvas portal a animate animateMotion animateTransform set discard');
  var ATTRIBUTES = set(
      'class id role lang dir title colspan rowspan scope headers span tabindex ' +
      'xmlns viewBox width height x y x1 y1 x2 y2 cx cy r rx ry points d dx dy ' +
      'fill stroke stroke-width stroke-dasharray stroke-dashoffset stroke-linejoin ' +
      'stroke-linecap stroke-opacity stroke-miterlimit fill-opacity fill-rule opacity ' +
      'text-anchor dominant-baseline alignment-baseline baseline-shift font-size ' +
      'font-family font-style font-weight letter-spacing paint-order clip-path clip-rule ' +
      'clipPathUnits mask transform preserveAspectRatio visibility vector-effect ' +
      'shape-rendering text-rendering offset stop-color stop-opacity gradientUnits ' +
      'overflow color pointer-events cursor marker-start marker-mid marker-end ' +
      'text-decoration word-spacing writing-mode lengthAdjust textLength ' +
      'markerWidth markerHeight refX refY orient patternUnits focusable ' +
      'display mathvariant mathsize stretchy fence separator form lspace rspace accent ' +
      'accentunder linethickness scriptlevel displaystyle columnalign rowalign ' +
      'columnspacing rowspacing notation encoding href');
  // A reference within the page (href="#id", url(#id)) is kept; nothing may point
  // outside it.
  function attributeKept(name, value) {
    if (/^on/i.test(name)) return false;
    if (!(name in ATTRIBUTES) && !/^(data|aria)-[a-z0-9_.-]+$/i.test(name)) return false;
    if (name === 'href') return /^#[\w.:-]*$/.test(value);
    if (/url\s*\(/i.test(value)) return /^\s*url\(\s*#[\w.:-]+\s*\)\s*$/i.test(value);
    return !/(javascript|data|vbscript)\s*:/i.test(value);
  }
  // The copy of `node` (of a parsed document) made of kept parts, appended to `into`;
  // the children still to copy are pushed on `work`.
  function copyNode(node, into, work) {
    if (node.nodeType === Node.TEXT_NODE) {
      into.appendChild(document.createTextNode(node.data));
      return;
    }
    if (node.nodeType !== Node.ELEMENT_NODE) return;  // comments, instructions
    var ns = node.namespaceURI, name = node.localName;
    if (name in DROPPED) return;
    var kept = ELEMENTS[ns] && name in ELEMENTS[ns];
    var target = into;
    if (kept) {
      target = document.createElementNS(ns, name);
      state.elements += 1;
      for (var i = 0; i < node.attributes.length; ++i) {
        var attribute = node.attributes[i];
        var attributeName = attribute.localName;
        if (attribute.namespaceURI === XLINK && attributeName === 'href') {
          if (attributeKept('href', attribute.value)) {
            target.setAttributeNS(XLINK, 'xlink:href', attribute.value);
          }
          continue;
        }
        // Other namespaced attributes, xmlns declarations among them (the element's
        // namespace comes with it).
        if (attribute.namespaceURI) continue;
        if (attributeKept(attributeName, attribute.value)) {
          target.setAttribute(attributeName, attribute.value);
        }
      }
      into.appendChild(target);
    } else if (!ELEMENTS[ns]) {
      return;  // another namespace altogether
    }
    for (var child = node.lastChild; child; child = child.previousSibling) {
      work.push({node: child, into: target});
    }
  }
  // Copies the nodes of `from` into `to`, a slice of time at a time; calls done at the end.
  function buildSanitised(from, to, done) {
    var work = [];
    for (var child = from.lastChild; child; child = child.previousSibling) {
      work.push({node: child, into: to});
    }
    function slice() {
      var start = performance.now();
      while (work.length && performance.now() - start < SLICE_MILLISECONDS) {
        for (var k = 0; k < 200 && work.length; ++k) {
          var item = work.pop();
          copyNode(item.node, item.into, work);
        }
      }
      state.longestSlice = Math.max(state.longestSlice, performance.now() - start);
      if (work.length) setTimeout(slice, 0);
      else done();
    }
    slice();
  }
  window.curvatelSanitise = function (html) {  // for the tests: the kept markup
    var out = document.createElement('div');
    var parsed = new DOMParser().parseFromString(html, 'text/html');
    var work = [];
    for (var child = parsed.body.lastChild; child; child = child.previousSibling) {
      work.push({node: child, into: out});
    }
    while (work.length) {
      var item = work.pop();
      copyNode(item.node, item.into, work);
    }
    return out.innerHTML;
  };

  // ---- Showing a report ---------------------------------------------------------------
  // given: {html, problems, name}.
  function show(given) {
    report = given;
    notice(given.problems.join(' '));
    if (!given.html) {
      if (!given.problems.length) notice('Nessuna funzione da studiare.');
      state.shown = true;
      return;
    }
    var parsed = new DOMParser().parseFromString(given.html, 'text/html');
    // The report's style sheets, as text: a style sheet runs no script.
    parsed.head.querySelectorAll('style').forEach(function (style) {
      var own = document.createElement('style');
      own.textContent = style.textContent;
      document.head.appendChild(own);
    });
    var target = element('report');
    target.textContent = '';
    buildSanitised(parsed.body, target, function () {
      document.title = parsed.title || document.title;
      element('print').disabled = false;
      element('download').disabled = false;
      state.shown = true;
      state.builtAt = performance.now();
      // For a script of the page that works on the report (its graph), once it is all there.
      document.dispatchEvent(new Event('curvatel-report-shown'));
    });
  }
  element('print').addEventListener('click', function () { window.print(); });
  element('download').addEventListener('click', function () {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([report.html], {type: 'text/html'}));
    link.download = report.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
  });

  // ---- The study named in the address (the site) ----------------------------------------
  function bytesOf(hex) {
    if (typeof hex !== 'string' || hex.length > 2 * MAX_TEXT_BYTES || !/^([0-9a-f]{2})*$/i.test(hex)) {
      return null;
    }
    var bytes = new Uint8Array(hex.length / 2);
    for (var i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
    return bytes;
  }
  function fileName(text) {
    var name = String(text || '').replace(/[\\/:*?"<>|\u0000-\u001f\u007f]/g, '_').slice(0, 200);
    return /\.html$/.test(name) ? name : 'curvatel-studio.html';
  }
  function studyFromAddress(params) {
    var which = ['f', 'g'].filter(function (k) { return params.has(k); });
    var texts = which.map(function (k) { return bytesOf(params.get(k)); });
    var from = Number(params.get('a')), to = Number(params.get('b'));
    if (texts.some(function (t) { return !t; }) || !isFinite(from) || !isFinite(to) || !(from < to)) {
      notice('Lo studio si apre dalla pagina di Curvatel, con il pulsante "Studio delle funzioni".');
      return;
    }
    var worker;
    function missing() {
      if (worker) worker.terminate();
      show({html: '', problems: [MODULE_MISSING], name: ''});
    }
    try {
      worker = new Worker('study.js');
    } catch (e) {
      missing();
      return;
    }
    worker.onerror = function (event) {
      event.preventDefault();
      missing();
    };
    worker.onmessage = function (event) {
      var reply = event.data;
      worker.terminate();
      if (!reply || reply.failed) {
        missing();
        return;
      }
      state.studiedAt = performance.now();
      var problems = [];
      which.forEach(function (k, i) {
        var problem = reply.problems[i];
        if (problem) problems.push('Non si può studiare ' + NAMES[k] + ': ' + problem + '.');
      });
      show({html: String(reply.html || ''), problems: problems, name: fileName(params.get('n'))});
    };
    worker.postMessage({id: 1, kind: 'study', texts: texts, from: from, to: to});
  }

  // ---- The report sent by the single file's page ------------------------------------------
  function reportFromOpener() {
    window.addEventListener('message', function (event) {
      if (event.source !== window.opener || event.origin !== location.origin) return;
      var given = event.data && event.data.curvatelReport;
      if (!given || typeof given.html !== 'string' || !Array.isArray(given.problems)) return;
      var clean = {html: given.html, problems: given.problems.map(String),
                   name: fileName(given.name)};
      try { sessionStorage.setItem(KEY, JSON.stringify(clean)); } catch (e) {}
      show(clean);
    });
    var kept = null;
    try { kept = JSON.parse(sessionStorage.getItem(KEY) || 'null'); } catch (e) {}
    if (kept && typeof kept.html === 'string' && Array.isArray(kept.problems)) {
      show(kept);
    } else {
      window.opener.postMessage({curvatelReportPage: 'ready'}, location.origin === 'null' ? '*' : location.origin);
    }
  }

  var params = new URLSearchParams(location.hash.slice(1));
  if (params.has('f') || params.has('g')) {
    studyFromAddress(params);
  } else if (location.protocol === 'blob:' && window.opener) {
    reportFromOpener();
  } else {
    notice('Lo studio si apre dalla pagina di Curvatel, con il pulsante "Studio delle funzioni".');
  }
})();
